#pragma once
// Small tree builders for generated code. Every node is allocated in the per-call arena, flagged
// NodeFlags::Generated, and carries the span of the input construct it was made for (an empty span
// at position 0 where there is none), so the source map points back at the JSX that caused it.
//
// Generated string literals leave `raw` empty: the printer writes them from their value (double-
// quoted); number, boolean and null literals carry their JavaScript text in `raw`. Operator
// precedence is the printer's business, so builders never add parentheses (an arrow used as a
// callee is still an ArrowFunctionExpression, not a ParenthesizedExpression).
// Texts handed in are kept as views: pass source, arena or static text. Lists handed in become
// the node's own; do not grow them afterwards.

#include <initializer_list>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/span.h"

namespace jsx::shared {

using syntax::Arena;
using syntax::Node;
using syntax::NodeList;
using syntax::Span;

/// A NodeList filled from the given nodes (null entries are kept: array holes). Inline, so that
/// each call site's fixed count picks its path when compiled.
inline NodeList makeNodeList(Arena& arena, std::initializer_list<Node*> nodes) {
  return NodeList::copyOf(arena, nodes.begin(), static_cast<uint32_t>(nodes.size()));
}

// ---- Leaves -----------------------------------------------------------------------------------

/// Identifier reference or binding `name` (no type annotation, no resolved binding). Inline, as
/// the node a transform builds most often.
inline syntax::Identifier* makeIdentifier(Arena& arena, std::string_view name, Span span = {}) {
  auto* id = syntax::make<syntax::NodeKind::Identifier>(arena, span, syntax::NodeFlags::Generated);
  id->name = name;
  return id;
}
/// String literal with the cooked `value`; the printer quotes and escapes it.
syntax::Literal* makeStringLiteral(Arena& arena, std::string_view value, Span span = {});
/// Number literal. A negative value (or -0) becomes `-<literal>`, NaN the identifier `NaN`, the
/// infinities `Infinity` / `-Infinity`, so the result always reads back as the same number.
Node* makeNumberLiteral(Arena& arena, double value, Span span = {});
syntax::Literal* makeBooleanLiteral(Arena& arena, bool value, Span span = {});
syntax::Literal* makeNullLiteral(Arena& arena, Span span = {});
syntax::ThisExpression* makeThis(Arena& arena, Span span = {});

// ---- Expressions ------------------------------------------------------------------------------

/// `callee(args)`; `pure` prints it with the `/* @__PURE__ */` annotation.
inline syntax::CallExpression* makeCall(Arena& arena, Node* callee, NodeList arguments, Span span = {},
                                        bool pure = false) {
  auto* call = syntax::make<syntax::NodeKind::CallExpression>(
      arena, span,
      pure ? uint16_t(syntax::NodeFlags::Generated | syntax::NodeFlags::Pure) : syntax::NodeFlags::Generated);
  call->callee = callee;
  call->arguments = arguments;
  return call;
}
inline syntax::CallExpression* makeCall(Arena& arena, Node* callee, std::initializer_list<Node*> arguments,
                                        Span span = {}, bool pure = false) {
  return makeCall(arena, callee, makeNodeList(arena, arguments), span, pure);
}
/// `object.property` with a non-computed identifier property.
syntax::MemberExpression* makeMember(Arena& arena, Node* object, std::string_view property, Span span = {});
/// `object[property]`.
syntax::MemberExpression* makeComputedMember(Arena& arena, Node* object, Node* property, Span span = {});
/// `left op right` for arithmetic, comparison and bitwise operators.
syntax::Binary* makeBinary(Arena& arena, syntax::Op op, Node* left, Node* right, Span span = {});
/// `left && right`, `left || right`, `left ?? right`.
syntax::Binary* makeLogical(Arena& arena, syntax::Op op, Node* left, Node* right, Span span = {});
/// `target = value` (or a compound operator).
syntax::Binary* makeAssignment(Arena& arena, Node* target, Node* value, Span span = {},
                               syntax::Op op = syntax::Op::Assign);
/// `op argument` for `!`, `-`, `+`, `~`, `typeof`, `void`, `delete`.
syntax::UnaryExpression* makeUnary(Arena& arena, syntax::Op op, Node* argument, Span span = {});
/// `test ? consequent : alternate`.
syntax::ConditionalExpression* makeConditional(Arena& arena, Node* test, Node* consequent, Node* alternate,
                                               Span span = {});
/// `[elements]`; null entries are holes.
syntax::ArrayExpression* makeArray(Arena& arena, NodeList elements, Span span = {});
/// `{ properties }`.
syntax::ObjectExpression* makeObject(Arena& arena, NodeList properties, Span span = {});
/// Arrow function with a block body: `(params) => { statements }`. Not async.
syntax::ArrowFunctionExpression* makeArrowBlock(Arena& arena, NodeList params, NodeList statements,
                                                Span span = {});
/// `() => { return expr; }`: every generated thunk has this form, never an expression body.
syntax::ArrowFunctionExpression* makeThunk(Arena& arena, Node* expr, Span span = {});
/// Immediately invoked arrow: `(() => { statements; return result; })()`.
syntax::CallExpression* makeIife(Arena& arena, NodeList statements, Node* result, Span span = {});
/// Template literal whose quasis have the given cooked texts (one more than `expressions`); each
/// quasi's raw text is derived with templateLiteralRaw (jsx_text.h).
syntax::TemplateLiteral* makeTemplateLiteral(Arena& arena,
                                             std::initializer_list<std::string_view> cookedParts,
                                             NodeList expressions, Span span = {});
/// Template literal without substitutions: `` `text` `` (raw escaped, cooked unchanged).
syntax::TemplateLiteral* makeTemplateLiteral(Arena& arena, std::string_view cooked, Span span = {});

// ---- Object members ---------------------------------------------------------------------------

/// The key of a generated property: an identifier when isSimpleIdentifierName(key), otherwise a
/// string literal (`class` stays bare, `"aria-label"` is quoted).
Node* makePropertyKey(Arena& arena, std::string_view key, Span span = {});
/// Object literal property `key: value`.
syntax::Property* makeObjectProperty(Arena& arena, std::string_view key, Node* value, Span span = {});
/// Object literal getter `get key() { statements; return value; }`.
syntax::Property* makeGetterProperty(Arena& arena, std::string_view key, NodeList statements, Node* value,
                                     Span span = {});
/// Object literal method `key(params) { statements }` (the component `ref(r$) { ... }` form).
syntax::Property* makeMethodProperty(Arena& arena, std::string_view key, NodeList params, NodeList statements,
                                     Span span = {});

// ---- Statements -------------------------------------------------------------------------------

/// `kind name = init;` with a single declarator (`init` may be null). Generated declarations use
/// "var", except the `const _self$ = this;` alias.
syntax::VariableDeclaration* makeVariableDeclaration(Arena& arena, std::string_view kind,
                                                     std::string_view name, Node* init, Span span = {});
/// `return argument;` (`argument` may be null).
syntax::ReturnStatement* makeReturn(Arena& arena, Node* argument, Span span = {});
/// `expression;`
syntax::ExpressionStatement* makeExpressionStatement(Arena& arena, Node* expression, Span span = {});
/// `{ statements }`
syntax::BlockStatement* makeBlock(Arena& arena, NodeList statements, Span span = {});
/// `import { imported as local } from "moduleName";`: a value import with one named specifier and
/// no import attributes, spanning position 0.
syntax::ImportDeclaration* makeHelperImport(Arena& arena, std::string_view moduleName,
                                            std::string_view imported, std::string_view local);

}  // namespace jsx::shared
