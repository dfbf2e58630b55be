// Parse, print, parse again: the printed module means the same tree, keeps every comment and
// prints to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "syntax/ast/estree.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

namespace jsx::syntax {
namespace {

// Module goal makes the parsed code strict, so sloppy-only names such as `let` and `yield` used as
// identifiers need the goal switched to Script by the caller.
SourceType jsx() {
  SourceType t;
  t.language = Language::JavaScript;
  t.goal = ModuleGoal::Module;
  t.jsx = true;
  return t;
}

// Sorting makes the comparison blind to order, so a comment that the printer moves past a token
// still matches. Duplicates stay in the list, so losing one of two equal comments shows up. Only
// the text is compared: neither position nor the kind of comment counts here.
std::vector<std::string> commentTexts(const ArenaVector<Comment>& comments) {
  std::vector<std::string> out;
  for (const Comment& c : comments) out.emplace_back(c.text);
  std::sort(out.begin(), out.end());
  return out;
}

/// Prints `source` and checks the round trip; returns the printed text.
std::string roundTrip(std::string_view source, SourceType type = jsx()) {
  // Each parse gets its own arena, and both stay in scope to the end because sameTree walks the
  // two trees side by side.
  Arena arena;
  ParseResult first = parse(arena, source, type);
  // ADD_FAILURE records the problem and carries on, so the return is what keeps a tree with parse
  // errors from reaching the printer.
  if (!first.diagnostics.empty()) {
    ADD_FAILURE() << "input does not parse: " << first.diagnostics[0].message << "\n" << source;
    return "";
  }
  auto printed = print(first.program, source, first.comments, PrintOptions{});
  if (!printed.ok()) {
    ADD_FAILURE() << printed.error().reason;
    return "";
  }
  Arena arena2;
  ParseResult second = parse(arena2, printed->code, type);
  // The text is still returned when it does not parse, so a caller that compares exact output
  // shows its own difference too.
  if (!second.diagnostics.empty()) {
    ADD_FAILURE() << "output does not parse: " << second.diagnostics[0].message << "\n" << printed->code;
    return printed->code;
  }
  std::string where;
  // `where` is passed to sameTree by address and streamed on failure, together with the printed
  // text.
  EXPECT_TRUE(sameTree(first.program, second.program, &where)) << where << "\n" << printed->code;
  EXPECT_EQ(commentTexts(first.comments), commentTexts(second.comments)) << printed->code;
  // The second tree was parsed from the printed text, so its positions refer to that text and not
  // to `source`. Printing it must reproduce the same bytes: a layout that shifts on every pass
  // would fail here even though both trees match.
  auto again = print(second.program, printed->code, second.comments, PrintOptions{});
  EXPECT_TRUE(again.ok());
  if (again.ok()) {
    EXPECT_EQ(again->code, printed->code) << "not idempotent";
  }
  return printed->code;
}

TEST(PrinterRoundTrip, ExactOutput) {
  // Each row pins one exact output. Besides tabs and line breaks, a few spellings are normalised:
  // `'it\'s'` becomes `"it's"`, `x =>` becomes `(x) =>`, `new Foo` gains `()`, and the last comma
  // of an object goes. Number, regex and template text stays as written, and so does the
  // single-quoted JSX attribute `'e'`. Literals with raw bytes are split before a letter like `b`,
  // because a C++ hex escape would take it as one more digit.
  struct Row {
    const char* input;
    const char* output;
  } rows[] = {
      {"let a = 'it\\'s', b = \"keep \\x41\";", "let a = \"it's\", b = \"keep \\x41\";"},
      {"x = '\\u2028\"';", "x = \"\\u2028\\\"\";"},
      {"x = \"a\xE2\x80\xA9"
       "b\";",
       "x = \"a\\u2029b\";"},
      {"x = 0x1F + 1_000 + .5 + 10n + /re[/]x/gu;", "x = 0x1F + 1_000 + .5 + 10n + /re[/]x/gu;"},
      {"x = `a${b}\\n${`c`}`;", "x = `a${b}\\n${`c`}`;"},
      {"'use strict';\nfoo();", "\"use strict\";\nfoo();"},
      {"x = (a, b);", "x = (a, b);"},
      {"((a));", "((a));"},
      {"if (a) b(); else if (c) { d(); } else e();", "if (a) b(); else if (c) {\n\td();\n} else e();"},
      {"for (const [k, v] of Object.entries(o)) { }", "for (const [k, v] of Object.entries(o)) {}"},
      {"for (let i = 0, n = a.length; i < n; i++) f(i);", "for (let i = 0, n = a.length; i < n; i++) f(i);"},
      {"for (x in y);", "for (x in y);"},
      {"label: while (1) { break label; continue; }", "label: while (1) {\n\tbreak label;\n\tcontinue;\n}"},
      {"switch (x) { case 1: a(); break; default: { b(); } }",
       "switch (x) {\n\tcase 1:\n\t\ta();\n\t\tbreak;\n\tdefault: {\n\t\tb();\n\t}\n}"},
      {"try { a(); } catch { } finally { c(); }", "try {\n\ta();\n} catch {} finally {\n\tc();\n}"},
      {"async function* g() { yield* x; await y; for await (const z of w); }",
       "async function* g() {\n\tyield* x;\n\tawait y;\n\tfor await (const z of w);\n}"},
      {"const f = async x => ({ x });", "const f = async (x) => ({ x });"},
      {"class A extends B { static #p = 1; get x() { return this.#p; } static { init(); } }",
       "class A extends B {\n\tstatic #p = 1;\n\tget x() {\n\t\treturn this.#p;\n\t}\n\tstatic "
       "{\n\t\tinit();\n\t}\n}"},
      {"const { a, b: [c = 1, ...d], ...e } = f;", "const { a, b: [c = 1, ...d], ...e } = f;"},
      {"a?.b?.(c)?.[d];", "a?.b?.(c)?.[d];"},
      {"new Foo;", "new Foo();"},
      {"import def, { a as b, c } from 'm'; export * as ns from \"n\"; const x = 1; export { x as default };",
       "import def, { a as b, c } from \"m\";\nexport * as ns from \"n\";\nconst x = 1;\nexport { x as "
       "default };"},
      {"export default function () {}", "export default function () {}"},
      {"x = /* @__PURE__ */ f();", "x = /* @__PURE__ */ f();"},
      {"const o = {\n  a: 1,\n  b() {},\n};", "const o = {\n\ta: 1,\n\tb() {}\n};"},
      {"const el = <div id=\"a\" {...p}>hi {x} <b/></div>;",
       "const el = <div id=\"a\" {...p}>hi {x} <b /></div>;"},
      {"const el = <><A.B c:d='e' f={<g/>}/></>;", "const el = <><A.B c:d='e' f={<g />} /></>;"},
      {"#!/usr/bin/env node\nrun();", "#!/usr/bin/env node\nrun();"},
      // Escaped names keep their spelling, which ends at the line separator after them.
      {"x\\u0061\xE2\x80\xA8"
       "b = 1;",
       "x\\u0061;\nb = 1;"},
  };
  // The type argument is left at its default, so every row is parsed as a JSX module. The input is
  // streamed to tell which row failed.
  for (const Row& row : rows) EXPECT_EQ(roundTrip(row.input), row.output) << row.input;
}

TEST(PrinterRoundTrip, BlockCommentKeepsItsLineHoweverFarTheNextToken) {
  // Whether a line break separates a block comment from what follows decides its line; the gap
  // is read the same way whatever its length, for every kind of line terminator.
  const std::string breaks[] = {"", "\n", "\r\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9"};
  for (const std::string& brk : breaks) {
    // Without a break the comment and `foo();` share a line. With one, the output has a single
    // `\n`, whichever terminator the input used; `\r\n` counts as one break, not two.
    std::string expected = roundTrip("x();\n/* c */ " + brk + "foo();");
    EXPECT_EQ(expected, brk.empty() ? "x();\n/* c */ foo();" : "x();\n/* c */\nfoo();");
    // The padding goes on both sides of the break, so a gap of 7 puts 14 blanks plus the break
    // between the comments, and 5000 puts 10000. The second comment holds a two-byte character
    // right after the gap, so byte and character counts differ there.
    for (size_t gap : {7, 20, 40, 200, 5000}) {
      std::string pad(gap, ' ');
      std::string input = "x();\n/* c */" + pad + brk + pad + "/* \xC3\xA9 */ foo();";
      EXPECT_EQ(roundTrip(input),
                brk.empty() ? "x();\n/* c */ /* \xC3\xA9 */ foo();" : "x();\n/* c */\n/* \xC3\xA9 */ foo();")
          << gap << " " << brk.size();
    }
  }
}

TEST(PrinterRoundTrip, CommentsStayInPlace) {
  const char* input =
      "/*! licence */\n"
      "// leading\n"
      "import a from 'a'; // trailing\n"
      "/**\n * Doc.\n */\n"
      "function f(/* none */) {\n"
      "  // inside\n"
      "  return (\n"
      "    // why\n"
      "    a\n"
      "  );\n"
      "}\n"
      "const o = {\n"
      "  // key\n"
      "  k: 1, // one\n"
      "  /* last */\n"
      "};\n"
      "call(a, /* b */ b);\n"
      "const el = <div>{/* note */}</div>;\n"
      "// end\n";
  // roundTrip compares comment texts without their order, so the exact comparison below is what
  // pins where each comment lands.
  std::string out = roundTrip(input);
  EXPECT_EQ(out,
            "/*! licence */\n"
            "// leading\n"
            "import a from \"a\"; // trailing\n"
            "/**\n * Doc.\n */\n"
            "function f() /* none */ {\n"
            "\t// inside\n"
            "\treturn (/* why*/ a);\n"
            "}\n"
            "const o = {\n"
            "\t// key\n"
            "\tk: 1 // one\n"
            "\t/* last */\n"
            "};\n"
            "call(a, /* b */ b);\n"
            "const el = <div>{/* note */}</div>;\n"
            "// end");
}

TEST(PrinterRoundTrip, HtmlCommentsAndFileEnd) {
  // HTML-like comments exist only in scripts; under the module goal `<!--` and `-->` are read as
  // operators.
  SourceType script = jsx();
  script.goal = ModuleGoal::Script;
  // HTML-like comments keep their form (they make the file a script); a last comment keeps its
  // trailing blanks.
  EXPECT_EQ(roundTrip("x = 1; <!-- open\n--> close\ny = 2;\n// end\t\n", script),
            "x = 1; <!-- open\n--> close\ny = 2;\n// end\t");
  // Inside a line `-->` starts a new one.
  EXPECT_EQ(roundTrip("f(a,\n  -->note\n);", script), "f(a\n-->note\n);");
  // `-->` opens a comment only at the start of a line, so the break after the minus must survive:
  // joined up, `- -->` would read as operators. The operand `y` needs its own line as well, since
  // the comment runs to the end of its line.
  EXPECT_EQ(roundTrip("x = -\n--> note\ny;", script), "x = -\n--> note\ny;");
}

TEST(PrinterRoundTrip, TrickyParentheses) {
  // Only the round trip is checked here, not the exact text. Without its parentheses `(let)[0]`
  // would begin a declaration, `(-a) ** b` would be a syntax error, `new (foo())()` would
  // construct `foo` itself, and `(a?.b).c` would join the optional chain and skip `.c` when `a` is
  // null.
  const char* inputs[] = {
      "(function () {})();",
      "(async () => {})();",
      "({}).toString();",
      "(class {}).name;",
      "let x = (a, b) => ({ a, b });",
      "(let)[0] = 1;",
      "for ((let).x in y);",
      "for ((async) of y);",
      "a ?? (b || c);",
      "(a && b) ?? c;",
      "(-a) ** b;",
      "(await x) ** 2;",
      "new (foo())();",
      "new (foo.bar().baz)();",
      "(a?.b).c;",
      "(a?.b)();",
      "!!a && (a.b = v);",
      "({ a } = b);",
      "x = function () {}();",
      "(1).toString(); 1.5.toFixed();",
      "a = b ? c : d ? e : f;",
      "(a ? b : c) ? d : e;",
      "typeof (() => {});",
      "(yield) => {};",
      "async function f() { (await x).y; }",
      "function* g() { yield (yield a); }",
  };
  for (const char* input : inputs) {
    SourceType t = jsx();
    // `yield` and `let` are reserved words in strict code, so the inputs that use them as names
    // are parsed as scripts. The others keep the module goal, which `(await x) ** 2` needs for its
    // top-level await.
    if (std::string_view(input).find("(yield) =>") != std::string_view::npos) t.goal = ModuleGoal::Script;
    if (std::string_view(input).find("(let)") != std::string_view::npos) t.goal = ModuleGoal::Script;
    roundTrip(input, t);
  }
}

TEST(PrinterRoundTrip, SourceMapIsValidJson) {
  // The accented letter takes two bytes in UTF-8 and one UTF-16 unit, the emoji four bytes and two
  // units, so byte offsets and JavaScript columns drift apart in this source.
  std::string source = "const \xC3\xA9 = 1;\nconst s = '\xF0\x9F\x98\x80';\nfoo(\xC3\xA9, s);\n";
  Arena arena;
  ParseResult parsed = parse(arena, source, jsx());
  // Assertions that stop the test are used because the lines below dereference `out`, which holds
  // a result only when printing succeeded.
  ASSERT_TRUE(parsed.diagnostics.empty());
  PrintOptions options;
  options.sourceMap = true;
  auto out = print(parsed.program, source, parsed.comments, options);
  ASSERT_TRUE(out.ok());
  // rfind with position 0 can match only at the very start, so this is a prefix check. The prefix
  // stops after the first source line: it shows the accented letter and the newline escaped for
  // JSON. The name `input.jsx` appears although the options set no name.
  EXPECT_EQ(out->map.rfind(
                "{\"version\":3,\"sources\":[\"input.jsx\"],\"sourcesContent\":[\"const \\u00e9 = 1;\\n", 0),
            0u)
      << out->map;
  // This shows that `names` is empty and that `mappings` follows it; the mappings themselves are
  // not decoded.
  EXPECT_NE(out->map.find("\"names\":[],\"mappings\":\""), std::string::npos) << out->map;
}

}  // namespace
}  // namespace jsx::syntax
