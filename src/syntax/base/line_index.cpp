#include "syntax/base/line_index.h"

#include <algorithm>
#include <bit>

#include "syntax/base/text_scan.h"

namespace jsx::syntax {

uint32_t utf16Length(std::string_view utf8) {
  uint32_t units = 0;
  for (unsigned char c : utf8) {
    // Continuation bytes add nothing; a four-byte lead adds a surrogate pair.
    units += (c & 0xC0) != 0x80;
    units += c >= 0xF0;
  }
  return units;
}

LineIndex::LineIndex(std::string_view source) : source_(source) {
  // The tables are sized ahead and written by index: a sixteen-byte block ends at most sixteen
  // lines, so room is checked once per block rather than once per line.
  size_t capacity = source.size() / 32 + scan::kWidth + 2;
  lineStarts_.resize(capacity);
  wide_.resize(capacity);
  size_t count = 1;  // lineStarts_[0] = 0
  bool wide = false;
  const size_t n = source.size();
  const auto* data = reinterpret_cast<const unsigned char*>(source.data());
  // Bytes before `resume` belong to a line separator already counted.
  size_t resume = 0;
  auto endLine = [&](size_t next) {
    wide_[count - 1] = wide;
    wide = false;
    lineStarts_[count++] = static_cast<uint32_t>(next);
  };
  auto visit = [&](size_t i) {
    if (i < resume) return;
    unsigned char c = data[i];
    if (c == '\n' || (c == '\r' && !(i + 1 < n && data[i + 1] == '\n'))) {
      // "\r\n" ends its line at the '\n'.
      endLine(i + 1);
    } else if (c >= 0x80) {
      wide = true;
      // U+2028 / U+2029: E2 80 A8 / E2 80 A9.
      if (c == 0xE2 && i + 2 < n && data[i + 1] == 0x80 && (data[i + 2] & 0xFE) == 0xA8) {
        resume = i + 3;
        endLine(i + 3);
      }
    }
  };
  auto room = [&] {
    if (count + scan::kWidth + 1 >= capacity) {
      capacity *= 2;
      lineStarts_.resize(capacity);
      wide_.resize(capacity);
    }
  };
  const char* text = source.data();
  size_t i = 0;
  for (; i + scan::kWidth <= n; i += scan::kWidth) {
    uint32_t bits = scan::lineSpecials(text + i);
    if (!bits) continue;
    room();
    for (; bits; bits &= bits - 1) visit(i + std::countr_zero(bits));
  }
  room();
  for (; i < n; ++i) visit(i);
  wide_[count - 1] = wide;
  lineStarts_[count] = static_cast<uint32_t>(n + 1);
  lineStarts_.resize(count + 1);
  wide_.resize(count);
}

LineColumn LineIndex::lookupSlow(uint32_t offset) const {
  if (offset > source_.size()) offset = static_cast<uint32_t>(source_.size());
  uint32_t line;
  const uint32_t lines = lineCount();
  uint32_t column;
  if (offset >= lastOffset_ && offset < lastLineEnd_) {
    // Same line as the previous answer, further on (a line with non-ASCII text).
    line = last_.line;
    column = last_.column + utf16Length(source_.substr(lastOffset_, offset - lastOffset_));
  } else {
    if (offset >= lastOffset_) {
      // Usually a few lines further on: step there before searching.
      line = last_.line;
      uint32_t steps = 0;
      while (line + 1 < lines && lineStarts_[line + 1] <= offset && steps < 16) {
        ++line;
        ++steps;
      }
      if (line + 1 < lines && lineStarts_[line + 1] <= offset) {
        auto it = std::upper_bound(lineStarts_.begin() + line, lineStarts_.end() - 1, offset);
        line = static_cast<uint32_t>(it - lineStarts_.begin()) - 1;
      }
    } else if (offset >= lineStarts_[last_.line]) {
      // Back on the same line (a transformer moved code): count from the line's start.
      line = last_.line;
    } else if (last_.line > 0 && offset >= lineStarts_[last_.line - 1]) {
      line = last_.line - 1;
    } else {
      auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end() - 1, offset);
      line = static_cast<uint32_t>(it - lineStarts_.begin()) - 1;
    }
    uint32_t start = lineStarts_[line];
    column = wide_[line] ? utf16Length(source_.substr(start, offset - start)) : offset - start;
  }
  lastOffset_ = offset;
  last_ = {line, column};
  lastLineEnd_ = lineStarts_[line + 1];
  lastWide_ = wide_[line];
  return last_;
}

LineColumn LineCursor::atSlow(uint32_t offset) {
  // Past the text's end the index clamps.
  if (offset >= start_ && offset <= size_) {
    // Usually the next line or one a few lines on: walk there.
    uint32_t line = line_;
    for (uint32_t steps = 0; steps < 8 && starts_[line + 1] <= offset; ++steps) ++line;
    const uint32_t end = starts_[line + 1];
    if (offset < end && !wide_[line]) {
      line_ = line;
      start_ = starts_[line];
      length_ = end - start_;
      return {line, offset - start_};
    }
  }
  LineColumn at = index_.lookup(offset);
  line_ = at.line;
  start_ = index_.lineStart(at.line);
  length_ = index_.wideLine(at.line) ? 0 : index_.lineEnd(at.line) - start_;
  return at;
}

}  // namespace jsx::syntax
