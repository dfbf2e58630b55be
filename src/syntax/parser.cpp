// Placeholder until the parser lands: reports that nothing can be parsed yet.
#include "syntax/parser.h"

namespace jsx::syntax {

ParseResult parse(Arena& arena, std::string_view source, SourceType type) {
  ParseResult result;
  result.program = make<NodeKind::Program>(arena, {0, static_cast<uint32_t>(source.size())});
  result.diagnostics.push(arena, Diagnostic{{0, 0}, "The parser is not built yet"});
  return result;
}

}  // namespace jsx::syntax
