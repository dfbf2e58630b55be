/*
 * Converts text between UTF-16 and UTF-8, moving ASCII in wide blocks and leaving the rest to code
 * that takes one character at a time. Towards UTF-8, both overloads narrow the ASCII prefix,
 * measure the remainder with utf8Length and then fill it with encodeUtf8, so those two must agree
 * on the size of every character, lone surrogates included. Towards UTF-16, a single pass decodes
 * and validates together, giving up at the first malformed sequence. No state is kept between
 * calls.
 */
#include "napi/utf.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsx::napi {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t u) {
  return (u & 0xFC00) == 0xD800;
}
bool isLowSurrogate(char16_t u) {
  return (u & 0xFC00) == 0xDC00;
}

/// Narrows the leading ASCII units of `units` into `out`; returns how many it took.
size_t narrowAscii(const char16_t* units, size_t count, char* out) {
  // Each loop tests a block before storing it and leaves i at the first unit not taken, so a
  // narrower loop can resume there and nothing is written past the returned count.
  size_t i = 0;
#if defined(__SSE2__)
  // A unit with a bit set under 0xFF80 is 0x80 or more.
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  auto load = [units](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at)); };
  auto allAscii = [&](__m128i bits) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(bits, high), zero)) == 0xFFFF;
  };
  for (; i + 32 <= count; i += 32) {
    __m128i a = load(i), b = load(i + 8), c = load(i + 16), d = load(i + 24);
    if (!allAscii(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) break;
    // Packing keeps the low byte only because the test above passed: 0x00E9 would also fit in a
    // byte, but not as valid UTF-8.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16), _mm_packus_epi16(c, d));
  }
  for (; i + 16 <= count; i += 16) {
    __m128i a = load(i), b = load(i + 8);
    if (!allAscii(_mm_or_si128(a, b))) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
#else
  for (; i + 4 <= count; i += 4) {
    uint64_t v;
    std::memcpy(&v, units + i, 8);
    if (v & 0xFF80FF80FF80FF80ull) break;
    for (size_t k = 0; k < 4; ++k) out[i + k] = static_cast<char>(units[i + k]);
  }
#endif
  // Takes the tail, and the ASCII units in front of the wide one that stopped a block.
  for (; i < count && units[i] < 0x80; ++i) out[i] = static_cast<char>(units[i]);
  return i;
}

/// How many of the leading units of `units` are ASCII, counted sixteen at a time.
size_t asciiRun(const char16_t* units, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
    __m128i wide = _mm_and_si128(_mm_or_si128(a, b), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF) break;
  }
#endif
  while (i < count && units[i] < 0x80) ++i;
  return i;
}

/// UTF-8 length of `units`, counting a lone surrogate as the three bytes of U+FFFD.
size_t utf8Length(const char16_t* units, size_t count) {
  size_t length = 0;
  for (size_t i = 0; i < count;) {
    char16_t u = units[i];
    if (u < 0x80) {
      // The unit at i is ASCII, so the run is at least one and the loop advances.
      size_t run = asciiRun(units + i, count - i);
      length += run;
      i += run;
      continue;
    }
    if (u < 0x800) {
      length += 2;
    } else if (isHighSurrogate(u) && i + 1 < count && isLowSurrogate(units[i + 1])) {
      length += 4;
      // Skips the low half; the increment below skips the high one.
      ++i;
    } else {
      length += 3;
    }
    ++i;
  }
  return length;
}

/// Encodes `units` into `out`, which holds their utf8Length; returns the end.
char* encodeUtf8(const char16_t* units, size_t count, char* out) {
  auto put = [&out](uint32_t byte) { *out++ = static_cast<char>(byte); };
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = units[i];
    if (c < 0x80) {
      // Non-ASCII text is still mostly ASCII: the next run goes through the wide path.
      size_t run = narrowAscii(units + i, count - i, out);
      out += run;
      // The loop adds the last step: a run of 5 from i = 10 sets 14, then 15.
      i += run - 1;
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else {
      if (isHighSurrogate(static_cast<char16_t>(c)) && i + 1 < count && isLowSurrogate(units[i + 1])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the increment consumes the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
      } else {
        // A surrogate that gets here has no partner. Its replacement takes three bytes, as
        // utf8Length counted.
        if ((c & 0xF800) == 0xD800) c = kReplacement;
        put(0xE0 | (c >> 12));
      }
      // The last two bytes have the same form in three-byte and four-byte sequences.
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

void utf16ToUtf8(const char16_t* units, size_t count, std::string& out) {
  // Sized for all-ASCII text first; the rest is measured only once a wider unit turns up.
  out.resize(count);
  size_t ascii = narrowAscii(units, count, out.data());
  if (ascii == count) return;
  // Resizing keeps the prefix already narrowed, so only the remainder is encoded.
  out.resize(ascii + utf8Length(units + ascii, count - ascii));
  encodeUtf8(units + ascii, count - ascii, out.data() + ascii);
}

size_t utf16ToUtf8(const char16_t* units, size_t count, syntax::LargeBuffer& out) {
  out.reserve(count + 1);
  size_t ascii = narrowAscii(units, count, out.data());
  size_t total = count;
  if (ascii != count) {
    total = ascii + utf8Length(units + ascii, count - ascii);
    // The buffer is asked for its address again below, since growing may move it.
    out.reserve(total + 1);
    encodeUtf8(units + ascii, count - ascii, out.data() + ascii);
  }
  out.data()[total] = '\0';
  return total;
}

// No sequence yields more units than it has bytes (four bytes give two units), which is why
// `text.size()` units suffice. After npos, `out` may hold a partial result.
size_t utf8ToUtf16(std::string_view text, char16_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  char16_t* start = out;
  while (i < n) {
    // ASCII runs sixteen bytes at a time, then eight.
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if (_mm_movemask_epi8(bytes) != 0) break;
      // Interleaving with zero bytes widens each byte to a little-endian unit.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
      out += 16;
      i += 16;
    }
#endif
    while (i + 8 <= n) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      if (v & 0x8080808080808080ull) break;
      for (size_t k = 0; k < 8; ++k) out[k] = p[i + k];
      out += 8;
      i += 8;
    }
    // The wide loops may have consumed everything, and p[i] would then lie past the end.
    if (i >= n) break;
    unsigned char b = p[i];
    if (b < 0x80) {
      *out++ = b;
      ++i;
      continue;
    }
    // Well-formed sequences only: overlong forms, surrogates and values past U+10FFFF are
    // rejected by the ranges of the second byte.
    if (b >= 0xC2 && b <= 0xDF) {
      if (i + 1 >= n || !isContinuation(p[i + 1])) return std::string_view::npos;
      *out++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (i + 2 >= n) return std::string_view::npos;
      unsigned char b1 = p[i + 1], b2 = p[i + 2];
      // E0 80 80 would be an overlong zero and ED A0 80 the surrogate D800. The range also proves
      // b1 a continuation byte, so only b2 needs that test.
      unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
      if (b1 < lo || b1 > hi || !isContinuation(b2)) return std::string_view::npos;
      *out++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 3 >= n) return std::string_view::npos;
      unsigned char b1 = p[i + 1], b2 = p[i + 2], b3 = p[i + 3];
      // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of what a surrogate pair
      // can hold.
      unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
      if (b1 < lo || b1 > hi || !isContinuation(b2) || !isContinuation(b3)) return std::string_view::npos;
      uint32_t c = ((b & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
      // Leaves twenty bits, ten for each half: U+1F600 becomes 0xF600, giving D83D and DE00.
      c -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      i += 4;
    } else {
      // Stray continuation bytes, C0, C1 and F5 upwards cannot start a sequence.
      return std::string_view::npos;
    }
  }
  return static_cast<size_t>(out - start);
}

bool isAscii(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  uint64_t high = 0;
  size_t i = 0;
  // Four words per step, checked once per 256 bytes: compiled code is nearly always ASCII, and
  // a non-ASCII byte early on is found soon enough.
  uint64_t lanes[4] = {0, 0, 0, 0};
  for (; i + 32 <= n; i += 32) {
    for (size_t k = 0; k < 4; ++k) {
      uint64_t v;
      std::memcpy(&v, p + i + 8 * k, 8);
      lanes[k] |= v;
    }
    // True on the last step of each 256 bytes, at i = 224, 480 and so on.
    if ((i & 255) == 224 && ((lanes[0] | lanes[1] | lanes[2] | lanes[3]) & 0x8080808080808080ull))
      return false;
  }
  // Up to seven steps may have gone unchecked since the last test, so the lanes join the final
  // one.
  high = lanes[0] | lanes[1] | lanes[2] | lanes[3];
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    high |= v;
  }
  // Single bytes land in the lowest byte of the word, which the mask also covers. Empty text
  // leaves it zero and counts as ASCII.
  for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
  return (high & 0x8080808080808080ull) == 0;
}

}  // namespace jsx::napi
