#pragma once
// Ref builders every mode shares: the test for a callback ref and the assignment to a variable ref.

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

/// `typeof x === "function" || Array.isArray(x)`: whether a ref value is a callback (or a list
/// of callbacks) rather than a variable to assign.
syntax::Node* refCallableTest(syntax::Arena& arena, syntax::Node* x, syntax::Span span = {});

/// `target = value` for an identifier or a non-optional member access; `!!a && (a.b = value)`
/// for an optional static access on an identifier (`a?.b`); null when the target cannot be
/// assigned (other optional forms, calls, literals). Parentheses around the target are looked
/// through. `target` itself is placed into the result.
syntax::Node* assignTo(syntax::Arena& arena, syntax::Node* target, syntax::Node* value,
                       syntax::Span span = {});

}  // namespace jsx::shared
