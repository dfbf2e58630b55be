/*
 * Turns the text of a numeric literal into a double by a route fixed at compile time:
 * std::from_chars on the text in place where the feature macro announces it, otherwise strtod on a
 * rewritten copy.
 */
#include "syntax/parser/number_text.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace jsx::syntax {
namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define JSX_FLOAT_FROM_CHARS 1
double viaFromChars(const char* text, size_t length, std::chars_format format, bool* outOfRange) {
  double value = 0;
  // The end pointer in `result` is not looked at, so the caller must pass nothing but a
  // well-formed number: "12x" would give 12. When out of range, `value` keeps its 0.
  auto result = std::from_chars(text, text + length, value, format);
  *outOfRange = result.ec == std::errc::result_out_of_range;
  return value;
}
#endif

// strtod wants a terminated string, a "0x" prefix for hexadecimal and the current locale's
// decimal point: the text is copied with those, on the stack when short.
double viaStrtod(const char* prefix, const char* text, size_t length, bool* outOfRange) {
  const char* point = std::localeconv()->decimal_point;
  if (!point || !*point) point = ".";
  size_t pointLength = std::strlen(point);
  size_t prefixLength = std::strlen(prefix);
  // Room for the worst case, every character being a point, plus the terminator: "1.5" with a
  // one-byte point and no prefix needs 0 + 3 * 1 + 1 = 4.
  size_t capacity = prefixLength + length * pointLength + 1;
  char small[256];
  std::unique_ptr<char[]> large;
  char* buf = small;
  if (capacity > sizeof small) {
    large = std::make_unique<char[]>(capacity);
    buf = large.get();
  }
  char* w = buf;
  std::memcpy(w, prefix, prefixLength);
  w += prefixLength;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '.') {
      std::memcpy(w, point, pointLength);
      w += pointLength;
    } else {
      *w++ = text[i];
    }
  }
  *w = '\0';
  // strtod leaves errno alone on success, so an ERANGE from an earlier call would otherwise be
  // read as its own.
  errno = 0;
  double value = std::strtod(buf, nullptr);
  // ERANGE also flags results that are merely subnormal; those are values, not out of range.
  *outOfRange = errno == ERANGE && (value == 0 || std::isinf(value));
  return value;
}

}  // namespace

double decimalTextToDoubleStrtod(const char* text, size_t length, bool* outOfRange) {
  return viaStrtod("", text, length, outOfRange);
}

double hexTextToDoubleStrtod(const char* text, size_t length, bool* outOfRange) {
  // "ff" is parsed as "0xff", giving 255.
  return viaStrtod("0x", text, length, outOfRange);
}

double decimalTextToDouble(const char* text, size_t length, bool* outOfRange) {
#if JSX_FLOAT_FROM_CHARS
  return viaFromChars(text, length, std::chars_format::general, outOfRange);
#else
  return decimalTextToDoubleStrtod(text, length, outOfRange);
#endif
}

double hexTextToDouble(const char* text, size_t length, bool* outOfRange) {
#if JSX_FLOAT_FROM_CHARS
  // The hex format takes no prefix: with "0xff" it would stop after the 0.
  return viaFromChars(text, length, std::chars_format::hex, outOfRange);
#else
  return hexTextToDoubleStrtod(text, length, outOfRange);
#endif
}

}  // namespace jsx::syntax
