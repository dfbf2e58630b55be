#pragma once
// Line and column of a byte offset, as editors and JavaScript tools count them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jsx::pipeline {

struct SourcePosition {
  /// 1-based line; lines end at \n, \r\n, \r, U+2028 and U+2029.
  uint32_t line = 1;
  /// 0-based column in UTF-16 code units.
  uint32_t column = 0;
};

/// Position of byte `offset` of the UTF-8 `source` (clamped to its end).
SourcePosition positionOf(std::string_view source, size_t offset);

}  // namespace jsx::pipeline
