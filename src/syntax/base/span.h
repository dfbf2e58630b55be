#pragma once
#include <cstdint>

namespace jsx::syntax {

/// Byte offsets [start, end) into the UTF-8 source.
struct Span {
  uint32_t start = 0;
  uint32_t end = 0;
};

}  // namespace jsx::syntax
