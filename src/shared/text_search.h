#pragma once
// Substring search over source text, for the tests that look for a word before they walk nodes
// (`this`, the static marker). Sixteen candidate positions at a time: a position is looked at only
// when both its first and its last byte match the needle's, so a common first letter (`t` in
// `this`) costs no call per occurrence, as a search for the first byte alone would.

#include <bit>
#include <cstring>
#include <string_view>

#include "syntax/base/text_scan.h"

namespace jsx::shared {

/// Whether `needle` occurs in `text` (an empty needle occurs everywhere, as with find).
inline bool containsText(std::string_view text, std::string_view needle) {
  const size_t n = needle.size();
  if (n == 0) return true;
  if (n > text.size()) return false;
  const char* p = text.data();
  const char first = needle[0];
  const char last = needle[n - 1];
  // Positions [0, stop) may start a match; blocks of candidates whose last bytes stay in the text.
  const size_t stop = text.size() - n + 1;
  size_t i = 0;
  for (; i + syntax::scan::kWidth <= stop; i += syntax::scan::kWidth) {
    uint32_t hits = syntax::scan::byteMatches(p + i, first) & syntax::scan::byteMatches(p + i + n - 1, last);
    while (hits) {
      size_t at = i + static_cast<size_t>(std::countr_zero(hits));
      if (n <= 2 || std::memcmp(p + at + 1, needle.data() + 1, n - 2) == 0) return true;
      hits &= hits - 1;
    }
  }
  for (; i < stop; ++i)
    if (p[i] == first && p[i + n - 1] == last &&
        (n <= 2 || std::memcmp(p + i + 1, needle.data() + 1, n - 2) == 0))
      return true;
  return false;
}

}  // namespace jsx::shared
