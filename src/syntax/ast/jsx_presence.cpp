/*
 * Settles the ranges the inline test passes on: empty, past the source end, or spanning several
 * words of marks.
 */
#include "syntax/ast/jsx_presence.h"

namespace jsx::syntax {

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
  // Drops blocks past the last one: with `last & 63` equal to 3, the shift by 60 keeps bits 0 to
  // 3.
  bits &= ~uint64_t(0) >> (63 - (last & 63));
  return bits != 0;
}

}  // namespace jsx::syntax
