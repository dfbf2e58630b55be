// Early errors, regular expressions, literals, comments and goals: valid and invalid rows.
#include <gtest/gtest.h>

#include <cmath>

#include "parser_test_support.h"
#include "syntax/ast/ast.h"

namespace jsx::syntax {
namespace {

using testing::firstError;
using testing::jsSource;

// Parses short JavaScript sources and checks what is accepted, what is rejected and what the tree
// records. The early-error and regular-expression tables ask only whether a diagnostic appeared,
// while the duplicate-parameter table also fixes its message and offset. The later tests parse one
// source with several statements or comments and look at each by its index, so adding or moving
// one there shifts the indexes below it. A parse gets an `Arena` that stays alive while its tree
// is inspected.
struct Row {
  const char* source;
  ModuleGoal goal;
  bool valid;
};

constexpr ModuleGoal kModule = ModuleGoal::Module;
constexpr ModuleGoal kScript = ModuleGoal::Script;

// Many sources appear under both goals because the goal alone changes the answer: `with (a) {}` is
// valid as a script but not as a module, whose code is always strict. Strictness can also arrive
// after the text it affects. In `'\01'; 'use strict';` the octal escape comes before the directive
// and is still an error, and `function f(a, a)` becomes invalid once its body starts with `'use
// strict'`.
TEST(ParserEarlyErrors, ValidAndInvalidRows) {
  const Row rows[] = {
      // strict mode
      {"with (a) {}", kScript, true},
      {"with (a) {}", kModule, false},
      {"function f() { 'use strict'; with (a) {} }", kScript, false},
      {"var x = 010; '\\01';", kScript, true},
      {"'\\01'; 'use strict';", kScript, false},
      {"function f(a = 1) { 'use strict'; }", kScript, false},
      {"function eval() { 'use strict'; }", kScript, false},
      {"'use strict'; var let = 1;", kScript, false},
      {"'use strict'; delete x;", kScript, false},
      {"class A { m() { var static; } }", kScript, false},
      // assignment targets
      {"a + 1 = 2;", kScript, false},
      {"f() = 1;", kScript, true},
      {"f() = 1;", kModule, false},
      {"f() &&= 1;", kScript, false},
      {"[a, ...b,] = c;", kScript, false},
      {"({a: (b)} = c);", kScript, true},
      {"({a: (b = 1)} = c);", kScript, false},
      {"a?.b = 1;", kScript, false},
      {"({a = 1});", kScript, false},
      // an arrow among the properties must not hide an earlier property's pending error
      {"({a = 1, b: x => 1});", kScript, false},
      {"({a = 1, b: async x => 1});", kScript, false},
      {"({a = 1, b: x => 1} = c);", kScript, false},
      // await / yield
      {"function* g() { yield\n* 1; }", kScript, false},
      {"function* g() { var yield; }", kScript, false},
      {"async function f() { var await; }", kScript, false},
      {"var await;", kScript, true},
      {"var await;", kModule, false},
      {"async (a = await 1) => a;", kScript, false},
      {"function* g(a = yield) {}", kScript, false},
      {"class A { static { await; } }", kScript, false},
      {"for await (x of y);", kModule, true},
      {"function f() { for await (x of y); }", kScript, false},
      // duplicates
      {"({__proto__: 1, __proto__: 2});", kScript, false},
      {"({__proto__: a, __proto__: b} = x);", kScript, true},
      {"({__proto__: 1, __proto__: 2, x: a => 1});", kScript, false},
      {"({__proto__: 1, __proto__: 2, x: (a) => 1});", kScript, false},
      {"({__proto__: a, __proto__: b, x: c = () => 1} = x);", kScript, true},
      {"function f(a, a) {}", kScript, true},
      {"function f(a, a) { 'use strict'; }", kScript, false},
      {"(a, a) => 1;", kScript, false},
      {"let a; var a;", kScript, false},
      {"var a; var a; function a() {}", kScript, true},
      {"{ function a() {} function a() {} }", kScript, true},
      {"{ function a() {} function a() {} }", kModule, false},
      {"try {} catch (e) { var e; }", kScript, true},
      {"try {} catch (e) { let e; }", kScript, false},
      {"switch (x) { case 1: let a; case 2: let a; }", kScript, false},
      {"export default 1; export default 2;", kModule, false},
      // labels, new.target, super
      {"a: a: ;", kScript, false},
      {"a: { break a; }", kScript, true},
      {"a: { continue a; }", kScript, false},
      {"while (1) { function f() { break; } }", kScript, false},
      {"function f() { new.target; }", kScript, true},
      {"new.target;", kScript, false},
      {"class A { constructor() { super(); } }", kScript, false},
      {"class A extends B { constructor() { super(); } }", kScript, true},
      {"class A { m() { super.x; } }", kScript, true},
      {"function f() { super.x; }", kScript, false},
      // classes and private names
      {"class A { #a; m() { this.#a; } }", kScript, true},
      {"class A { m() { this.#a; } }", kScript, false},
      {"class A { #a; #a; }", kScript, false},
      {"class A { get #a() {} set #a(v) {} }", kScript, true},
      {"class A { #a; m() { delete this.#a; } }", kScript, false},
      {"class A { constructor() {} constructor() {} }", kScript, false},
      {"class A { #a; static m(o) { return #a in o; } }", kScript, true},
      // using declarations and module syntax
      {"{ using x = f(); }", kScript, true},
      {"using x = f();", kScript, false},
      {"using x = f();", kModule, true},
      {"for (using x of y);", kModule, true},
      {"async function f() { await using x = y; }", kScript, true},
      {"import a from 'm' with { type: 'json', type: 'json' };", kModule, false},
      {"import * as ns from 'm'; export { ns as 'string name' };", kModule, true},
      {"import source s from 'm';", kModule, true},
      {"import defer * as ns from 'm';", kModule, true},
      {"export { a as default }; var a;", kModule, true},
      // Annex B
      {"<!-- html comment\nx;\n--> also a comment", kScript, true},
      {"<!-- x\n", kModule, false},
      {"if (a) function f() {}", kScript, true},
      {"if (a) function f() {}", kModule, false},
      {"#!/usr/bin/env node\nx;", kModule, true},
      {"\xEF\xBB\xBFx;", kScript, true},
      // decorators
      {"@a.b(c) class A { @d m() {} @(e[0]) static accessor x = 1; }", kModule, true},
      {"@a export class A {}", kModule, true},
      {"@a function f() {}", kModule, false},
  };
  for (const Row& row : rows) {
    std::string err = firstError(row.source, jsSource(row.goal));
    // Only the presence of an error is compared. The wording is free to change without touching
    // the table, but a row also passes when it is rejected for another reason, so the message is
    // worth reading when adding one.
    EXPECT_EQ(err.empty(), row.valid)
        << row.source << (row.goal == kModule ? " (module)" : " (script)") << ": " << err;
  }
}

// Parameters are declared in the function's own scope, where a repeated name is caught; the
// message and position must not depend on how the parameter list was read.
TEST(ParserEarlyErrors, DuplicateParameterNamesAndPositions) {
  // `start` is the offset of the repeated name, not of its first use. In `(a, b, a) => 1;` the
  // first `a` is at 1 and the second at 7, so 7 is expected. It goes unused when `message` is
  // null.
  struct Case {
    const char* source;
    Language language;
    const char* message;  // null: valid
    uint32_t start;
  };
  constexpr Language kJs = Language::JavaScript, kTs = Language::TypeScript;
  const Case cases[] = {
      {"(a, b, a) => 1;", kJs, "Duplicate parameter name `a`", 7},
      {"({a}, [b, a]) => {};", kJs, "Duplicate parameter name `a`", 10},
      {"x = { m(a, a) {} };", kJs, "Duplicate parameter name `a`", 11},
      {"function f(a, a) { 'use strict'; }", kJs, "Duplicate parameter name `a`", 14},
      {"(a, b) => { let b; };", kJs, "Identifier `b` has already been declared", 16},
      {"(a) => { var a; };", kJs, nullptr, 0},
      {"let a; (a, b) => (c) => a + b + c;", kJs, nullptr, 0},
      {"(a: number, a: string) => 1;", kTs, "Duplicate parameter name `a`", 12},
      {"class A { constructor(private a, a) {} }", kTs, "Duplicate parameter name `a`", 33},
  };
  for (const Case& c : cases) {
    // The type is rebuilt for each case because the next line overwrites its language.
    SourceType type = jsSource(ModuleGoal::Module);
    type.language = c.language;
    Arena arena;
    ParseResult r = parse(arena, c.source, type);
    if (!c.message) {
      // The streamed text is evaluated only when the expectation fails, which means the list is
      // not empty, so `[0]` is not reached on a valid parse.
      EXPECT_TRUE(r.diagnostics.empty()) << c.source << ": " << r.diagnostics[0].message;
      continue;
    }
    // Stops the test before the two lines below would index an empty list.
    ASSERT_FALSE(r.diagnostics.empty()) << c.source;
    EXPECT_EQ(r.diagnostics[0].message, c.message) << c.source;
    EXPECT_EQ(r.diagnostics[0].span.start, c.start) << c.source;
  }
}

TEST(ParserEarlyErrors, RegularExpressions) {
  struct RegExpRow {
    const char* literal;
    bool valid;
  };
  // Several patterns come with and without the `u` flag, because the lenient Annex B reading
  // applies only without `u` or `v`: `/]/` and `/\c/` are valid, and with `u` both are errors.
  // Group names may repeat across alternatives, as in `(?<n>a)|(?<n>b)`, but not within one.
  // Backslashes are doubled for C++, so `\\k` here is `\k` in the pattern.
  const RegExpRow rows[] = {
      {"/a{2,1}/", false},
      {"/a{2,1/", true},  // Annex B: a literal brace
      {"/a{2,1/u", false},
      {"/(?<n>a)\\k<n>/", true},
      {"/(?<n>a)|(?<n>b)/", true},
      {"/(?<n>a)(?<n>b)/", false},
      {"/\\k<n>/", true},  // no named groups: `\k` is an identity escape
      {"/(?<m>)\\k<n>/", false},
      {"/\\p{Script=Greek}/u", true},
      {"/\\p{Script=Klingon}/u", false},
      {"/\\p{L}\\P{Lu}\\p{ASCII_Hex_Digit}/u", true},
      {"/\\p{RGI_Emoji}/v", true},
      {"/\\P{RGI_Emoji}/v", false},
      {"/[\\p{L}--\\p{Lu}&&x]/v", false},
      {"/[[a-z]--[aeiou]]/v", true},
      {"/[\\q{abc|d}]/v", true},
      {"/[^\\q{abc}]/v", false},
      {"/(?i:a)(?-m:b)(?s-i:c)/", true},
      {"/(?ii:a)/", false},
      {"/[z-a]/", false},
      {"/[\\d-a]/", true},
      {"/[\\d-a]/u", false},
      {"/\\1(a)/", true},
      {"/\\2(a)/u", false},
      {"/(?=a)*/", true},
      {"/(?=a)*/u", false},
      {"/(?<=a)*/", false},
      {"/a/gimsuyd", true},
      {"/a/gg", false},
      {"/a/uv", false},
      {"/\\u{1F600}/u", true},
      {"/\\c/", true},
      {"/\\c/u", false},
      {"/]/", true},
      {"/]/u", false},
  };
  for (const RegExpRow& row : rows) {
    // After `x =` an expression has to start, so the slash opens a regular expression and cannot
    // be read as a division.
    std::string source = std::string("x = ") + row.literal + ";";
    std::string err = firstError(source, jsSource());
    EXPECT_EQ(err.empty(), row.valid) << row.literal << ": " << err;
  }
}

// The source holds ten statements, and the index passed to `lit` or `number` is the statement's
// position: 0 is the string, 1 to 3 are numbers, 4 to 6 BigInts, 7 is `1e400`, 8 the template and
// 9 the regular expression.
TEST(ParserLiterals, ValuesAndRawText) {
  Arena arena;
  ParseResult r = parse(
      arena,
      "'a\\u{1F600}\\x41\\\nb'; 0x1_0; 1e3; .5; 0b101n; 0x10n; 123n; 1e400; `x\\u{41}${y}\\r\n`; /a[/]/gu;",
      jsSource());
  // The lookups below index `body` directly, so the test stops here if the parse reported
  // anything.
  ASSERT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].message;
  auto lit = [&](uint32_t i) {
    return as<NodeKind::Literal>(as<NodeKind::ExpressionStatement>(r.program->body[i])->expression);
  };
  EXPECT_EQ(lit(0)->value,
            "a\xF0\x9F\x98\x80"
            "Ab");
  // Read by value: the number shares a packed slot and may sit at a four-byte boundary.
  auto number = [&](uint32_t i) -> double { return lit(i)->number; };
  // The separator in `0x1_0` is dropped, which leaves hexadecimal 10, or 16.
  EXPECT_EQ(number(1), 16);
  EXPECT_EQ(number(2), 1000);
  EXPECT_EQ(number(3), 0.5);
  // A BigInt keeps its value as decimal text without the `n`, whatever its base: `0b101n` is 4 +
  // 1, so "5", and `0x10n` is "16".
  EXPECT_EQ(lit(4)->value, "5");
  EXPECT_EQ(lit(5)->value, "16");
  EXPECT_EQ(lit(6)->value, "123");
  // `1e400` is beyond the largest double, about 1.8e308, so it becomes infinity and is not
  // reported as an error.
  EXPECT_TRUE(std::isinf(number(7)));
  auto* tpl =
      as<NodeKind::TemplateLiteral>(as<NodeKind::ExpressionStatement>(r.program->body[8])->expression);
  auto* first = as<NodeKind::TemplateElement>(tpl->quasis[0]);
  auto* last = as<NodeKind::TemplateElement>(tpl->quasis[1]);
  EXPECT_EQ(first->cooked, "xA");
  EXPECT_EQ(first->raw, "x\\u{41}");
  // The source has the escape `\r` followed by a real line feed. Cooking turns the escape into a
  // carriage return and leaves the line feed, whereas `raw` still holds the backslash and the
  // letter.
  EXPECT_EQ(last->cooked, "\r\n");
  EXPECT_EQ(last->raw, "\\r\n");
  EXPECT_TRUE(last->tail);
  // The pattern is stored without its slashes, and the `/` inside the brackets does not end it.
  // The flags are read separately through `regexFlags`.
  EXPECT_EQ(lit(9)->value, "a[/]");
  EXPECT_EQ(regexFlags(lit(9)), "gu");
  // A tagged template may hold an invalid escape; its cooked value is then absent.
  ParseResult tagged = parse(arena, "tag`\\unicode`; `\\unicode`;", jsSource());
  // Both templates hold the same bad escape, but only the untagged one is reported. The tree is
  // still there after the diagnostic, so the tagged one can be examined below.
  ASSERT_EQ(tagged.diagnostics.size(), 1u);
  EXPECT_EQ(tagged.diagnostics[0].message, "Invalid escape sequence in template");
  auto* tag = as<NodeKind::TaggedTemplateExpression>(
      as<NodeKind::ExpressionStatement>(tagged.program->body[0])->expression);
  EXPECT_FALSE(
      as<NodeKind::TemplateElement>(as<NodeKind::TemplateLiteral>(tag->quasi)->quasis[0])->cookedValid);
}

TEST(ParserComments, CollectedInSourceOrder) {
  Arena arena;
  ParseResult r =
      parse(arena, "#!node\n/* a */ x; // b\n<!-- c\n/* d\n */ --> e\n", jsSource(ModuleGoal::Script));
  ASSERT_TRUE(r.diagnostics.empty());
  // The hashbang and the HTML-like `<!--` and `-->` count as comments too. The source is parsed as
  // a script because modules do not allow the HTML-like forms. The `-->` is accepted because the
  // block comment before it contains a line break.
  ASSERT_EQ(r.comments.size(), 6u);
  const CommentKind kinds[] = {CommentKind::Hashbang, CommentKind::Block, CommentKind::Line,
                               CommentKind::HtmlOpen, CommentKind::Block, CommentKind::HtmlClose};
  // The texts leave out the delimiters but keep the blanks and line breaks inside. The array runs
  // parallel to `kinds`, so both need an entry for each comment.
  const char* texts[] = {"node", " a ", " b", " c", " d\n ", " e"};
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(r.comments[i].kind, kinds[i]) << i;
    EXPECT_EQ(r.comments[i].text, texts[i]) << i;
  }
  EXPECT_TRUE(r.comments[1].newlineBefore);
  EXPECT_FALSE(r.comments[2].newlineBefore);
}

TEST(ParserShapes, DirectivesParensChainsAndShorthands) {
  Arena arena;
  ParseResult r = parse(arena, "'use strict'; (a); a?.b.c(); ({x});", jsSource(ModuleGoal::Script));
  ASSERT_TRUE(r.diagnostics.empty());
  auto stmt = [&](uint32_t i) { return as<NodeKind::ExpressionStatement>(r.program->body[i]); };
  EXPECT_EQ(directiveText(stmt(0)), "use strict");
  EXPECT_EQ(stmt(1)->expression->type, NodeKind::ParenthesizedExpression);
  EXPECT_FALSE(isDirective(stmt(1)));
  {
    // A directive's text is its raw source between the quotes, even when empty.
    Arena a2;
    ParseResult d = parse(a2, "\"\"; 'use\\x20strict'; x;", jsSource(ModuleGoal::Script));
    ASSERT_TRUE(d.diagnostics.empty());
    auto at = [&](uint32_t i) { return as<NodeKind::ExpressionStatement>(d.program->body[i]); };
    EXPECT_TRUE(isDirective(at(0)));
    EXPECT_EQ(directiveText(at(0)), "");
    // The escape stays undecoded, so this directive's text differs from `use strict` although the
    // string's value would be the same.
    EXPECT_EQ(directiveText(at(1)), "use\\x20strict");
    EXPECT_FALSE(isDirective(at(2)));
  }
  // One `ChainExpression` wraps all of `a?.b.c()`, with the call outermost inside it, although
  // `?.` appears only at the first link.
  auto* chain = as<NodeKind::ChainExpression>(stmt(2)->expression);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->expression->type, NodeKind::CallExpression);
  auto* obj =
      as<NodeKind::ObjectExpression>(as<NodeKind::ParenthesizedExpression>(stmt(3)->expression)->expression);
  auto* prop = as<NodeKind::Property>(obj->properties[0]);
  EXPECT_TRUE(prop->shorthand);
  // `{x}` writes the name once but gets two separate nodes, so replacing the value leaves the key
  // alone. The comparison is between pointers.
  EXPECT_NE(prop->key, prop->value);
  EXPECT_EQ(prop->kind, "init");
}

}  // namespace
}  // namespace jsx::syntax
