#include "pipeline/source_position.h"

namespace jsx::pipeline {

SourcePosition positionOf(std::string_view source, size_t offset) {
  if (offset > source.size()) offset = source.size();
  SourcePosition pos;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(source[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) {
      ++pos.line;
      lineStart = i + 1;
    } else if (c == 0xE2 && i + 2 < source.size() && static_cast<unsigned char>(source[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(source[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(source[i + 2]) == 0xA9) &&
               i + 2 < offset) {
      ++pos.line;
      lineStart = i + 3;
      i += 2;
    }
  }
  uint32_t column = 0;
  for (size_t i = lineStart; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(source[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    column += c >= 0xF0 ? 2 : 1;       // four-byte sequences are surrogate pairs in UTF-16
  }
  pos.column = column;
  return pos;
}

}  // namespace jsx::pipeline
