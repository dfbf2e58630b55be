#pragma once
// Unicode identifier classes for the lexer. The tables are generated (unicode_tables.cpp).

#include <cstddef>
#include <cstdint>

namespace jsx::syntax::unicode {

struct CodePointRange {
  uint32_t first;
  uint32_t last;
};

extern const CodePointRange kIdStart[];
extern const size_t kIdStartSize;
extern const CodePointRange kIdContinue[];
extern const size_t kIdContinueSize;

/// True when `cp` lies in one of the sorted, disjoint ranges.
inline bool inRanges(const CodePointRange* ranges, size_t n, uint32_t cp) {
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (cp < ranges[mid].first)
      hi = mid;
    else if (cp > ranges[mid].last)
      lo = mid + 1;
    else
      return true;
  }
  return false;
}

/// ECMAScript IdentifierStart: ID_Start, `$` and `_`.
inline bool isIdStart(uint32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '$' || cp == '_';
  return inRanges(kIdStart, kIdStartSize, cp);
}

/// ECMAScript IdentifierPart: ID_Continue, `$`, ZWNJ and ZWJ.
inline bool isIdContinue(uint32_t cp) {
  if (cp < 0x80)
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == '$' ||
           cp == '_';
  if (cp == 0x200c || cp == 0x200d) return true;
  return inRanges(kIdContinue, kIdContinueSize, cp);
}

}  // namespace jsx::syntax::unicode

#include <string_view>

namespace jsx::syntax::unicode {

// Property names and values for `\p{...}` (unicode_properties.cpp, generated, sorted).
extern const std::string_view kBinaryProperties[];
extern const size_t kBinaryPropertiesSize;
extern const std::string_view kGeneralCategoryValues[];
extern const size_t kGeneralCategoryValuesSize;
extern const std::string_view kScriptValues[];
extern const size_t kScriptValuesSize;
extern const std::string_view kStringProperties[];
extern const size_t kStringPropertiesSize;

inline bool inNames(const std::string_view* names, size_t n, std::string_view name) {
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (names[mid] < name)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < n && names[lo] == name;
}

}  // namespace jsx::syntax::unicode
