// JSX tree shapes the transformers rely on: raw text and attribute strings, empty containers,
// name kinds, spans.
#include <gtest/gtest.h>

#include "parser_test_support.h"
#include "syntax/ast/ast.h"

namespace jsx::syntax {
namespace {

using testing::firstError;
using testing::jsSource;

// The expression of the single expression statement of `source`.
Node* parseExpr(Arena& arena, std::string_view source) {
  // `r` ends with this function while the returned node is used afterwards, so the tree belongs to
  // the caller's `arena`, which has to outlive the node.
  ParseResult r = parse(arena, source, jsSource(ModuleGoal::Module, true));
  EXPECT_TRUE(r.diagnostics.empty()) << source << ": "
                                     << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
  // An `EXPECT` does not stop the function, so this return keeps `body[0]` from being read after a
  // failed or empty parse. Callers check the resulting element with `ASSERT_TRUE` before using it.
  if (!r.diagnostics.empty() || r.program->body.empty()) return nullptr;
  return as<NodeKind::ExpressionStatement>(r.program->body[0])->expression;
}

TEST(ParserJsx, TextAndAttributeStringsStayRaw) {
  Arena arena;
  std::string_view src = "<a title=\"x &amp; y\" b='&lt;'>a &nbsp;\n b{x}</a>;";
  auto* el = as<NodeKind::JSXElement>(parseExpr(arena, src));
  ASSERT_TRUE(el);
  auto* open = as<NodeKind::JSXOpeningElement>(el->openingElement);
  auto* title = as<NodeKind::JSXAttribute>(open->attributes[0]);
  auto* value = as<NodeKind::Literal>(title->value);
  // `value` is the text between the quotes with `&amp;` left undecoded, and `raw` adds the quotes.
  // Decoding entities is left to whoever consumes the tree.
  EXPECT_EQ(value->value, "x &amp; y");
  EXPECT_EQ(value->raw, "\"x &amp; y\"");
  EXPECT_EQ(as<NodeKind::Literal>(as<NodeKind::JSXAttribute>(open->attributes[1])->value)->value, "&lt;");
  auto* text = as<NodeKind::JSXText>(el->children[0]);
  EXPECT_EQ(text->value, "a &nbsp;\n b");
  EXPECT_EQ(text->raw, "a &nbsp;\n b");
  // Spans are half-open offsets into the source, so end minus start is the length. The final `;`
  // belongs to the statement and is outside the element.
  EXPECT_EQ(src.substr(el->span.start, el->span.end - el->span.start),
            "<a title=\"x &amp; y\" b='&lt;'>a &nbsp;\n b{x}</a>");
}

TEST(ParserJsx, EmptyContainersHoldAnEmptyExpression) {
  Arena arena;
  std::string_view src = "<a>{}{/* c */}</a>;";
  auto* el = as<NodeKind::JSXElement>(parseExpr(arena, src));
  ASSERT_TRUE(el);
  ASSERT_EQ(el->children.size(), 2u);
  for (Node* child : el->children) {
    auto* c = as<NodeKind::JSXExpressionContainer>(child);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->expression->type, NodeKind::JSXEmptyExpression);
    EXPECT_EQ(src[c->span.start], '{');
    EXPECT_EQ(src[c->span.end - 1], '}');
    EXPECT_EQ(c->expression->span.start, c->span.start + 1);
    EXPECT_EQ(c->expression->span.end, c->span.end - 1);
  }
}

TEST(ParserJsx, ElementNameKinds) {
  struct Row {
    const char* source;
    JsxNameKind kind;
  };
  // A hyphen makes a name plain even after a capital, as in `Foo-bar`. Without one, `Foo`, `_foo`,
  // `$x` and the non-ASCII `Ärger` are references, while `div` is plain. A dot gives a member name
  // even when all its parts are lower case, and `this` has a kind of its own.
  const Row rows[] = {
      {"<div/>;", JsxNameKind::Plain},        {"<my-widget/>;", JsxNameKind::Plain},
      {"<Foo-bar/>;", JsxNameKind::Plain},    {"<Foo/>;", JsxNameKind::Reference},
      {"<_foo/>;", JsxNameKind::Reference},   {"<$x/>;", JsxNameKind::Reference},
      {"<Ärger/>;", JsxNameKind::Reference},  {"<svg:rect/>;", JsxNameKind::Namespaced},
      {"<ui.Button/>;", JsxNameKind::Member}, {"<a.b.c/>;", JsxNameKind::Member},
      {"<this/>;", JsxNameKind::This},
  };
  for (const Row& row : rows) {
    Arena arena;
    auto* el = as<NodeKind::JSXElement>(parseExpr(arena, row.source));
    ASSERT_TRUE(el) << row.source;
    EXPECT_EQ(jsxElementNameKind(as<NodeKind::JSXOpeningElement>(el->openingElement)->name), row.kind)
        << row.source;
  }
}

TEST(ParserJsx, FragmentsSpreadsAndNesting) {
  Arena arena;
  auto* frag = as<NodeKind::JSXFragment>(parseExpr(arena, "<><a {...p} b c=<i/>>{...kids}</a></>;"));
  ASSERT_TRUE(frag);
  auto* a = as<NodeKind::JSXElement>(frag->children[0]);
  ASSERT_TRUE(a);
  auto* open = as<NodeKind::JSXOpeningElement>(a->openingElement);
  // Spreads and ordinary attributes share one list in source order, so `{...p}` is 0, `b` is 1 and
  // `c` is 2.
  EXPECT_EQ(open->attributes[0]->type, NodeKind::JSXSpreadAttribute);
  // A bare attribute such as `b` has a null value, so code that walks attributes has to test for
  // it. `c=<i/>` holds the element directly, with no container around it.
  EXPECT_EQ(as<NodeKind::JSXAttribute>(open->attributes[1])->value, nullptr);
  EXPECT_EQ(as<NodeKind::JSXAttribute>(open->attributes[2])->value->type, NodeKind::JSXElement);
  EXPECT_EQ(a->children[0]->type, NodeKind::JSXSpreadChild);
}

TEST(ParserJsx, Errors) {
  struct Case {
    const char* source;
    bool jsx;
    const char* error;
  };
  // An empty `error` marks a valid source. In the last row JSX is enabled, yet `a < b > c` stays a
  // comparison because the `<` follows an operand.
  const Case cases[] = {
      {"x = <div/>;", false, "JSX syntax is not enabled for this file: use a .jsx or .tsx file name"},
      {"<a></b>;", true, "Expected corresponding JSX closing tag for `<a>`"},
      {"<a>></a>;", true, "Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`?"},
      {"<a>{a, b}</a>;", true, "JSX expressions may not use the comma operator: wrap them in parentheses"},
      {"<a b={}/>;", true, "A JSX attribute value must not be an empty expression"},
      {"<a/><b/>;", true, "Adjacent JSX elements must be wrapped in an enclosing tag"},
      {"<a>", true, "Unterminated JSX contents"},
      {"x = a < b > c;", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(firstError(c.source, jsSource(ModuleGoal::Module, c.jsx)), c.error) << c.source;
}

}  // namespace
}  // namespace jsx::syntax
