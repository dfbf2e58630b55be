#pragma once
// Syntactic kind tests that decide whether generated code reads a value lazily (thunks, getters,
// memos). Parentheses and TypeScript-only wrappers (`x!`, `x as T`, `x satisfies T`, `<T>x`) do
// not change what an expression reads at run time, so the tests look through them: `{(count())}`
// stays as reactive as `{count()}`.

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

inline syntax::Node* unwrapParentheses(syntax::Node* e) {
  while (auto* p = syntax::as<syntax::NodeKind::ParenthesizedExpression>(e)) e = p->expression;
  return e;
}

inline syntax::Node* unwrapExpression(syntax::Node* e) {
  using syntax::NodeKind;
  for (;;) {
    if (!e) return e;
    switch (e->type) {
      case NodeKind::ParenthesizedExpression:
        e = syntax::as<NodeKind::ParenthesizedExpression>(e)->expression;
        break;
      case NodeKind::TSNonNullExpression:
        e = syntax::as<NodeKind::TSNonNullExpression>(e)->expression;
        break;
      case NodeKind::TSAsExpression:
        e = syntax::as<NodeKind::TSAsExpression>(e)->expression;
        break;
      case NodeKind::TSSatisfiesExpression:
        e = syntax::as<NodeKind::TSSatisfiesExpression>(e)->expression;
        break;
      case NodeKind::TSTypeAssertion:
        e = syntax::as<NodeKind::TSTypeAssertion>(e)->expression;
        break;
      default:
        return e;
    }
  }
}

/// A member access that is not a private field access (`a.b`, `a[b]`; not `this.#x`).
inline bool isPublicMember(const syntax::Node* e) {
  auto* m = syntax::as<syntax::NodeKind::MemberExpression>(e);
  return m && !(m->property && m->property->type == syntax::NodeKind::PrivateIdentifier && !m->computed);
}

/// Calls, optional chains, member accesses, and conditionals or logicals with such a part.
bool isDynamicExpression(syntax::Node* e);
/// As isDynamicExpression, and binary expressions with such a side.
bool isDynamicCondition(syntax::Node* e);

/// isDynamicExpression, or an operator expression (binary, unary, template literal, sequence,
/// array or object literal, ...) that reads through a call or member access somewhere inside,
/// outside nested functions: `{count() * 2}` must be read lazily like `{count()}`.
bool readsReactively(syntax::Node* e);

/// Call, optional chain, conditional, logical, JSX element, computed or static member access:
/// component props of these kinds become getters.
bool isGetterWorthy(syntax::Node* e);
/// The getter-worthy kinds without JSX elements: such children are memoised.
bool isMemoWorthy(syntax::Node* e);

/// What an inserted child expression (already compiled) becomes so the renderer's `insert` can
/// follow it: `count()` gives the accessor `count` itself, an expression that reads reactively a
/// thunk `() => { return e; }`, anything else (an immediately invoked arrow, a plain value) `e`.
syntax::Node* insertedChildValue(syntax::Arena& arena, syntax::Node* e);
/// The same for the argument of a spread child `{...items}`: a member access or optional chain
/// is read lazily.
syntax::Node* insertedSpreadValue(syntax::Arena& arena, syntax::Node* e);

}  // namespace jsx::shared
