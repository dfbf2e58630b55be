#include "pipeline/source_position.h"

#include <algorithm>

#include "syntax/base/line_index.h"

namespace jsx::pipeline {

// Errors are rare and want one position each, so the index is built for the one query; it
// counts lines and columns exactly as the source maps do.
SourcePosition positionOf(std::string_view source, size_t offset) {
  offset = std::min(offset, source.size());
  syntax::LineColumn at = syntax::LineIndex(source).lookup(static_cast<uint32_t>(offset));
  return SourcePosition{at.line + 1, at.column};
}

}  // namespace jsx::pipeline
