/*
 * Builds syntax trees by hand and prints them, so a test can feed the printer shapes that no
 * parser produced. The helpers return node pointers that nest as arguments of one another, from
 * identifiers up to a program, which the free function at the end turns into text. All nodes, and
 * the strings passed in as views, live in the builder's single arena, so the builder must outlive
 * every tree made with it. The helpers do not check that a tree is valid.
 */
#pragma once
// Small tree builders for printer tests: nodes are marked generated (no input position), as a
// transformer would build them.

#include <initializer_list>
#include <string>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/stack_guard.h"
#include "syntax/printer/printer.h"

namespace jsx::syntax::testing {

struct Builder {
  Arena arena;

  // The return type is deduced because make<K> yields a different struct for each kind, which lets
  // callers set that struct's own fields.
  template <NodeKind K>
  auto* node() {
    return make<K>(arena, Span{0, 0}, NodeFlags::Generated);
  }
  NodeList list(std::initializer_list<Node*> items) {
    NodeList l;
    for (Node* n : items) l.push(arena, n);
    return l;
  }

  Node* id(std::string_view name) {
    auto* n = node<NodeKind::Identifier>();
    n->name = arena.copy(name);
    return n;
  }
  // `raw` and `value` are independent: num("5") stores the text 5 with the number 0. Pass the
  // value too when a test depends on it.
  Node* num(std::string_view raw, double value = 0) {
    auto* n = node<NodeKind::Literal>();
    n->literalKind = LiteralKind::Number;
    n->raw = arena.copy(raw);
    n->number = value;
    return n;
  }
  // Takes the content without quotes and, unlike num, sets no raw spelling.
  Node* str(std::string_view value) {
    auto* n = node<NodeKind::Literal>();
    n->literalKind = LiteralKind::String;
    n->value = arena.copy(value);
    return n;
  }
  // The operator picks the node kind: Op::Or gives a LogicalExpression, Op::Assign an
  // AssignmentExpression. The second test relies on the order of the enum, with everything from
  // Op::Assign on taken as an assignment, so an operator added after that point becomes one here.
  Node* bin(Op op, Node* l, Node* r) {
    Binary* n;
    if (op == Op::And || op == Op::Or || op == Op::Coalesce) {
      n = node<NodeKind::LogicalExpression>();
    } else if (op >= Op::Assign) {
      n = node<NodeKind::AssignmentExpression>();
    } else {
      n = node<NodeKind::BinaryExpression>();
    }
    n->op = op;
    n->left = l;
    n->right = r;
    return n;
  }
  Node* unary(Op op, Node* arg) {
    auto* n = node<NodeKind::UnaryExpression>();
    n->op = op;
    n->argument = arg;
    return n;
  }
  Node* update(Op op, bool prefix, Node* arg) {
    auto* n = node<NodeKind::UpdateExpression>();
    n->op = op;
    n->prefix = prefix;
    n->argument = arg;
    return n;
  }
  // `optional` marks only this link. For `a?.b` the caller still wraps the result:
  // chain(member(id("a"), "b", true)).
  Node* member(Node* obj, std::string_view prop, bool optional = false) {
    auto* n = node<NodeKind::MemberExpression>();
    n->object = obj;
    n->property = id(prop);
    n->optional = optional;
    return n;
  }
  // `computed` is what separates `a[b]` from `a.b`, as both are MemberExpression nodes.
  Node* index(Node* obj, Node* prop) {
    auto* n = node<NodeKind::MemberExpression>();
    n->object = obj;
    n->property = prop;
    n->computed = true;
    return n;
  }
  Node* call(Node* callee, std::initializer_list<Node*> args = {}, uint16_t flags = 0) {
    auto* n = node<NodeKind::CallExpression>();
    // Extra flags are added with OR, so the Generated flag set by node() stays.
    n->flags |= flags;
    n->callee = callee;
    n->arguments = list(args);
    return n;
  }
  Node* newExpr(Node* callee, std::initializer_list<Node*> args = {}) {
    auto* n = node<NodeKind::NewExpression>();
    n->callee = callee;
    n->arguments = list(args);
    return n;
  }
  Node* chain(Node* e) {
    auto* n = node<NodeKind::ChainExpression>();
    n->expression = e;
    return n;
  }
  Node* seq(std::initializer_list<Node*> items) {
    auto* n = node<NodeKind::SequenceExpression>();
    n->expressions = list(items);
    return n;
  }
  Node* cond(Node* t, Node* c, Node* a) {
    auto* n = node<NodeKind::ConditionalExpression>();
    n->test = t;
    n->consequent = c;
    n->alternate = a;
    return n;
  }
  Node* block(std::initializer_list<Node*> stmts = {}) {
    auto* n = node<NodeKind::BlockStatement>();
    n->body = list(stmts);
    return n;
  }
  Node* arrow(std::initializer_list<Node*> params, Node* body, bool async = false) {
    auto* n = node<NodeKind::ArrowFunctionExpression>();
    n->params = list(params);
    n->body = body;
    // Derived from the body so the two cannot disagree: a block gives false, while an object
    // literal gives true. The body must not be null, as its type is read here.
    n->expression = body->type != NodeKind::BlockStatement;
    n->async = async;
    return n;
  }
  // A null name makes the function anonymous. `body` is a list of statements, wrapped in a block
  // here, and no parameters are set.
  Node* fn(Node* name = nullptr, std::initializer_list<Node*> body = {}) {
    auto* n = node<NodeKind::FunctionExpression>();
    n->id = name;
    n->body = block(body);
    return n;
  }
  Node* object(std::initializer_list<Node*> props = {}) {
    auto* n = node<NodeKind::ObjectExpression>();
    n->properties = list(props);
    return n;
  }
  Node* prop(Node* key, Node* value) {
    auto* n = node<NodeKind::Property>();
    n->key = key;
    n->value = value;
    // A string literal lives for the whole run, so it needs no copy into the arena.
    n->kind = "init";
    return n;
  }
  Node* array(std::initializer_list<Node*> items) {
    auto* n = node<NodeKind::ArrayExpression>();
    n->elements = list(items);
    return n;
  }
  Node* paren(Node* e) {
    auto* n = node<NodeKind::ParenthesizedExpression>();
    n->expression = e;
    return n;
  }
  Node* stmt(Node* e) {
    auto* n = node<NodeKind::ExpressionStatement>();
    n->expression = e;
    return n;
  }
  Node* ret(Node* e) {
    auto* n = node<NodeKind::ReturnStatement>();
    n->argument = e;
    return n;
  }
  // `kind` is the keyword itself, so let("const", ...) builds a const declaration. It always holds
  // exactly one declarator.
  Node* let(std::string_view kind, Node* target, Node* init) {
    auto* d = node<NodeKind::VariableDeclarator>();
    d->id = target;
    d->init = init;
    auto* n = node<NodeKind::VariableDeclaration>();
    n->kind = arena.copy(kind);
    n->declarations = list({d});
    return n;
  }
  Program* program(std::initializer_list<Node*> stmts) {
    // Calls make directly and so, unlike node(), passes no Generated flag for the root.
    auto* p = make<NodeKind::Program>(arena, Span{0, 0});
    p->body = list(stmts);
    return p;
  }
};

/// Prints a program without source text or comments.
inline std::string printed(const Program* program) {
  ArenaVector<Comment> none;
  // The source is empty because the nodes carry no positions into any text. A failed print comes
  // back as `<error: ...>`, so a test that compares strings fails with the reason in view.
  auto out = print(program, "", none, PrintOptions{});
  return out.ok() ? out->code : "<error: " + out.error().reason + ">";
}

}  // namespace jsx::syntax::testing
