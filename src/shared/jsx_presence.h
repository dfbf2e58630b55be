#pragma once
// Where in the source JSX can be: every JSX element and fragment begins with `<`, so a stretch of
// source without one holds none, and a transformer need not walk the code parsed from it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace jsx::shared {

/// One bit per block of source bytes, set when the block holds a `<`. Answers are
/// conservative: "maybe" for any range that touches a marked block.
class JsxPresence {
 public:
  explicit JsxPresence(std::string_view source);

  /// False only when source bytes [start, end) hold no `<`, so no JSX can start there. Blocks
  /// are 16 bytes: a `<` anywhere in a block the range touches makes the answer true.
  bool mayHoldJsx(uint32_t start, uint32_t end) const {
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
  size_t size_;
  std::vector<uint64_t> words_;
};

}  // namespace jsx::shared
