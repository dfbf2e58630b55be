#pragma once
// Where in the source JSX begins. The parser marks the start of every JSX element and fragment
// it builds, so a transformer need not walk code parsed from a stretch without one, and a
// module without any (utilities, stores, types) skips the transformer altogether.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jsx::syntax {

/// One bit per block of source bytes, set when a JSX element or fragment begins in the block.
/// Answers are conservative: "maybe" for any range that touches a marked block, and marks of
/// a speculative parse that was rolled back stay.
class JsxPresence {
 public:
  /// Nothing marked in a source of `sourceSize` bytes.
  explicit JsxPresence(uint32_t sourceSize = 0) : size_(sourceSize) {}

  /// Records that JSX begins at byte `offset`.
  void mark(uint32_t offset) {
    // A module without JSX never allocates the map.
    if (words_.empty()) words_.assign(((size_t(size_) >> kBlockShift) + 64) / 64, 0);
    size_t block = size_t(offset < size_ ? offset : size_) >> kBlockShift;
    words_[block >> 6] |= uint64_t(1) << (block & 63);
  }

  /// True once any JSX was parsed (also in a speculative parse that was rolled back, so true does
  /// not promise JSX in the tree; false does promise none).
  bool any() const { return !words_.empty(); }

  /// False only when no JSX begins in source bytes [start, end). Blocks are 16 bytes: a mark
  /// anywhere in a block the range touches makes the answer true.
  bool mayHoldJsx(uint32_t start, uint32_t end) const {
    if (words_.empty()) return false;
    // Most ranges asked about lie within one word of blocks: answered here, without a call.
    size_t first = start >> kBlockShift;
    size_t last = (end - 1) >> kBlockShift;
    if (start < end && end <= size_ && (first >> 6) == (last >> 6)) {
      uint64_t bits = words_[first >> 6] >> (first & 63);
      return (bits & (~uint64_t(0) >> (63 - (last - first)))) != 0;
    }
    return mayHoldJsxSlow(start, end);
  }

 private:
  bool mayHoldJsxSlow(uint32_t start, uint32_t end) const;

  static constexpr uint32_t kBlockShift = 4;  // 16-byte blocks: a 64-bit word covers 1 KiB
  uint32_t size_;
  std::vector<uint64_t> words_;
};

}  // namespace jsx::syntax
