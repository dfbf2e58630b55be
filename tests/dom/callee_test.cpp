// Component callee resolution in the three mode variants, on hand-built element names.

#include "shared/callee.h"

#include <gtest/gtest.h>

#include "shared/builders.h"

namespace jsx::shared {
namespace {

using namespace jsx::syntax;

Node* jsxId(Arena& a, std::string_view name) {
  auto* id = make<NodeKind::JSXIdentifier>(a, {});
  id->name = name;
  return id;
}

// The object may itself be a member, so nested calls build chains: `ui`, then `forms`, then
// `Input` gives `ui.forms.Input`.
Node* jsxMember(Arena& a, Node* object, std::string_view property) {
  auto* m = make<NodeKind::JSXMemberExpression>(a, {});
  m->object = object;
  m->property = jsxId(a, property);
  return m;
}

// Renders a callee expression back to source-like text for comparison.
std::string text(const Node* n) {
  if (auto* id = as<NodeKind::Identifier>(n)) return std::string(id->name);
  if (auto* m = as<NodeKind::MemberExpression>(n)) {
    if (!m->computed) return text(m->object) + "." + std::string(as<NodeKind::Identifier>(m->property)->name);
    return text(m->object) + "[\"" + std::string(as<NodeKind::Literal>(m->property)->value) + "\"]";
  }
  // No row expects a question mark, so a callee of another node kind fails the comparison, also
  // deep inside a chain.
  return "?";
}

// Answers each request for the alias with a fixed `_self$` and counts the requests, so a test can
// check how often the resolver asked for it.
class Alias : public SelfReferenceSource {
 public:
  explicit Alias(Arena& a) : arena_(a) {}
  Identifier* selfReference(Span span) override {
    ++calls;
    return makeIdentifier(arena_, "_self$", span);
  }
  int calls = 0;

 private:
  Arena& arena_;
};

TEST(ComponentCallee, NamesChainsAndBuiltIns) {
  Arena arena;
  HelperRegistry registry(arena, HelperSet::Ssr, "r");
  // Built-in names match with case: `button` is listed here, yet the row for `Button` stays a
  // plain name. `Panel` takes its registered alias, also as the root of `Panel.Item`.
  std::vector<std::string> builtIns = {"Panel", "button"};
  Alias alias(arena);
  CalleeContext context{arena, registry, builtIns, alias};
  struct Row {
    Node* name;
    const char* expected;
  } rows[] = {
      {jsxId(arena, "Button"), "Button"},
      {jsxId(arena, "Panel"), "_$Panel"},
      {jsxMember(arena, jsxMember(arena, jsxId(arena, "ui"), "forms"), "Input"), "ui.forms.Input"},
      {jsxMember(arena, jsxId(arena, "ui"), "my-button"), "ui[\"my-button\"]"},
      {jsxMember(arena, jsxId(arena, "Panel"), "Item"), "_$Panel.Item"},
      {jsxMember(arena, jsxId(arena, "this"), "Item"), "_self$.Item"},
      {jsxId(arena, "this"), "_self$"},
  };
  for (auto& row : rows) {
    auto r = resolveComponentCallee(context, row.name);
    // Stops the test before a failed result is dereferenced below.
    ASSERT_TRUE(r.ok()) << row.expected;
    EXPECT_EQ(text(*r), row.expected);
  }
  // Just the rows rooted at `this` ask for the alias: `this.Item` and `this`.
  EXPECT_EQ(alias.calls, 2);
  // Two rows resolve `Panel`, but it is registered once.
  EXPECT_EQ(registry.extraHelpers(), (std::vector<std::string_view>{"Panel"}));
}

// Universal output aliases `this` as the other modes do.
TEST(ComponentCallee, UniversalThisIsTheAlias) {
  Arena arena;
  HelperRegistry registry(arena, HelperSet::Universal, "r");
  Alias alias(arena);
  CalleeContext context{arena, registry, {}, alias};
  struct Row {
    Node* name;
    const char* expected;
  } rows[] = {
      {jsxId(arena, "this"), "_self$"},
      {jsxMember(arena, jsxId(arena, "this"), "Item"), "_self$.Item"},
      {jsxMember(arena, jsxMember(arena, jsxId(arena, "this"), "ui"), "Item"), "_self$.ui.Item"},
      {jsxMember(arena, jsxId(arena, "ui"), "Item"), "ui.Item"},
  };
  for (auto& row : rows) {
    auto r = resolveComponentCallee(context, row.name);
    ASSERT_TRUE(r.ok()) << row.expected;
    EXPECT_EQ(text(*r), row.expected);
  }
  // A chain asks once however long it is, so `this.ui.Item` adds one; `ui.Item` adds none.
  EXPECT_EQ(alias.calls, 3);
}

}  // namespace
}  // namespace jsx::shared
