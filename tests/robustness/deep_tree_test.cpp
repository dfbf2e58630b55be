// Deep trees built directly (transformers build trees too, and no parser limit protects them):
// every recursive pass over a tree (walk, deep copy, ESTree dump, comparison, print) completes or
// stops with the nesting failure, on the main thread and on a 1 MiB stack; a long left-nested
// binary chain, the shape of long string concatenations, is walked and printed completely.

#include <gtest/gtest.h>

#include <functional>

#include "deep_input.h"
#include "syntax/ast/ast.h"
#include "syntax/ast/estree.h"
#include "syntax/ast/walker.h"
#include "syntax/base/arena.h"
#include "syntax/base/stack_guard.h"
#include "syntax/printer/printer.h"

namespace jsx::robustness {
namespace {

using namespace syntax;

Node* identifier(Arena& arena) {
  auto* id = make<NodeKind::Identifier>(arena, {0, 1});
  id->name = "a";
  return id;
}

Program* programOf(Arena& arena, Node* expression) {
  auto* program = make<NodeKind::Program>(arena, {0, 1});
  program->sourceType = "module";
  auto* statement = make<NodeKind::ExpressionStatement>(arena, {0, 1});
  statement->expression = expression;
  program->body.push(arena, statement);
  return program;
}

Node* binaryChain(Arena& arena, size_t n, bool leftNested) {
  Node* acc = identifier(arena);
  for (size_t i = 0; i < n; ++i) {
    auto* b = make<NodeKind::BinaryExpression>(arena, {0, 1});
    b->op = leftNested ? Op::Plus : Op::Exp;
    b->left = leftNested ? acc : identifier(arena);
    b->right = leftNested ? identifier(arena) : acc;
    acc = b;
  }
  return acc;
}

Node* unaryChain(Arena& arena, size_t n) {
  Node* acc = identifier(arena);
  for (size_t i = 0; i < n; ++i) {
    auto* u = make<NodeKind::UnaryExpression>(arena, {0, 1});
    u->op = Op::Not;
    u->argument = acc;
    acc = u;
  }
  return acc;
}

Node* parenChain(Arena& arena, size_t n) {
  Node* acc = identifier(arena);
  for (size_t i = 0; i < n; ++i) {
    auto* p = make<NodeKind::ParenthesizedExpression>(arena, {0, 1});
    p->expression = acc;
    acc = p;
  }
  return acc;
}

Node* jsxChain(Arena& arena, size_t n) {
  Node* acc = nullptr;
  for (size_t i = 0; i < n; ++i) {
    auto* name = make<NodeKind::JSXIdentifier>(arena, {0, 1});
    name->name = "a";
    auto* open = make<NodeKind::JSXOpeningElement>(arena, {0, 1});
    open->name = name;
    auto* close = make<NodeKind::JSXClosingElement>(arena, {0, 1});
    close->name = name;
    auto* element = make<NodeKind::JSXElement>(arena, {0, 1});
    element->openingElement = open;
    element->closingElement = close;
    if (acc) element->children.push(arena, acc);
    acc = element;
  }
  return acc;
}

Node* arrayChain(Arena& arena, size_t n) {
  Node* acc = identifier(arena);
  for (size_t i = 0; i < n; ++i) {
    auto* a = make<NodeKind::ArrayExpression>(arena, {0, 1});
    a->elements.push(arena, acc);
    acc = a;
  }
  return acc;
}

struct TreeShape {
  const char* name;
  size_t depth;
  std::function<Node*(Arena&, size_t)> build;
};

const std::vector<TreeShape>& shapes() {
  static const std::vector<TreeShape> kShapes = {
      {"binary chain (right-nested)", 100000, [](Arena& a, size_t n) { return binaryChain(a, n, false); }},
      {"unary chain", 100000, unaryChain},
      {"parentheses", 100000, parenChain},
      {"JSX elements", 100000, jsxChain},
      {"arrays", 100000, arrayChain},
      {"binary chain (left-nested, 1,000,000 terms)", 1000000,
       [](Arena& a, size_t n) { return binaryChain(a, n, true); }},
  };
  return kShapes;
}

// Runs every tree pass; empty when each completed or stopped cleanly.
std::string passesOver(const TreeShape& shape) {
  Arena arena;
  Program* program = programOf(arena, shape.build(arena, shape.depth));
  Walker walker;
  Node* root = program;
  walker.visit(root);
  std::string dump;
  writeEstree(dump, program);
  Node* copy = cloneNode(arena, program);
  std::string where;
  (void)sameTree(program, copy, &where);
  auto printed = print(program, "a", ArenaVector<Comment>{}, PrintOptions{});
  if (!printed.ok() && printed.error().reason != kNestedTooDeeply) return "print: " + printed.error().reason;
  return {};
}

TEST(DeepTree, EveryPassCompletesOrStopsCleanly) {
  for (const TreeShape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(passesOver(shape), "");
  }
  std::vector<std::string> faults(shapes().size());
  ASSERT_TRUE(runOnStack(kSmallStack, [&] {
    for (size_t i = 0; i < shapes().size(); ++i) faults[i] = passesOver(shapes()[i]);
  }));
  for (size_t i = 0; i < faults.size(); ++i)
    EXPECT_EQ(faults[i], "") << shapes()[i].name << " on a 1 MiB stack";
}

// Long concatenations are common in generated and minified code: the passes the pipeline runs
// (walk, print) must not treat a flat chain as deep nesting.
TEST(DeepTree, LongLeftNestedChainIsWalkedAndPrinted) {
  Arena arena;
  Program* program = programOf(arena, binaryChain(arena, 1000000, true));
  Walker walker;
  Node* root = program;
  walker.visit(root);
  EXPECT_FALSE(walker.overflowed());
  auto printed = print(program, "a", ArenaVector<Comment>{}, PrintOptions{});
  ASSERT_TRUE(printed.ok()) << printed.error().reason;
  EXPECT_EQ(printed->code.size(), std::string_view("a + ").size() * 1000000 + 2);
}

}  // namespace
}  // namespace jsx::robustness
