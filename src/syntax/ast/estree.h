#pragma once
// ESTree JSON dump of our tree, for comparison with reference parsers, and a structural
// comparison of two trees that ignores spans, parentheses and comments (the printer round trip).

#include <string>
#include <string_view>

#include "syntax/ast/ast.h"

namespace jsx::syntax {

struct EstreeOptions {
  /// Emit `start`/`end` byte offsets on every node.
  bool spans = true;
};

/// Appends the ESTree JSON of `node` (null prints `null`) to `out`. Field names are ESTree's.
void writeEstree(std::string& out, const Node* node, const EstreeOptions& options = {});

/// Appends `text` as a JSON string literal (with quotes) to `out`. Invalid UTF-8 bytes become U+FFFD.
void writeJsonString(std::string& out, std::string_view text);

/// True when both trees have the same kinds and field values, ignoring spans, flags,
/// ParenthesizedExpression wrappers and raw spellings of equal literal values. On a difference,
/// `where` receives a short path to it.
bool sameTree(const Node* a, const Node* b, std::string* where = nullptr);

}  // namespace jsx::syntax
