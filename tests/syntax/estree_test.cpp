/*
 * Checks the JSON text written for syntax trees and strings, and the tree comparison that other
 * tests use to judge copies.
 */
#include "syntax/ast/estree.h"

#include <gtest/gtest.h>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::syntax {
namespace {

// The whole output is compared as one string, so key order counts; the nodes have spans, but none
// appear with the option set to false.
TEST(Estree, DumpUsesEstreeNamesAndLiteralShapes) {
  Arena arena;
  auto* program = make<NodeKind::Program>(arena, {0, 12});
  program->sourceType = "module";
  auto* stmt = make<NodeKind::ExpressionStatement>(arena, {0, 12});
  auto* bin = make<NodeKind::BinaryExpression>(arena, {0, 11});
  bin->op = Op::Plus;
  auto* str = make<NodeKind::Literal>(arena, {0, 5});
  str->literalKind = LiteralKind::String;
  str->raw = "'a\"'";
  str->value = "a\"";
  auto* re = make<NodeKind::Literal>(arena, {8, 11});
  re->literalKind = LiteralKind::RegExp;
  re->raw = "/x/g";
  // The flags are set nowhere but in raw, so the expected "g" has to come from the text after the
  // closing slash, while value supplies the pattern.
  re->value = "x";
  bin->left = str;
  bin->right = re;
  stmt->expression = bin;
  program->body.push(arena, stmt);
  std::string out;
  writeEstree(out, program, EstreeOptions{false});
  EXPECT_EQ(out,
            "{\"type\":\"Program\",\"body\":[{\"type\":\"ExpressionStatement\",\"expression\":{\"type\":"
            "\"BinaryExpression\",\"left\":{\"type\":\"Literal\",\"value\":\"a\\\"\",\"raw\":\"'a\\\"'\"},"
            "\"operator\":\"+\",\"right\":{\"type\":\"Literal\",\"value\":{},\"raw\":\"/x/g\",\"regex\":{"
            "\"pattern\":\"x\",\"flags\":\"g\"}}}}],\"sourceType\":\"module\"}");
}

TEST(Estree, JsonStringsStayValidForOddText) {
  struct Row {
    std::string_view in, out;
  } rows[] = {
      {"a\nb", "\"a\\nb\""},
      {std::string_view("\x01", 1), "\"\\u0001\""},
      {"\xED\xA0\x80", "\"\\ud800\""},  // lone surrogate in WTF-8
      {"\xFF", "\"\\ufffd\""},          // invalid byte
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  // The surrogate row decodes as 0xD000 + (0x20 << 6) + 0 = 0xD800, which has no valid UTF-8 form
  // and so must be escaped; the valid four-byte character passes through unchanged.
  for (const Row& row : rows) {
    std::string out;
    writeJsonString(out, row.in);
    EXPECT_EQ(out, row.out);
  }
}

TEST(Estree, SameTreeIgnoresParenthesesAndSpans) {
  Arena arena;
  auto* a = make<NodeKind::Identifier>(arena, {0, 1});
  a->name = "x";
  auto* b = make<NodeKind::Identifier>(arena, {5, 6});
  b->name = "x";
  auto* paren = make<NodeKind::ParenthesizedExpression>(arena, {4, 7});
  paren->expression = b;
  EXPECT_TRUE(sameTree(a, paren));
  // paren points at b, so this rename reaches the wrapped tree and leaves the name as the only
  // difference that counts.
  b->name = "y";
  std::string where;
  EXPECT_FALSE(sameTree(a, paren, &where));
  // Only the presence of a location is checked, so its wording can change without breaking this
  // test.
  EXPECT_FALSE(where.empty());
}

}  // namespace
}  // namespace jsx::syntax
