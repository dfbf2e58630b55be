#pragma once
// Helpers shared by the parser tests.

#include <string>
#include <string_view>

#include "syntax/parser/parser.h"

namespace jsx::syntax::testing {

inline SourceType jsSource(ModuleGoal goal = ModuleGoal::Module, bool jsx = false) {
  SourceType t;
  t.language = Language::JavaScript;
  t.goal = goal;
  t.jsx = jsx;
  return t;
}

/// First diagnostic of parsing `source`, or "" when it parses.
inline std::string firstError(std::string_view source, SourceType type) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (r.diagnostics.empty()) return "";
  return std::string(r.diagnostics[0].message);
}

}  // namespace jsx::syntax::testing
