#pragma once
// Byte offset -> (line, UTF-16 column) for one source text. Lines start after "\n", "\r\n", "\r",
// U+2028 and U+2029, as JavaScript counts them. Lines that are pure ASCII (the common case) answer
// a column by subtraction; others count code units of their prefix.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace jsx::syntax {

/// Zero-based line and column; the column counts UTF-16 code units.
struct LineColumn {
  uint32_t line = 0;
  uint32_t column = 0;
};

/// Number of UTF-16 code units of UTF-8 text (four-byte sequences count two, as surrogate pairs).
uint32_t utf16Length(std::string_view utf8);

class LineIndex {
 public:
  explicit LineIndex(std::string_view source);
  /// The index of `source` from a scan made elsewhere (the source map's, while it escapes the
  /// text): `starts` holds every line's start, 0 first, then the text's size + 1; `wide` one
  /// flag per line.
  LineIndex(std::string_view source, std::vector<uint32_t> starts, std::vector<uint8_t> wide)
      : source_(source), lineStarts_(std::move(starts)), wide_(std::move(wide)) {}

  /// Position of byte `offset` (clamped to the text's end). Queries with rising offsets on the
  /// same line reuse the previous answer and only count the bytes in between.
  LineColumn lookup(uint32_t offset) const {
    // The printer asks for positions in nearly rising order, mostly on one line at a time.
    if (offset >= lastOffset_ && offset < lastLineEnd_ && !lastWide_) {
      last_.column += offset - lastOffset_;
      lastOffset_ = offset;
      return last_;
    }
    return lookupSlow(offset);
  }

  uint32_t lineCount() const { return static_cast<uint32_t>(lineStarts_.size() - 1); }
  uint32_t lineStart(uint32_t line) const { return lineStarts_[line]; }
  /// One past the line's last byte, its terminator included (one past the text's end on the
  /// last line).
  uint32_t lineEnd(uint32_t line) const { return lineStarts_[line + 1]; }
  /// The line holds a non-ASCII byte (its columns are not byte counts).
  bool wideLine(uint32_t line) const { return wide_[line]; }
  /// The start of every line and then the text's size + 1, and one flag per line for
  /// wideLine() (for scans that walk them).
  const uint32_t* lineStarts() const { return lineStarts_.data(); }
  const uint8_t* wideLines() const { return wide_.data(); }
  uint32_t textSize() const { return static_cast<uint32_t>(source_.size()); }

 private:
  LineColumn lookupSlow(uint32_t offset) const;

  std::string_view source_;
  // Every line's start, then the text's size + 1 (the end of the last line).
  std::vector<uint32_t> lineStarts_;
  // One flag per line: true when the line holds a non-ASCII byte.
  std::vector<uint8_t> wide_;
  // Cache of the last answer (lookups come in nearly rising order): its offset, the start of the
  // line after it (one past the text's end on the last line) and whether its line is wide.
  mutable uint32_t lastOffset_ = 0;
  mutable uint32_t lastLineEnd_ = 0;
  mutable bool lastWide_ = true;
  mutable LineColumn last_;
};

/// lookup() for a run of offsets in nearly rising order (a source map's mappings), kept in the
/// caller's registers: an offset on the current ASCII line is a subtraction.
class LineCursor {
 public:
  explicit LineCursor(const LineIndex& index)
      : index_(index), starts_(index.lineStarts()), wide_(index.wideLines()), size_(index.textSize()) {}

  LineColumn at(uint32_t offset) {
    if (offset - start_ < length_) return {line_, offset - start_};
    return atSlow(offset);
  }
  /// at() without a call: on the current line or an ASCII line a few lines on; false (and
  /// nothing set) otherwise.
  [[gnu::always_inline]] bool atFast(uint32_t offset, LineColumn& at) {
    if (offset - start_ < length_) {
      at = {line_, offset - start_};
      return true;
    }
    if (offset < start_ || offset > size_) return false;
    // The end entry, past every offset in the text, stops the steps at the last line.
    uint32_t line = line_;
    for (uint32_t steps = 0; steps < 4 && starts_[line + 1] <= offset; ++steps) ++line;
    const uint32_t end = starts_[line + 1];
    if (offset >= end || wide_[line]) return false;
    line_ = line;
    start_ = starts_[line];
    length_ = end - start_;
    at = {line, offset - start_};
    return true;
  }

 private:
  LineColumn atSlow(uint32_t offset);

  const LineIndex& index_;
  // The index's tables, which never change.
  const uint32_t* starts_;
  const uint8_t* wide_;
  uint32_t size_;
  // The current line, when it is pure ASCII (else length_ is 0 and every offset asks the index).
  uint32_t line_ = 0;
  uint32_t start_ = 0;
  uint32_t length_ = 0;
};

}  // namespace jsx::syntax
