#include "syntax/line_index.h"

#include <algorithm>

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
  lineStarts_.reserve(source.size() / 32 + 1);
  lineStarts_.push_back(0);
  bool wide = false;
  const size_t n = source.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(source[i]);
    if (c < 0x80) {
      if (c == '\n') {
        wide_.push_back(wide);
        wide = false;
        lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      } else if (c == '\r') {
        if (i + 1 < n && source[i + 1] == '\n') ++i;
        wide_.push_back(wide);
        wide = false;
        lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      }
      continue;
    }
    wide = true;
    // U+2028 / U+2029: E2 80 A8 / E2 80 A9.
    if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(source[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(source[i + 2]) & 0xFE) == 0xA8) {
      i += 2;
      wide_.push_back(wide);
      wide = false;
      lineStarts_.push_back(static_cast<uint32_t>(i + 1));
    }
  }
  wide_.push_back(wide);
}

LineColumn LineIndex::lookup(uint32_t offset) const {
  if (offset > source_.size()) offset = static_cast<uint32_t>(source_.size());
  uint32_t line;
  uint32_t nextLine = last_.line + 1;
  if (offset >= lastOffset_ && (nextLine >= lineStarts_.size() || offset < lineStarts_[nextLine])) {
    // Same line as the previous answer, further on.
    line = last_.line;
    uint32_t column = last_.column;
    if (wide_[line]) {
      column += utf16Length(source_.substr(lastOffset_, offset - lastOffset_));
    } else {
      column += offset - lastOffset_;
    }
    lastOffset_ = offset;
    last_ = {line, column};
    return last_;
  }
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  line = static_cast<uint32_t>(it - lineStarts_.begin()) - 1;
  uint32_t start = lineStarts_[line];
  uint32_t column = wide_[line] ? utf16Length(source_.substr(start, offset - start)) : offset - start;
  lastOffset_ = offset;
  last_ = {line, column};
  return last_;
}

}  // namespace jsx::syntax
