#pragma once
// The parser: JavaScript, JSX and TypeScript into the arena, with diagnostics.

#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/ast/jsx_presence.h"
#include "syntax/base/arena.h"

namespace jsx::syntax {

enum class Language : uint8_t { JavaScript, TypeScript, TypeScriptDeclaration };

/// Module goal. Unambiguous parses as a module when the file has module syntax (import/export,
/// top-level await or import.meta), otherwise as a script. CommonJS is a script that may `return`
/// at the top level.
enum class ModuleGoal : uint8_t { Module, Script, CommonJS, Unambiguous };

struct SourceType {
  Language language = Language::TypeScript;
  ModuleGoal goal = ModuleGoal::Unambiguous;
  bool jsx = true;
};

struct ParseResult {
  Program* program = nullptr;
  /// Every comment of the source, in source order.
  ArenaVector<Comment> comments;
  /// Errors in source order; empty when the source is valid.
  ArenaVector<Diagnostic> diagnostics;
  /// Where JSX elements and fragments begin (`jsx.any()`: some JSX was parsed).
  JsxPresence jsx;
};

/// Parses `source` (UTF-8; a leading BOM is skipped) into `arena`. Never fails outright: a
/// program node is always returned, with diagnostics when the source is not valid.
ParseResult parse(Arena& arena, std::string_view source, SourceType type);

}  // namespace jsx::syntax
