#pragma once
// The one rule for which values stay live: a value that generated code applies to a node
// (an attribute, a property, a class toggle, a style entry) is applied again whenever the
// reactive state it reads changes, unless it is known at compile time. Every output mode asks
// this rule, so the same JSX updates alike wherever its runtime helpers can re-apply a value.

#include "shared/program_walk.h"
#include "syntax/ast/ast.h"

namespace jsx::shared {

/// True for every expression without a compile-time value (the walk's staticValue, with the
/// constants recorded so far), whatever its kind: `count()`, `props.x`, `on() ? a : b`,
/// `` `${n()}px` `` and plain identifiers alike. The rule does not guess which reads are
/// reactive; it only knows which values cannot change. Literals, recorded constants and `+` of
/// them are applied once.
bool isLiveValue(ProgramWalk& walk, const syntax::Node* value);

}  // namespace jsx::shared
