#pragma once
// The names a binding pattern binds, in source order: `a`, `{ b, c: [d = 1, ...e] }` and the like.

#include "syntax/ast/ast.h"

namespace jsx::syntax {

/// Calls `each(identifier)` for every identifier `pattern` binds. Patterns nest as deep as the
/// source does, so each level enters `guard` (anything with `bool enter()` and `void leave()`,
/// left on every path): a level it refuses is not descended into.
template <typename Guard, typename Each>
void forEachBoundName(Guard& guard, const Node* pattern, Each&& each) {
  if (guard.enter() && pattern) {
    switch (pattern->type) {
      case NodeKind::Identifier:
        each(pattern);
        break;
      case NodeKind::ObjectPattern:
        for (const Node* prop : as<NodeKind::ObjectPattern>(pattern)->properties) {
          if (auto* p = as<NodeKind::Property>(prop))
            forEachBoundName(guard, p->value, each);
          else
            forEachBoundName(guard, prop, each);
        }
        break;
      case NodeKind::ArrayPattern:
        for (const Node* el : as<NodeKind::ArrayPattern>(pattern)->elements) forEachBoundName(guard, el, each);
        break;
      case NodeKind::AssignmentPattern:
        forEachBoundName(guard, as<NodeKind::AssignmentPattern>(pattern)->left, each);
        break;
      case NodeKind::RestElement:
        forEachBoundName(guard, as<NodeKind::RestElement>(pattern)->argument, each);
        break;
      default:
        break;
    }
  }
  guard.leave();
}

}  // namespace jsx::syntax
