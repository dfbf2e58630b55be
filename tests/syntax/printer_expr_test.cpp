// Printing trees that transformers build: no ParenthesizedExpression nodes, so every needed
// parenthesis comes from the printer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "printer_test_support.h"

namespace jsx::syntax::testing {
namespace {

// Prints small trees built without any input text and compares the result with exact JavaScript.
// Most tests wrap one expression in a statement and a program through printExpression, so the
// expected text ends in that statement's semicolon; others assemble whole statements. The tests go
// from parentheses to literals, then to statement layout, null children and very deep trees. Nodes
// live in the arena of their Builder, so the Builder has to outlive the printing.
std::string printExpression(Builder& b, Node* e) {
  return printed(b.program({b.stmt(e)}));
}

TEST(PrinterParens, BuiltTrees) {
  // Each row holds a function instead of a finished tree, so the loop below can build it in a
  // Builder that lives just for that row.
  struct Row {
    const char* expected;
    std::function<Node*(Builder&)> build;
  };
  const Row rows[] = {
      {"(a + b) * c;",
       [](Builder& b) { return b.bin(Op::Mul, b.bin(Op::Plus, b.id("a"), b.id("b")), b.id("c")); }},
      {"a + b * c;",
       [](Builder& b) { return b.bin(Op::Plus, b.id("a"), b.bin(Op::Mul, b.id("b"), b.id("c"))); }},
      {"a - (b - c);",
       [](Builder& b) { return b.bin(Op::Minus, b.id("a"), b.bin(Op::Minus, b.id("b"), b.id("c"))); }},
      {"a - b - c;",
       [](Builder& b) { return b.bin(Op::Minus, b.bin(Op::Minus, b.id("a"), b.id("b")), b.id("c")); }},
      {"(a ** b) ** c;",
       [](Builder& b) { return b.bin(Op::Exp, b.bin(Op::Exp, b.id("a"), b.id("b")), b.id("c")); }},
      {"a ** b ** c;",
       [](Builder& b) { return b.bin(Op::Exp, b.id("a"), b.bin(Op::Exp, b.id("b"), b.id("c"))); }},
      {"(-a) ** b;", [](Builder& b) { return b.bin(Op::Exp, b.unary(Op::Minus, b.id("a")), b.id("b")); }},
      {"a ** -b;", [](Builder& b) { return b.bin(Op::Exp, b.id("a"), b.unary(Op::Minus, b.id("b"))); }},
      {"a ?? (b || c);",
       [](Builder& b) { return b.bin(Op::Coalesce, b.id("a"), b.bin(Op::Or, b.id("b"), b.id("c"))); }},
      {"(a && b) ?? c;",
       [](Builder& b) { return b.bin(Op::Coalesce, b.bin(Op::And, b.id("a"), b.id("b")), b.id("c")); }},
      {"(a ?? b) || c;",
       [](Builder& b) { return b.bin(Op::Or, b.bin(Op::Coalesce, b.id("a"), b.id("b")), b.id("c")); }},
      {"!!a && (a.b = value);",
       [](Builder& b) {
         // Assignment binds looser than `&&`, so it needs parentheses as the right operand. The
         // two `!` can touch, unlike the `- -a` row, where joined signs would form a decrement.
         return b.bin(Op::And, b.unary(Op::Not, b.unary(Op::Not, b.id("a"))),
                      b.bin(Op::Assign, b.member(b.id("a"), "b"), b.id("value")));
       }},
      {"(a = 1) ? b : c;",
       [](Builder& b) { return b.cond(b.bin(Op::Assign, b.id("a"), b.num("1")), b.id("b"), b.id("c")); }},
      {"a ? b = 1 : c = 2;",
       [](Builder& b) {
         // Both branches of a conditional accept an assignment as it is; just the test position,
         // in the row above, needs parentheses.
         return b.cond(b.id("a"), b.bin(Op::Assign, b.id("b"), b.num("1")),
                       b.bin(Op::Assign, b.id("c"), b.num("2")));
       }},
      {"(a ? b : c) ? d : e;",
       [](Builder& b) { return b.cond(b.cond(b.id("a"), b.id("b"), b.id("c")), b.id("d"), b.id("e")); }},
      {"(() => {})();", [](Builder& b) { return b.call(b.arrow({}, b.block())); }},
      {"(() => x).y;", [](Builder& b) { return b.member(b.arrow({}, b.id("x")), "y"); }},
      {"(async () => x)();", [](Builder& b) { return b.call(b.arrow({}, b.id("x"), true)); }},
      {"(function () {})();", [](Builder& b) { return b.call(b.fn()); }},
      {"x = (function () {})();", [](Builder& b) { return b.bin(Op::Assign, b.id("x"), b.call(b.fn())); }},
      {"(function () {}).call(this);",
       [](Builder& b) { return b.call(b.member(b.fn(), "call"), {b.node<NodeKind::ThisExpression>()}); }},
      {"({}).x;", [](Builder& b) { return b.member(b.object(), "x"); }},
      {"({});", [](Builder& b) { return b.object(); }},
      {"() => ({});", [](Builder& b) { return b.arrow({}, b.object()); }},
      {"() => ({}).x;", [](Builder& b) { return b.arrow({}, b.member(b.object(), "x")); }},
      {"() => (a, b);",
       [](Builder& b) {
         // Without parentheses the arrow's body would end at `a`, and the comma would join the
         // arrow and `b`.
         return b.arrow({}, b.seq({b.id("a"), b.id("b")}));
       }},
      {"new (a())();", [](Builder& b) { return b.newExpr(b.call(b.id("a"))); }},
      {"new (a()).b();", [](Builder& b) { return b.newExpr(b.member(b.call(b.id("a")), "b")); }},
      {"new a.b();", [](Builder& b) { return b.newExpr(b.member(b.id("a"), "b")); }},
      {"new (a?.b)();", [](Builder& b) { return b.newExpr(b.chain(b.member(b.id("a"), "b", true))); }},
      {"new new A()();", [](Builder& b) { return b.newExpr(b.newExpr(b.id("A"))); }},
      {"new A().b;", [](Builder& b) { return b.member(b.newExpr(b.id("A")), "b"); }},
      {"(a?.b).c;", [](Builder& b) { return b.member(b.chain(b.member(b.id("a"), "b", true)), "c"); }},
      {"a?.b.c;", [](Builder& b) { return b.chain(b.member(b.member(b.id("a"), "b", true), "c")); }},
      {"(a?.b)();", [](Builder& b) { return b.call(b.chain(b.member(b.id("a"), "b", true))); }},
      {"f((a, b), c);",
       [](Builder& b) {
         // Without the inner parentheses the call would pass three arguments instead of two.
         return b.call(b.id("f"), {b.seq({b.id("a"), b.id("b")}), b.id("c")});
       }},
      {"[(a, b)];",
       [](Builder& b) {
         // One element holding a sequence; without parentheses it would read as two elements.
         return b.array({b.seq({b.id("a"), b.id("b")})});
       }},
      {"(a, b), c;",
       [](Builder& b) {
         // The value would be the same without parentheses, but `a, b, c` parses as one flat
         // sequence, so they preserve the nesting of the tree.
         return b.seq({b.seq({b.id("a"), b.id("b")}), b.id("c")});
       }},
      {"- -a;", [](Builder& b) { return b.unary(Op::Minus, b.unary(Op::Minus, b.id("a"))); }},
      {"+ ++a;", [](Builder& b) { return b.unary(Op::Plus, b.update(Op::Increment, true, b.id("a"))); }},
      {"-(+a);", [](Builder& b) { return b.unary(Op::Minus, b.paren(b.unary(Op::Plus, b.id("a")))); }},
      {"typeof (a + b);",
       [](Builder& b) { return b.unary(Op::Typeof, b.bin(Op::Plus, b.id("a"), b.id("b"))); }},
      {"(a + b)++;",
       [](Builder& b) { return b.update(Op::Increment, false, b.bin(Op::Plus, b.id("a"), b.id("b"))); }},
      {"(1).toString();", [](Builder& b) { return b.call(b.member(b.num("1"), "toString")); }},
      {"1.5.toFixed();", [](Builder& b) { return b.call(b.member(b.num("1.5"), "toFixed")); }},
      {"(a, b);",
       [](Builder& b) {
         // An explicit parenthesis node yields exactly one pair, though a bare sequence at this
         // place would get none.
         return b.paren(b.seq({b.id("a"), b.id("b")}));
       }},
      {"(a + b) * c;",
       [](Builder& b) { return b.bin(Op::Mul, b.paren(b.bin(Op::Plus, b.id("a"), b.id("b"))), b.id("c")); }},
      {"/* @__PURE__ */ f(x);", [](Builder& b) { return b.call(b.id("f"), {b.id("x")}, NodeFlags::Pure); }},
      {"a || (() => b);", [](Builder& b) { return b.bin(Op::Or, b.id("a"), b.arrow({}, b.id("b"))); }},
      {"x = () => b;", [](Builder& b) { return b.bin(Op::Assign, b.id("x"), b.arrow({}, b.id("b"))); }},
      {"(a || b)();", [](Builder& b) { return b.call(b.bin(Op::Or, b.id("a"), b.id("b"))); }},
      // A `<` comparison before a `>` would read as type arguments in TypeScript.
      {"(a < b) > c;",
       [](Builder& b) { return b.bin(Op::Gt, b.bin(Op::Lt, b.id("a"), b.id("b")), b.id("c")); }},
      {"a < (b >> c);",
       [](Builder& b) { return b.bin(Op::Lt, b.id("a"), b.bin(Op::Shr, b.id("b"), b.id("c"))); }},
      {"(a < b) | c >> d;",
       [](Builder& b) {
         // Precedence alone asks for no parentheses here, as `<` binds tighter than `|`. They are
         // printed because `a < b | c >` could be read as a type argument list holding a union; `a
         // < b && c` below has no `>` and stays bare.
         return b.bin(Op::BitOr, b.bin(Op::Lt, b.id("a"), b.id("b")), b.bin(Op::Shr, b.id("c"), b.id("d")));
       }},
      {"a < b && c;",
       [](Builder& b) { return b.bin(Op::And, b.bin(Op::Lt, b.id("a"), b.id("b")), b.id("c")); }},
      {"(a < b), c > d;",
       [](Builder& b) {
         // The same reading across a comma: `a < b, c >` looks like a list of two type arguments.
         return b.seq({b.bin(Op::Lt, b.id("a"), b.id("b")), b.bin(Op::Gt, b.id("c"), b.id("d"))});
       }},
  };
  for (const Row& row : rows) {
    Builder b;
    EXPECT_EQ(printExpression(b, row.build(b)), row.expected);
  }
}

// What gets wrapped differs by case: just the identifier for `let`, the whole expression for a
// string, the whole assignment for a pattern.
TEST(PrinterParens, StatementStarts) {
  Builder b;
  // `let [` would start a declaration.
  EXPECT_EQ(printExpression(b, b.bin(Op::Assign, b.index(b.id("let"), b.num("0")), b.num("1"))),
            "(let)[0] = 1;");
  // A string statement would become a directive.
  EXPECT_EQ(printExpression(b, b.str("use strict")), "(\"use strict\");");
  // Destructuring assignment at statement start.
  auto* pattern = b.node<NodeKind::ObjectPattern>();
  auto* p = b.node<NodeKind::Property>();
  p->key = b.id("a");
  p->value = b.id("a");
  p->shorthand = true;
  p->kind = "init";
  pattern->properties = b.list({p});
  // A leading brace would open a block. The parentheses go round the whole assignment, because `({
  // a }) = x` is not a valid assignment target.
  EXPECT_EQ(printExpression(b, b.bin(Op::Assign, pattern, b.id("x"))), "({ a } = x);");
}

// A bare `in` within the initialiser would be read as the head of a for-in loop.
TEST(PrinterParens, ForInitialiserKeepsInInsideParens) {
  Builder b;
  // Test and update stay unset and print as nothing between the semicolons. The same loop is
  // printed three times, each time with a new initialiser.
  auto* loop = b.node<NodeKind::ForStatement>();
  loop->init = b.let("var", b.id("x"), b.bin(Op::In, b.id("a"), b.id("b")));
  loop->body = b.block();
  EXPECT_EQ(printed(b.program({loop})), "for (var x = (a in b);;) {}");
  // The restriction reaches into an arrow's expression body, so the `in` there is wrapped as well.
  loop->init = b.bin(Op::Assign, b.id("x"), b.arrow({}, b.bin(Op::In, b.id("a"), b.id("b"))));
  EXPECT_EQ(printed(b.program({loop})), "for (x = () => (a in b);;) {}");
  // Inside brackets `in` is harmless.
  loop->init = b.let("var", b.id("x"), b.call(b.id("f"), {b.bin(Op::In, b.id("a"), b.id("b"))}));
  EXPECT_EQ(printed(b.program({loop})), "for (var x = f(a in b);;) {}");
}

TEST(PrinterLiterals, StringsAreDoubleQuotedAndEscaped) {
  // Values are std::string with an explicit length where they contain a NUL, which a plain C
  // string would cut short. A NUL prints as `\0` at the end of the text but as `\x00` before the
  // digit 1, since `\01` would be an octal escape. The lone surrogate's bytes ED A0 BD carry the
  // bits D, 20 and 3D, which combine to D83D.
  struct Row {
    std::string value;
    const char* expected;
  } rows[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"it's", "\"it's\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"line\nbreak\r\ttab", "\"line\\nbreak\\r\\ttab\""},
      {std::string("nul\0", 4) + "1", "\"nul\\x001\""},
      {std::string("nul\0", 4), "\"nul\\0\""},
      {"\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\""},
      {"sep\xE2\x80\xA8para\xE2\x80\xA9", "\"sep\\u2028para\\u2029\""},
      {"lone \xED\xA0\xBD!", "\"lone \\uD83D!\""},
      // Malformed bytes (never from JavaScript) pass through unchanged.
      {"bad \xED\xAD\xED\xAD", "\"bad \xED\xAD\xED\xAD\""},
      {"\xF0\x9F\x98\x80 \xC3\xA9", "\"\xF0\x9F\x98\x80 \xC3\xA9\""},
  };
  for (const Row& row : rows) {
    Builder b;
    // A string standing alone as a statement is parenthesised so that it is no directive, hence
    // the wrapping around the expected literal.
    EXPECT_EQ(printExpression(b, b.str(row.value)), std::string("(") + row.expected + ");") << row.expected;
  }
}

TEST(PrinterLiterals, EscapesAtEveryPlaceOfLongStrings) {
  // Plain strings are checked sixteen bytes at a time: a byte to escape must be found at the
  // first and last place of a string and on either side of each sixteen-byte boundary.
  const std::pair<char, const char*> escapes[] = {{'"', "\\\""}, {'\n', "\\n"}, {'\x7f', "\\x7F"}};
  // Lengths up to 40 cover two full sixteen-byte blocks and a remainder of up to eight bytes.
  for (size_t n = 0; n <= 40; ++n) {
    for (size_t at : {size_t{0}, size_t{15}, size_t{16}, size_t{31}, size_t{32}, n - 1}) {
      // Skips places beyond the string. For length 0 this also catches `n - 1`, which wraps to the
      // largest size_t; for length 20 the places 0, 15, 16 and 19 remain.
      if (at >= n) continue;
      for (auto [c, escaped] : escapes) {
        std::string value(n, 'a');
        value[at] = c;
        // For length 17 and place 16 this is sixteen letters, the escape, and nothing after it.
        std::string expected = "(\"" + std::string(at, 'a') + escaped + std::string(n - at - 1, 'a') + "\");";
        Builder b;
        EXPECT_EQ(printExpression(b, b.str(value)), expected) << "length " << n << ", escape at " << at;
      }
    }
    Builder b;
    // With nothing to escape, the text must come out unchanged at every length, the empty string
    // included.
    EXPECT_EQ(printExpression(b, b.str(std::string(n, 'a'))), "(\"" + std::string(n, 'a') + "\");") << n;
  }
}

TEST(PrinterLiterals, GeneratedNumbersAndTemplates) {
  Builder b;
  // Sets the numeric value and no raw text, so the printer has to format the number itself.
  auto num = [&](double v) {
    auto* n = b.node<NodeKind::Literal>();
    n->literalKind = LiteralKind::Number;
    n->number = v;
    return n;
  };
  EXPECT_EQ(printExpression(b, b.call(b.id("f"), {num(42), num(0.5), num(1e21), num(-3)})),
            "f(42, 0.5, 1e21, -3);");
  // Without parentheses the minus would apply to the member access rather than to the 3.
  EXPECT_EQ(printExpression(b, b.member(num(-3), "x")), "(-3).x;");
  // Template text is printed from its raw form, escapes included.
  auto* tpl = b.node<NodeKind::TemplateLiteral>();
  auto* q0 = b.node<NodeKind::TemplateElement>();
  // The backticks and the `${` are already escaped in this raw text. Escaping them again would
  // turn each backslash into a pair and leave the backtick free to close the template.
  q0->raw = "<div a=\\`x\\`>\\${";
  auto* q1 = b.node<NodeKind::TemplateElement>();
  q1->raw = "\\\\</div>";
  q1->tail = true;
  // There is one more text piece than there are expressions; they print alternately as q0, `v`,
  // q1.
  tpl->quasis = b.list({q0, q1});
  tpl->expressions = b.list({b.id("v")});
  EXPECT_EQ(printExpression(b, tpl), "`<div a=\\`x\\`>\\${${v}\\\\</div>`;");
}

TEST(PrinterStatements, BuiltBlocksUseTabs) {
  Builder b;
  auto* body = b.block({b.let("var", b.id("_el$"), b.call(b.id("_tmpl$"))), b.ret(b.id("_el$"))});
  auto* iife = b.call(b.arrow({}, body));
  auto* program = b.program({b.let("const", b.id("el"), iife)});
  EXPECT_EQ(printed(program), "const el = (() => {\n\tvar _el$ = _tmpl$();\n\treturn _el$;\n})();");
  // A non-empty object takes one line per property, while the empty function body stays on the
  // same line. The key `b-c` is no identifier and keeps its quotes.
  auto* obj = b.object({b.prop(b.id("a"), b.num("1")), b.prop(b.str("b-c"), b.fn())});
  EXPECT_EQ(printExpression(b, b.call(b.id("f"), {obj})), "f({\n\ta: 1,\n\t\"b-c\": function () {}\n});");
}

TEST(PrinterStatements, DanglingElseGetsBraces) {
  Builder b;
  auto* inner = b.node<NodeKind::IfStatement>();
  inner->test = b.id("b");
  inner->consequent = b.stmt(b.call(b.id("x")));
  auto* outer = b.node<NodeKind::IfStatement>();
  outer->test = b.id("a");
  // The inner `if` has no else of its own. Printed without braces, `else y()` would attach to it
  // instead of to the outer one.
  outer->consequent = inner;
  outer->alternate = b.stmt(b.call(b.id("y")));
  EXPECT_EQ(printed(b.program({outer})), "if (a) {\n\tif (b) x();\n} else y();");
}

TEST(PrinterStatements, LongLeftChainsPrintWithoutDepth) {
  Builder b;
  Node* e = b.id("a");
  const int terms = 300000;
  // Each step makes the tree so far the left operand, giving a depth of about 300000. A printer
  // that made a nested call for each left operand would need that many stack frames.
  for (int i = 1; i < terms; ++i) e = b.bin(i % 2 ? Op::Plus : Op::Minus, e, b.id("a"));
  // A right operand that needs its own parentheses inside the chain.
  e = b.bin(Op::Plus, e, b.bin(Op::Minus, b.id("x"), b.id("y")));
  std::string out = printExpression(b, e);
  // The first `a` is 1 character and each of the 299999 further terms adds 4, which makes 1199997;
  // ` + (x - y)` adds 10 and the semicolon 1, so 1200008 in all. Stopping here on a wrong size
  // also protects the substr calls below.
  ASSERT_EQ(out.size(), 4u * terms + 8) << out.substr(0, 100);
  EXPECT_EQ(out.substr(0, 12), "a + a - a + ");
  EXPECT_EQ(out.substr(out.size() - 12), "a + (x - y);");
}

TEST(PrinterStatements, EveryKindPrintsWithMissingChildren) {
  // Transformers may leave optional children empty: no kind may crash on null fields, wherever
  // it stands.
  for (uint16_t k = 0; k < static_cast<uint16_t>(NodeKind::Count_); ++k) {
    Builder b;
    auto kind = static_cast<NodeKind>(k);
    // The kind is known just at run time, so the node is allocated by its layout size and zeroed,
    // which leaves its child pointers null.
    auto* n = static_cast<Node*>(b.arena.allocate(kindLayoutSize(kind)));
    std::memset(static_cast<void*>(n), 0, kindLayoutSize(kind));
    n->type = kind;
    n->flags = NodeFlags::Generated;
    auto* cls = b.node<NodeKind::ClassDeclaration>();
    auto* body = b.node<NodeKind::ClassBody>();
    // The one node is hung in five places: class body, type annotation, array element, bare
    // program item and expression statement. That includes places where its kind would not
    // normally occur.
    body->body = b.list({n});
    cls->body = body;
    auto* typed = b.node<NodeKind::Identifier>();
    typed->name = "t";
    auto* annotation = b.node<NodeKind::TSTypeAnnotation>();
    annotation->typeAnnotation = n;
    typed = withTrailingNode(b.arena, typed, annotation);
    auto* pattern = b.let("let", typed, nullptr);
    auto* array = b.array({n});
    ArenaVector<Comment> none;
    // Just success is checked, as there is no meaningful text to expect from such nodes.
    auto out = print(b.program({n, b.stmt(n), cls, pattern, b.stmt(array)}), "", none, PrintOptions{});
    EXPECT_TRUE(out.ok()) << kindName(kind);
  }
}

TEST(PrinterStatements, DeepNestingFailsCleanly) {
  Builder b;
  Node* e = b.id("x");
  // Unlike the long left chain, nesting through unary operands is expected to hit the printer's
  // depth limit. At two million levels it must return an error instead of exhausting the stack.
  for (int i = 0; i < 2000000; ++i) e = b.unary(Op::Not, e);
  ArenaVector<Comment> none;
  auto out = print(b.program({b.stmt(e)}), "", none, PrintOptions{});
  // Stops the test if printing succeeded, since the next line reads the error.
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().reason, kNestedTooDeeply);
}

}  // namespace
}  // namespace jsx::syntax::testing
