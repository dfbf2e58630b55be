/*
 * Feeds small JavaScript sources to the parser and checks its verdict: accepted, rejected with a
 * given first error, or read under a given goal. The first two tests compare the text that
 * firstError returns; the last calls parse itself, because it needs the program's sourceType.
 */
#include <gtest/gtest.h>

#include "parser_test_support.h"
#include "syntax/ast/ast.h"

namespace jsx::syntax {
namespace {

using testing::firstError;
using testing::jsSource;

struct Case {
  const char* source;
  const char* error;  // "" when the source is valid
};

TEST(Parser, ValidModulesParse) {
  const char* sources[] = {
      "var a = 1 + 2 * 3;",
      "function f(x, ...y) { return x?.y ?? `t${a}u`; }",
      "class A extends B { #x = 1; static { } get y() { return this.#x } constructor() { super(); } }",
      "let {p, q: [r = 2]} = o;",
      "for (const k of xs) label: if (k) break label; else continue;",
      "/re[/]x/giu.test(s);",
      "async function* g() { for await (const x of y) yield* x; }",
      "const o = { a, b: 1, [c]: 2, get d() { return 1 }, set d(v) {}, async *e() {}, ...f };",
      "({ a = 1, b: [c] } = obj);",
      "import x, { y as z } from 'm'; export { z }; export default x;",
      "import json from './a.json' with { type: 'json' };",
      "a ||= b; c &&= d; e ?\?= f;",
      "label: for (;;) { continue label; }",
      "x = a => b => c;",
      "(async () => { await using r = z; })();",
  };
  for (const char* s : sources) EXPECT_EQ(firstError(s, jsSource()), "") << s;
}

TEST(Parser, ReportsFirstError) {
  // Not all of these are grammar errors: some depend on what was declared or exported earlier,
  // like the second `let x` or the export of an undeclared `x`.
  const Case cases[] = {
      {"a b", "Expected `;` but found `b`"},
      {"(a, b", "Expected `)` but found end of input"},
      {"f(a))", "Unexpected token `)`"},
      {"let x; let x;", "Identifier `x` has already been declared"},
      {"function f() { await x; }", "Cannot use `await` outside an async function"},
      {"a = <div/>;", "JSX syntax is not enabled for this file: use a .jsx or .tsx file name"},
      {"({a: 1} = b);", "Invalid assignment target"},
      {"break;", "Illegal `break` statement: not inside a loop or switch"},
      {"export { x };", "Export `x` is not defined"},
      {"export const a = 1; export { a };", "Duplicate export `a`"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstError(c.source, jsSource()), c.error) << c.source;
}

TEST(Parser, UnambiguousGoalPicksScriptWithoutModuleSyntax) {
  Arena arena;
  // `with`, `await` as a variable name and the octal 010 are all forbidden in modules, so this
  // parses cleanly only if the goal settles on script.
  ParseResult script = parse(arena, "with (a) {} var await = 010;", jsSource(ModuleGoal::Unambiguous));
  // ASSERT leaves the test on a failure, before the program is read.
  ASSERT_TRUE(script.diagnostics.empty());
  EXPECT_EQ(script.program->sourceType, "script");
  // `import.meta` is allowed only in modules, where a top-level `await x` is valid too.
  ParseResult module = parse(arena, "await x; import.meta;", jsSource(ModuleGoal::Unambiguous));
  ASSERT_TRUE(module.diagnostics.empty());
  EXPECT_EQ(module.program->sourceType, "module");
}

}  // namespace
}  // namespace jsx::syntax
