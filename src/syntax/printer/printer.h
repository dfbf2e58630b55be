#pragma once
// The code generator: prints a program back to JavaScript text (double-quoted strings, one tab
// per indentation level, pure annotations, comments kept) and optionally a Source Map v3.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/base/result.h"
#include "syntax/printer/printer_buffer.h"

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
Result<PrintOutput> print(const Program* program, std::string_view source,
                          const ArenaVector<Comment>& comments, const PrintOptions& options);

namespace detail {
class Printer;
}

/// Prints a program whose top-level statements arrive one at a time, each printed while its
/// nodes are fresh in the cache, with statements to put after its directives known only at
/// the end (the imports and templates of a transform). The text and map are those print()
/// gives for the finished program.
class StreamPrinter {
 public:
  /// `program` is read for where its first statement starts (header comments) only.
  StreamPrinter(const Program* program, std::string_view source, const ArenaVector<Comment>& comments,
                const PrintOptions& options);
  ~StreamPrinter();
  StreamPrinter(const StreamPrinter&) = delete;
  StreamPrinter& operator=(const StreamPrinter&) = delete;

  /// The next top-level statement (null: none).
  void statement(const Node* statement);
  /// The header goes before the next statement (the first call counts); without a call, after
  /// the last statement.
  void markHeader();
  /// Prints `footer` after the statements and `header` where it was marked; fails as print().
  Result<PrintOutput> finish(const NodeList& header, const NodeList& footer);

 private:
  /// Room per header statement (an import, a template) to print the header in.
  static constexpr size_t kHeaderBytes = 96;
  std::string_view source_;
  std::unique_ptr<detail::Printer> printer_;
  /// Source start of the program's first statement, for the header comments above the header.
  uint32_t firstStart_;
  bool started_ = false;
};

}  // namespace jsx::syntax
