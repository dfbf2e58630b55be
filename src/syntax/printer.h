#pragma once
// The code generator: prints a program back to JavaScript text (double-quoted strings, one tab
// per indentation level, pure annotations, comments kept) and optionally a Source Map v3.

#include <string>
#include <string_view>

#include "syntax/ast.h"
#include "syntax/printer_buffer.h"
#include "syntax/result.h"

namespace jsx::syntax {

struct PrintOptions {
  /// Build a source map of the output against `source`.
  bool sourceMap = false;
  /// The name under which the map records the input ("sources").
  std::string_view sourceName = "input.jsx";
};

/// The printed text, in the buffers it was written in (no copy, no zero-fill).
struct PrintOutput {
  OutputText code;
  /// Source map JSON text; empty unless requested.
  OutputText map;
};

/// Prints `program`. `source` is the text the tree was parsed from (for comments, raw literal
/// text and the map's sourcesContent); `comments` are the parser's comments in source order.
/// Fails only when the tree is nested too deeply for the stack.
Result<PrintOutput> print(const Program* program, std::string_view source, const ArenaVector<Comment>& comments,
                          const PrintOptions& options);

}  // namespace jsx::syntax
