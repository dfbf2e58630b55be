/*
 * Scans the source once for `<` and keeps one bit per block, so later range queries read a few
 * words instead of the text; the header answers ranges within one word, and the slow path here
 * takes the rest.
 */
#include "shared/jsx_presence.h"

#include <cstring>

namespace jsx::shared {

JsxPresence::JsxPresence(std::string_view source) : size_(source.size()) {
  size_t blocks = (source.size() >> kBlockShift) + 1;
  words_.assign((blocks + 63) / 64, 0);
  const char* begin = source.data();
  const char* end = begin + source.size();
  for (const char* p = begin; p < end;) {
    const void* hit = std::memchr(p, '<', static_cast<size_t>(end - p));
    if (!hit) break;
    size_t block = static_cast<size_t>(static_cast<const char*>(hit) - begin) >> kBlockShift;
    words_[block >> 6] |= uint64_t(1) << (block & 63);
    // The rest of this block is marked already.
    p = begin + ((block + 1) << kBlockShift);
  }
}

bool JsxPresence::mayHoldJsxSlow(uint32_t start, uint32_t end) const {
  if (start >= end) return false;
  if (end > size_) return true;  // not source positions: nothing is known
  size_t first = start >> kBlockShift;
  size_t last = (end - 1) >> kBlockShift;
  size_t word = first >> 6;
  size_t lastWord = last >> 6;
  uint64_t bits = words_[word] & (~uint64_t(0) << (first & 63));
  while (word < lastWord) {
    if (bits) return true;
    bits = words_[++word];
  }
  // Drops blocks after the last: for `last` 66 the shift is 61, which keeps bits 0 to 2. If the
  // range has one word, both masks apply to it.
  bits &= ~uint64_t(0) >> (63 - (last & 63));
  return bits != 0;
}

}  // namespace jsx::shared
