/*
 * Checks how expressions are folded to values at compile time and how those values are turned into
 * text. Most tests build a tree by hand with Exprs, fold it with staticExpressionValue and compare
 * the result as one string made by describe. The others take a value further, to its text as a
 * JavaScript string, as a child or as an attribute, or check the number formatting that all of
 * these share. The tree nodes live in the arena of the test's own Exprs, which is also handed to
 * the folding functions.
 */
#include "shared/static_value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "shared/builders.h"

namespace jsx::shared {
namespace {

using syntax::Arena;
using syntax::Node;
using syntax::Op;

/// Hand-built expressions (the tests do not depend on the parser).
struct Exprs {
  // The builders below return raw pointers to nodes made in this arena, so the nodes are used only
  // while the Exprs object lives.
  Arena arena;
  // Sets only the numeric value and no source text, so folding has to work from the number itself.
  Node* num(double v) {
    auto* lit = syntax::make<syntax::NodeKind::Literal>(arena, {});
    lit->literalKind = syntax::LiteralKind::Number;
    lit->number = v;
    return lit;
  }
  Node* str(std::string_view v) { return makeStringLiteral(arena, v); }
  Node* id(std::string_view name) { return makeIdentifier(arena, name); }
  Node* boolean(bool v) { return makeBooleanLiteral(arena, v); }
  Node* null() { return makeNullLiteral(arena); }
  Node* plus(Node* a, Node* b) { return makeBinary(arena, Op::Plus, a, b); }
  // Keeps the parentheses as a node of their own, which lets the tests show that folding does not
  // look through them.
  Node* paren(Node* e) {
    auto* p = syntax::make<syntax::NodeKind::ParenthesizedExpression>(arena, {});
    p->expression = e;
    return p;
  }
};

// The prefix keeps values of different kinds apart that would otherwise read the same, such as the
// text 3 and the number 3. Numbers go through appendStaticNumber, so a formatting error shows here
// too.
std::string describe(const StaticValue& v) {
  switch (v.kind) {
    case StaticValue::Kind::None:
      return "not static";
    case StaticValue::Kind::Text:
      return "text:" + std::string(v.text);
    case StaticValue::Kind::Number: {
      std::string out = "number:";
      appendStaticNumber(out, v.number);
      return out;
    }
    case StaticValue::Kind::Null:
      return "null";
    case StaticValue::Kind::Boolean:
      return v.boolean ? "boolean:true" : "boolean:false";
  }
  return "?";
}

TEST(StaticExpressionValue, LiteralsConstantsAndPlus) {
  Exprs e;
  ConstantTable constants = {
      {"title", StaticValue::ofText("Hi")},
      {"N", StaticValue::ofNumber(3)},
      {"title", StaticValue::ofText("shadowed")},  // the first entry wins
  };
  struct Case {
    const char* what;
    Node* expr;
    std::string expected;
  };
  // Plus follows the grouping of the tree: 1 + 2 + "a" adds first and gives 3a, while "a" + 1 + 2
  // joins from the start and gives a12. A boolean or null is static alone but makes a sum not
  // static, and so does an unknown name on either level. Parentheses, unary and binary minus,
  // templates, calls and || are refused even where the result would be obvious.
  const Case cases[] = {
      {"true", e.boolean(true), "boolean:true"},
      {"false", e.boolean(false), "boolean:false"},
      {"null", e.null(), "null"},
      {"number", e.num(42), "number:42"},
      {"string", e.str("a & b"), "text:a & b"},
      {"\"a\" + 1", e.plus(e.str("a"), e.num(1)), "text:a1"},
      {"1 + 2", e.plus(e.num(1), e.num(2)), "number:3"},
      {"1.5 + 1.5", e.plus(e.num(1.5), e.num(1.5)), "number:3"},
      {"1 + 2 + \"a\"", e.plus(e.plus(e.num(1), e.num(2)), e.str("a")), "text:3a"},
      {"\"a\" + 1 + 2", e.plus(e.plus(e.str("a"), e.num(1)), e.num(2)), "text:a12"},
      {"0.1 + 0.2", e.plus(e.num(0.1), e.num(0.2)), "number:0.30000000000000004"},
      {"\"\" + 0.5", e.plus(e.str(""), e.num(0.5)), "text:0.5"},
      {"\"n\" + true", e.plus(e.str("n"), e.boolean(true)), "not static"},
      {"null + \"a\"", e.plus(e.null(), e.str("a")), "not static"},
      {"title", e.id("title"), "text:Hi"},
      {"N + 1", e.plus(e.id("N"), e.num(1)), "number:4"},
      {"title + N", e.plus(e.id("title"), e.id("N")), "text:Hi3"},
      {"unknown", e.id("missing"), "not static"},
      {"unknown in +", e.plus(e.str("a"), e.id("missing")), "not static"},
      {"(1)", e.paren(e.num(1)), "not static"},
      {"\"a\" + (1)", e.plus(e.str("a"), e.paren(e.num(1))), "not static"},
      {"-1", makeUnary(e.arena, Op::Minus, e.num(1)), "not static"},
      {"1 - 1", makeBinary(e.arena, Op::Minus, e.num(1), e.num(1)), "not static"},
      {"template", makeTemplateLiteral(e.arena, "x"), "not static"},
      {"call", makeCall(e.arena, e.id("f"), {}), "not static"},
      {"x || y", makeLogical(e.arena, Op::Or, e.str("a"), e.str("b")), "not static"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(staticExpressionValue(e.arena, c.expr, constants)), c.expected) << c.what;
  }
}

TEST(StaticExpressionValue, TextAsChildAsAttributeAndAsString) {
  // null and the booleans render nothing as children; null alone writes no attribute; as
  // strings (a `textContent` value) they are what JavaScript makes of them.
  Exprs e;
  struct Case {
    Node* expr;
    std::string asString;
    std::string asChild;
    std::optional<std::string> asAttribute;
  };
  const Case cases[] = {
      {e.null(), "null", "", std::nullopt},
      {e.boolean(true), "true", "", "true"},
      {e.boolean(false), "false", "", "false"},
      {e.num(0), "0", "0", "0"},
      {e.str(""), "", "", ""},
      {e.str("x"), "x", "x", "x"},
      {e.plus(e.str("n"), e.num(1)), "n1", "n1", "n1"},
  };
  for (const Case& c : cases) {
    StaticValue v = staticExpressionValue(e.arena, c.expr, {});
    EXPECT_EQ(staticValueText(e.arena, v), c.asString);
    EXPECT_EQ(staticChildText(e.arena, v), c.asChild) << c.asString;
    auto attribute = staticAttributeText(e.arena, v);
    // Converted to an optional of std::string so that "no attribute" and an empty attribute stay
    // distinct in the comparison.
    EXPECT_EQ(attribute ? std::optional<std::string>(*attribute) : std::nullopt, c.asAttribute) << c.asString;
    // Null and the booleans have a string form but no child text, so they render nothing. The
    // empty string has neither, yet it counts as an empty text and not as rendering nothing.
    EXPECT_EQ(v.rendersNothing(), c.asChild.empty() && !c.asString.empty()) << c.asString;
  }
  EXPECT_FALSE(staticAttributeText(e.arena, StaticValue::none()));
}

TEST(StaticExpressionValue, OperandRuleRejectsBooleansAndNull) {
  Exprs e;
  // Both values are static when they stand alone, as the first test shows; as operands they are
  // refused.
  EXPECT_FALSE(staticOperandValue(e.arena, e.boolean(true), {}).isStatic());
  EXPECT_FALSE(staticOperandValue(e.arena, e.null(), {}).isStatic());
  EXPECT_EQ(describe(staticOperandValue(e.arena, e.plus(e.str("a"), e.num(1)), {})), "text:a1");
  // Without the constants (look-ahead tests) a constant's name is not static.
  ConstantTable constants = {{"x", StaticValue::ofNumber(1)}};
  EXPECT_TRUE(staticExpressionValue(e.arena, e.id("x"), constants).isStatic());
  EXPECT_FALSE(staticExpressionValue(e.arena, e.id("x"), {}).isStatic());
  // A name recorded again takes its new value.
  constants.set("x", StaticValue::ofText("two"));
  // With the old value 1 the sum would be number:2. So set replaces an entry, whereas among
  // duplicates in the initial list the first one counts.
  EXPECT_EQ(describe(staticExpressionValue(e.arena, e.plus(e.id("x"), e.num(1)), constants)), "text:two1");
}

TEST(StaticExpressionValue, LongChainsFoldWithoutDeepRecursion) {
  Exprs e;
  // "x" + 1 + 1 + ... : parsed as a left-nested chain, as long as the input makes it.
  Node* chain = e.str("x");
  const int n = 200000;
  // Each step makes the chain so far the left operand, so the tree is 200000 levels deep; a fold
  // calling itself for each left operand would need as many stack frames.
  for (int i = 0; i < n; ++i) chain = e.plus(chain, e.num(1));
  StaticValue v = staticExpressionValue(e.arena, chain, {});
  ASSERT_TRUE(v.isText());
  // One character for the x and one for each added 1.
  EXPECT_EQ(v.text.size(), size_t(n) + 1);
  EXPECT_EQ(v.text.substr(0, 4), "x111");

  // A right-nested chain (only built trees have one) gives up instead of exhausting the stack.
  Node* right = e.num(1);
  for (int i = 0; i < n; ++i) right = e.plus(e.num(1), right);
  EXPECT_FALSE(staticExpressionValue(e.arena, right, {}).isStatic());
  // One level of right nesting still folds, 1 + (2 + 3) giving 6, so it is the depth that makes
  // the long chain give up, not the shape.
  Node* shallow = e.plus(e.num(1), e.plus(e.num(2), e.num(3)));
  EXPECT_EQ(describe(staticExpressionValue(e.arena, shallow, {})), "number:6");
}

TEST(FormatStaticNumber, IntegersFractionsAndSpecialValues) {
  struct Case {
    double value;
    const char* expected;
  };
  // No exponent is ever written, even where JavaScript would use one: 1e-7 and 1e21 are spelled
  // out in full. Negative zero loses its sign, as it does in JavaScript.
  const Case cases[] = {
      {3.0, "3"},
      {-42, "-42"},
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {0.5, "0.5"},
      {1.25, "1.25"},
      {1e-7, "0.0000001"},
      {-1e-7, "-0.0000001"},
      {123.456, "123.456"},
      {1.0 / 3, "0.3333333333333333"},
      {2.5e-5, "0.000025"},
      {1e15 + 0.5, "1000000000000000.5"},
      {9007199254740993.0, "9007199254740992"},  // not representable: the double's own value
      {1e20, "100000000000000000000"},
      {9223372036854775807.0, "9223372036854775808"},  // 2^63 is not clamped
      {-9223372036854775808.0, "-9223372036854775808"},
      {1e21, "1000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  Arena arena;
  for (const Case& c : cases) EXPECT_EQ(formatStaticNumber(arena, c.value), c.expected) << c.expected;

  // The smallest positive double has its one digit in decimal place 324, hence 323 zeros after the
  // point.
  std::string smallest = std::string("0.") + std::string(323, '0') + "5";
  EXPECT_EQ(formatStaticNumber(arena, 5e-324), smallest);
  std::string largest(formatStaticNumber(arena, std::numeric_limits<double>::max()));
  // The largest double is about 1.8e308, which takes 309 digits when written out; reading it back
  // must give the same double.
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(std::strtod(largest.c_str(), nullptr), std::numeric_limits<double>::max());
}

/// Significant digits of a decimal text: strip sign, point, and leading and trailing zeros.
std::string significantDigits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    // Digits of an exponent are not significant: 1.250e-05 collects 1250 and ends as 125, the same
    // as 0.0000125.
    if (c == 'e' || c == 'E') break;
  }
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  // A nonzero digit is known to exist here, so the search can't fail. Dropping trailing zeros
  // makes 100 and 1 equal, so the size of a number has to be checked separately.
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(FormatStaticNumber, ShortestRoundTripWithoutExponent) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(12345);
  Arena arena;
  int checked = 0;
  while (checked < 20000) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Random bits reach all exponents, but also give NaN, infinities and whole numbers. Those are
    // skipped before counting, so 20000 values with a fractional part are really checked.
    if (!std::isfinite(value) || value - std::trunc(value) == 0) continue;
    ++checked;
    std::string text(formatStaticNumber(arena, value));
    ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // As few digits as the shortest scientific form needs.
    char shortest[64];
    auto r = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    // to_chars writes no terminating null, so the view is bounded by the returned pointer. Equal
    // digits alone would not prove equal values; the strtod check above covers the magnitude.
    ASSERT_EQ(significantDigits(text), significantDigits(std::string_view(shortest, r.ptr - shortest)))
        << text;
  }
}

TEST(StaticValueText, NumbersAreFormatted) {
  Arena arena;
  EXPECT_EQ(staticValueText(arena, StaticValue::ofNumber(1e-7)), "0.0000001");
  EXPECT_EQ(staticValueText(arena, StaticValue::ofText("x")), "x");
  // A value that is not static gives the same empty text as an empty string, so the text alone
  // can't tell the two apart.
  EXPECT_EQ(staticValueText(arena, StaticValue::none()), "");
}

}  // namespace
}  // namespace jsx::shared
