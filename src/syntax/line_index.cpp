#include "syntax/line_index.h"

#include <algorithm>
#include <cstring>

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

namespace {

// True when any of the eight bytes is a control character below 0x20 or is 0x80 and above: the
// bytes that can start a line break or a multi-byte character.
inline bool hasSpecialByte(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  // (v - 0x20 per byte) sets the high bit of bytes below 0x20; v's own high bits mark >= 0x80.
  return ((v - kOnes * 0x20) | v) & kHigh;
}

}  // namespace

LineIndex::LineIndex(std::string_view source) : source_(source) {
  lineStarts_.reserve(source.size() / 32 + 1);
  lineStarts_.push_back(0);
  bool wide = false;
  const size_t n = source.size();
  const char* data = source.data();
  size_t i = 0;
  while (i < n) {
    if (i + 8 <= n && !hasSpecialByte(data + i)) {
      i += 8;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c < 0x80) {
      if (c == '\n') {
        wide_.push_back(wide);
        wide = false;
        lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      } else if (c == '\r') {
        if (i + 1 < n && data[i + 1] == '\n') ++i;
        wide_.push_back(wide);
        wide = false;
        lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      }
      ++i;
      continue;
    }
    wide = true;
    // U+2028 / U+2029: E2 80 A8 / E2 80 A9.
    if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(data[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(data[i + 2]) & 0xFE) == 0xA8) {
      i += 2;
      wide_.push_back(wide);
      wide = false;
      lineStarts_.push_back(static_cast<uint32_t>(i + 1));
    }
    ++i;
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
  if (offset >= lastOffset_) {
    // Usually a few lines further on: step there before searching.
    line = last_.line;
    uint32_t steps = 0;
    while (line + 1 < lineStarts_.size() && lineStarts_[line + 1] <= offset && steps < 16) {
      ++line;
      ++steps;
    }
    if (line + 1 < lineStarts_.size() && lineStarts_[line + 1] <= offset) {
      auto it = std::upper_bound(lineStarts_.begin() + line, lineStarts_.end(), offset);
      line = static_cast<uint32_t>(it - lineStarts_.begin()) - 1;
    }
  } else if (offset >= lineStarts_[last_.line]) {
    // Back on the same line (a transformer moved code): count from the line's start.
    line = last_.line;
  } else if (last_.line > 0 && offset >= lineStarts_[last_.line - 1]) {
    line = last_.line - 1;
  } else {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    line = static_cast<uint32_t>(it - lineStarts_.begin()) - 1;
  }
  uint32_t start = lineStarts_[line];
  uint32_t column = wide_[line] ? utf16Length(source_.substr(start, offset - start)) : offset - start;
  lastOffset_ = offset;
  last_ = {line, column};
  return last_;
}

}  // namespace jsx::syntax
