/*
 * Builds syntax-tree nodes for code that has no source text of its own: literals, operators,
 * functions, object members, statements and imports. Each builder allocates its node in the
 * caller's arena, marks it as generated, gives it the caller's span (import nodes get an empty
 * one) and links in children that already exist. Larger shapes are composed from smaller builders:
 * an immediately called function is a call around an arrow, whose block is the caller's statements
 * plus a return. The builders keep no state between calls and check little, so a valid combination
 * of operator, operands and names is up to the caller.
 */
#include "shared/builders.h"

#include <cmath>

#include "shared/jsx_text.h"
#include "shared/static_value.h"

namespace jsx::shared {

using syntax::LiteralKind;
using syntax::make;
using syntax::NodeKind;

namespace {

// Set on each node made directly in these builders, so later stages can tell it from a parsed one.
constexpr uint16_t kGenerated = syntax::NodeFlags::Generated;

/// `statements` followed by `return result;`, in a list of its own (the caller's list may share
/// storage with another list, so it is never grown in place).
NodeList withReturn(Arena& arena, const NodeList& statements, Node* result, Span span) {
  // Sized once for the statements plus the return: two statements and a result give a list of
  // three. The statement nodes themselves are shared, not cloned; only the list is new.
  NodeList body;
  body.reserve(arena, statements.size() + 1);
  for (Node* statement : statements) body.push(arena, statement);
  body.push(arena, makeReturn(arena, result, span));
  return body;
}

/// Declaration kinds as static text, so callers may pass any view.
std::string_view declarationKind(Arena& arena, std::string_view kind) {
  // The comparison is by content, but the view returned is the literal from this list, which lives
  // as long as the program. An unlisted kind is copied into the arena, so the node never refers to
  // the caller's buffer.
  for (std::string_view k : {"var", "let", "const", "using", "await using"}) {
    if (k == kind) return k;
  }
  return arena.copy(kind);
}

/// The three kinds that share the Binary layout.
template <NodeKind K>
syntax::Binary* makeBinaryOfKind(Arena& arena, syntax::Op op, Node* left, Node* right, Span span) {
  auto* b = make<K>(arena, span, kGenerated);
  b->left = left;
  b->op = op;
  b->right = right;
  return b;
}

}  // namespace

// Sets only the value; unlike the number, boolean and null builders it leaves `raw` unset.
syntax::Literal* makeStringLiteral(Arena& arena, std::string_view value, Span span) {
  auto* lit = make<NodeKind::Literal>(arena, span, kGenerated);
  lit->literalKind = LiteralKind::String;
  lit->value = value;
  return lit;
}

// Returns a plain Node because the result is not always a literal: NaN and Infinity become
// identifiers, and negative values become a unary minus. So -2.5 yields Minus over the literal
// 2.5, and -Infinity yields Minus over the identifier Infinity.
Node* makeNumberLiteral(Arena& arena, double value, Span span) {
  // Tested before the sign, since a NaN can have its sign bit set and would otherwise be wrapped
  // in a minus.
  if (std::isnan(value)) return makeIdentifier(arena, "NaN", span);
  // signbit rather than `value < 0`, so that -0 is caught too and becomes Minus over 0. The
  // negated value has a clear sign bit, so the recursion goes one level deep at most.
  if (std::signbit(value))
    return makeUnary(arena, syntax::Op::Minus, makeNumberLiteral(arena, -value, span), span);
  if (std::isinf(value)) return makeIdentifier(arena, "Infinity", span);
  auto* lit = make<NodeKind::Literal>(arena, span, kGenerated);
  lit->literalKind = LiteralKind::Number;
  lit->number = value;
  // Positional decimal text reads back as the same double.
  lit->raw = formatStaticNumber(arena, value);
  return lit;
}

syntax::Literal* makeBooleanLiteral(Arena& arena, bool value, Span span) {
  auto* lit = make<NodeKind::Literal>(arena, span, kGenerated);
  lit->literalKind = LiteralKind::Boolean;
  lit->boolean = value;
  lit->raw = value ? "true" : "false";
  return lit;
}

syntax::Literal* makeNullLiteral(Arena& arena, Span span) {
  auto* lit = make<NodeKind::Literal>(arena, span, kGenerated);
  lit->literalKind = LiteralKind::Null;
  lit->raw = "null";
  return lit;
}

syntax::ThisExpression* makeThis(Arena& arena, Span span) {
  return make<NodeKind::ThisExpression>(arena, span, kGenerated);
}

// The name becomes an identifier without a check, so a key such as "data-id" needs
// makeComputedMember with a string literal instead.
syntax::MemberExpression* makeMember(Arena& arena, Node* object, std::string_view property, Span span) {
  auto* member = make<NodeKind::MemberExpression>(arena, span, kGenerated);
  member->object = object;
  member->property = makeIdentifier(arena, property, span);
  return member;
}

syntax::MemberExpression* makeComputedMember(Arena& arena, Node* object, Node* property, Span span) {
  auto* member = make<NodeKind::MemberExpression>(arena, span, kGenerated);
  member->object = object;
  member->property = property;
  // Both member forms share one node kind; this flag alone separates `object[key]` from
  // `object.key` when the property is an identifier.
  member->computed = true;
  return member;
}

// The operator is not checked against the node kind here or in makeLogical and makeAssignment, so
// the caller must pick the builder that fits it.
syntax::Binary* makeBinary(Arena& arena, syntax::Op op, Node* left, Node* right, Span span) {
  return makeBinaryOfKind<NodeKind::BinaryExpression>(arena, op, left, right, span);
}

syntax::Binary* makeLogical(Arena& arena, syntax::Op op, Node* left, Node* right, Span span) {
  return makeBinaryOfKind<NodeKind::LogicalExpression>(arena, op, left, right, span);
}

// The operator comes last here but goes second to the shared helper; the target lands in `left`
// and the value in `right`.
syntax::Binary* makeAssignment(Arena& arena, Node* target, Node* value, Span span, syntax::Op op) {
  return makeBinaryOfKind<NodeKind::AssignmentExpression>(arena, op, target, value, span);
}

syntax::UnaryExpression* makeUnary(Arena& arena, syntax::Op op, Node* argument, Span span) {
  auto* u = make<NodeKind::UnaryExpression>(arena, span, kGenerated);
  u->op = op;
  u->argument = argument;
  return u;
}

syntax::ConditionalExpression* makeConditional(Arena& arena, Node* test, Node* consequent, Node* alternate,
                                               Span span) {
  auto* c = make<NodeKind::ConditionalExpression>(arena, span, kGenerated);
  c->test = test;
  c->consequent = consequent;
  c->alternate = alternate;
  return c;
}

syntax::ArrayExpression* makeArray(Arena& arena, NodeList elements, Span span) {
  auto* array = make<NodeKind::ArrayExpression>(arena, span, kGenerated);
  array->elements = elements;
  return array;
}

syntax::ObjectExpression* makeObject(Arena& arena, NodeList properties, Span span) {
  auto* object = make<NodeKind::ObjectExpression>(arena, span, kGenerated);
  object->properties = properties;
  return object;
}

syntax::ArrowFunctionExpression* makeArrowBlock(Arena& arena, NodeList params, NodeList statements,
                                                Span span) {
  auto* arrow = make<NodeKind::ArrowFunctionExpression>(arena, span, kGenerated);
  arrow->params = params;
  arrow->body = makeBlock(arena, statements, span);
  // Marks the body as a block, so a value is returned only through an explicit return statement.
  arrow->expression = false;
  return arrow;
}

// Produces `() => { return expr; }`, with a block body even for a single expression.
syntax::ArrowFunctionExpression* makeThunk(Arena& arena, Node* expr, Span span) {
  return makeArrowBlock(arena, {}, makeNodeList(arena, {makeReturn(arena, expr, span)}), span);
}

// Produces `(() => { statements; return result; })()`. The statements are copied by withReturn, so
// the caller's list stays as it was.
syntax::CallExpression* makeIife(Arena& arena, NodeList statements, Node* result, Span span) {
  return makeCall(arena, makeArrowBlock(arena, {}, withReturn(arena, statements, result, span), span),
                  NodeList{}, span);
}

// Parts and expressions alternate, starting and ending with a part, so n parts go with n - 1
// expressions; the counts are not compared here.
syntax::TemplateLiteral* makeTemplateLiteral(Arena& arena,
                                             std::initializer_list<std::string_view> cookedParts,
                                             NodeList expressions, Span span) {
  auto* tpl = make<NodeKind::TemplateLiteral>(arena, span, kGenerated);
  tpl->quasis.reserve(arena, static_cast<uint32_t>(cookedParts.size()));
  size_t i = 0;
  for (std::string_view cooked : cookedParts) {
    auto* quasi = make<NodeKind::TemplateElement>(arena, span, kGenerated);
    quasi->cooked = cooked;
    quasi->raw = templateLiteralRaw(arena, cooked);
    quasi->cookedValid = true;
    // The increment comes before the comparison: with three parts `i` reads 1, 2, 3, and only the
    // third is the tail.
    quasi->tail = ++i == cookedParts.size();
    tpl->quasis.push(arena, quasi);
  }
  tpl->expressions = expressions;
  return tpl;
}

syntax::TemplateLiteral* makeTemplateLiteral(Arena& arena, std::string_view cooked, Span span) {
  return makeTemplateLiteral(arena, {cooked}, NodeList{}, span);
}

// Shared by the three property builders, so they quote alike: `value` stays bare, while "data-id"
// becomes a string literal.
Node* makePropertyKey(Arena& arena, std::string_view key, Span span) {
  if (isSimpleIdentifierName(key)) return makeIdentifier(arena, key, span);
  return makeStringLiteral(arena, key, span);
}

syntax::Property* makeObjectProperty(Arena& arena, std::string_view key, Node* value, Span span) {
  auto* property = make<NodeKind::Property>(arena, span, kGenerated);
  property->key = makePropertyKey(arena, key, span);
  property->value = value;
  property->kind = "init";
  return property;
}

// Produces `get key() { statements; return value; }`, so the value expression runs at each read of
// the property, not when the object is created.
syntax::Property* makeGetterProperty(Arena& arena, std::string_view key, NodeList statements, Node* value,
                                     Span span) {
  auto* fn = make<NodeKind::FunctionExpression>(arena, span, kGenerated);
  fn->body = makeBlock(arena, withReturn(arena, statements, value, span), span);
  auto* property = make<NodeKind::Property>(arena, span, kGenerated);
  property->key = makePropertyKey(arena, key, span);
  property->value = fn;
  property->kind = "get";
  return property;
}

syntax::Property* makeMethodProperty(Arena& arena, std::string_view key, NodeList params, NodeList statements,
                                     Span span) {
  auto* fn = make<NodeKind::FunctionExpression>(arena, span, kGenerated);
  fn->params = params;
  fn->body = makeBlock(arena, statements, span);
  auto* property = make<NodeKind::Property>(arena, span, kGenerated);
  property->key = makePropertyKey(arena, key, span);
  property->value = fn;
  // A method keeps the kind "init" of an ordinary property; the `method` flag is what makes it
  // `key() {}` rather than `key: function () {}`. No return is appended, unlike in a getter.
  property->kind = "init";
  property->method = true;
  return property;
}

syntax::VariableDeclaration* makeVariableDeclaration(Arena& arena, std::string_view kind,
                                                     std::string_view name, Node* init, Span span) {
  auto* declarator = make<NodeKind::VariableDeclarator>(arena, span, kGenerated);
  declarator->id = makeIdentifier(arena, name, span);
  declarator->init = init;
  auto* declaration = make<NodeKind::VariableDeclaration>(arena, span, kGenerated);
  declaration->declarations = makeNodeList(arena, {declarator});
  // Goes through declarationKind so the stored kind does not depend on how long the caller's text
  // lives.
  declaration->kind = declarationKind(arena, kind);
  return declaration;
}

syntax::ReturnStatement* makeReturn(Arena& arena, Node* argument, Span span) {
  auto* ret = make<NodeKind::ReturnStatement>(arena, span, kGenerated);
  ret->argument = argument;
  return ret;
}

syntax::ExpressionStatement* makeExpressionStatement(Arena& arena, Node* expression, Span span) {
  auto* statement = make<NodeKind::ExpressionStatement>(arena, span, kGenerated);
  statement->expression = expression;
  return statement;
}

// Uses the list as given, so its storage may be shared with the caller's; code that needs an extra
// statement builds a new list first, as withReturn does.
syntax::BlockStatement* makeBlock(Arena& arena, NodeList statements, Span span) {
  auto* block = make<NodeKind::BlockStatement>(arena, span, kGenerated);
  block->body = statements;
  return block;
}

// Produces `import { imported as local } from "moduleName"`. It takes no span, because the import
// corresponds to no place in the source.
syntax::ImportDeclaration* makeHelperImport(Arena& arena, std::string_view moduleName,
                                            std::string_view imported, std::string_view local) {
  auto* specifier = make<NodeKind::ImportSpecifier>(arena, {}, kGenerated);
  specifier->imported = makeIdentifier(arena, imported);
  specifier->local = makeIdentifier(arena, local);
  // Set on both the specifier and the declaration, marking each as a runtime import rather than a
  // type-only one.
  specifier->importKind = "value";
  auto* declaration = make<NodeKind::ImportDeclaration>(arena, {}, kGenerated);
  declaration->specifiers = makeNodeList(arena, {specifier});
  declaration->source = makeStringLiteral(arena, moduleName);
  declaration->importKind = "value";
  return declaration;
}

}  // namespace jsx::shared
