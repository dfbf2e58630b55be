/*
 * Builds small JavaScript syntax trees in the arena: a run-time test for callable refs and a
 * guarded assignment to a ref target. Nodes passed in become part of the result, and a second use
 * of the same expression gets a clone, so no node has two parents.
 */
#include "shared/refs.h"

#include "shared/builders.h"
#include "shared/expression_kinds.h"

namespace jsx::shared {

using namespace jsx::syntax;

Node* refCallableTest(Arena& arena, Node* x, Span span) {
  Node* type = makeUnary(arena, Op::Typeof, x, span);
  Node* isFunction = makeBinary(arena, Op::StrictEq, type, makeStringLiteral(arena, "function", span), span);
  Node* isArray = makeCall(arena, makeMember(arena, makeIdentifier(arena, "Array", span), "isArray", span),
                           {cloneNode(arena, x)}, span);
  return makeLogical(arena, Op::Or, isFunction, isArray, span);
}

// The unwrapped target goes into the tree, so `(a)` yields `a = value`. Callers must handle null.
Node* assignTo(Arena& arena, Node* target, Node* value, Span span) {
  Node* t = unwrapParentheses(target);
  if (!t) return nullptr;
  if (t->type == NodeKind::Identifier) return makeAssignment(arena, t, value, span);
  auto optionalOnIdentifier = [&](MemberExpression* m) -> Node* {
    if (m->computed || !m->object || m->object->type != NodeKind::Identifier) return nullptr;
    if (!m->property || m->property->type != NodeKind::Identifier) return nullptr;
    Node* object = m->object;
    // `a?.b` becomes `!!a && (a.b = value)`, because JavaScript forbids assigning to an optional
    // chain.
    Node* test = makeUnary(arena, Op::Not, makeUnary(arena, Op::Not, object, span), span);
    Node* plain =
        makeMember(arena, cloneNode(arena, object), as<NodeKind::Identifier>(m->property)->name, m->span);
    return makeLogical(arena, Op::And, test, makeAssignment(arena, plain, value, span), span);
  };
  if (auto* m = as<NodeKind::MemberExpression>(t)) {
    if (!m->optional) return makeAssignment(arena, t, value, span);
    return optionalOnIdentifier(m);
  }
  if (auto* chain = as<NodeKind::ChainExpression>(t)) {
    auto* m = as<NodeKind::MemberExpression>(chain->expression);
    // In `a?.b.c` the outermost member is not itself optional, so it falls through to null.
    if (m && m->optional) return optionalOnIdentifier(m);
  }
  return nullptr;
}

}  // namespace jsx::shared
