#pragma once
// DOM-side use of the shared kind tests, and the conditional rewrite of inserted children.

#include "shared/expression_kinds.h"

namespace jsx::dom {

class DomTransformer;

using shared::isDynamicCondition;
using shared::isDynamicExpression;
using shared::isGetterWorthy;
using shared::isMemoWorthy;
using shared::isPublicMember;
using shared::readsReactively;
using shared::unwrapExpression;
using shared::unwrapParentheses;

/// The conditional rewrite of an inserted child: `ok() ? A : B`, `c() && A`, `c() && A || B`
/// become an immediately invoked arrow that memoises the condition and returns a thunk.
syntax::Node* rewriteInsertedConditional(DomTransformer& compiler, syntax::Node* e);

}  // namespace jsx::dom
