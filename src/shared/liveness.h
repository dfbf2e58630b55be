#pragma once
// The one rule for which values stay live: a value that generated code applies to a node
// (an attribute, a property, a class toggle, a style entry) is applied again whenever the
// reactive state it reads changes, unless it is known at compile time. Every output mode asks
// this rule, so the same JSX updates alike wherever its runtime helpers can re-apply a value.

#include "shared/static_value.h"
#include "syntax/arena.h"
#include "syntax/ast.h"

namespace jsx::shared {

/// True for every expression without a compile-time value (staticExpressionValue with the
/// recorded constants), whatever its kind: `count()`, `props.x`, `on() ? a : b`, `` `${n()}px` ``
/// and plain identifiers alike. The rule does not guess which reads are reactive; it only knows
/// which values cannot change. Literals, recorded constants and `+` of them are applied once.
bool isLiveValue(syntax::Arena& arena, const syntax::Node* value, const ConstantTable& constants);

}  // namespace jsx::shared
