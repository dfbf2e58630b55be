// TypeScript printed back: every type and declaration form, so untransformed TypeScript
// modules round-trip.
#include <gtest/gtest.h>

#include <string>

#include "syntax/ast/estree.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

namespace jsx::syntax {
namespace {

// JSX is off because `<any>value` is a type assertion only without it; with JSX on, the same text
// starts an element.
SourceType typescript() {
  SourceType t;
  t.language = Language::TypeScript;
  t.goal = ModuleGoal::Module;
  t.jsx = false;
  return t;
}

// All forms share one module, so a single parse error stops the whole test, and a difference in
// one declaration shows up as a mismatch of the full text.
TEST(PrinterTypeScript, DeclarationsAndTypes) {
  // Several bodies are written on one line, or indented with two spaces, so that matching the
  // expected text proves the printer lays them out itself.
  const std::string input =
      "let x: number | string = 1, y!: Array<string>;\n"
      "function f<T extends object = {}>(this: Window, a?: T, ...rest: readonly string[]): asserts a is T "
      "{}\n"
      "const g = <T,>(v: T): v is T => true;\n"
      "type A = (string | number)[] | keyof T | T[K] | (() => void) | (new () => X);\n"
      "type B<T> = T extends [infer H, ...infer R] ? H : never;\n"
      "type C = { readonly [K in keyof T as `get${K & string}`]?: () => T[K] };\n"
      "type D = { a: string; b?(x: number): void; [key: string]: unknown; new (): D; (): void };\n"
      "type E = typeof import(\"./m\").default<string>;\n"
      "type F = abstract new (...args: any) => object;\n"
      "type G = [a: string, b?: number, ...c: boolean[]];\n"
      "interface I<T> extends J<T>, K {\n"
      "  readonly p: T;\n"
      "  m<U>(u: U): T;\n"
      "}\n"
      "enum Color { Red = 1, Green, \"Blue\" = Red << 2 }\n"
      "declare const enum E2 { A }\n"
      "namespace N.M { export const x = 1; }\n"
      "declare module \"mod\" { export function f(): void; }\n"
      "declare global { interface Window { w: number } }\n"
      "abstract class Base<T> extends Root implements I<T> {\n"
      "  private readonly a: number = 1;\n"
      "  protected abstract m(): void;\n"
      "  declare b?: string;\n"
      "  static override accessor c = 2;\n"
      "  constructor(public x: number, private readonly y?: string) { super(); }\n"
      "  get v(): T { return this.t!; }\n"
      "}\n"
      "import type { T } from \"./t\";\n"
      "import x = require(\"x\");\n"
      "export import Y = N.M;\n"
      "export type { T };\n"
      "export = x;\n"
      "export as namespace Lib;\n"
      "let v = a as unknown as B satisfies C;\n"
      "let w = <any>value;\n"
      "let z = f<string>;\n"
      "function over(a: string): void;\n"
      "function over(a: any) {}\n"
      "@dec() class Dec { @prop() field = 1; method(@inject() p: string) {} }";
  // Class, interface, enum and namespace bodies open onto tabbed lines, while object types such as
  // `type D` stay on one. The window interface shows a separator being added: `w: number` comes
  // back as `w: number;`. Decorators on a class or a member move to their own line, but a
  // parameter's decorator stays beside it. The comma in `<T,>` is kept even with JSX off.
  const std::string expected =
      "let x: number | string = 1, y!: Array<string>;\n"
      "function f<T extends object = {}>(this: Window, a?: T, ...rest: readonly string[]): asserts a is T "
      "{}\n"
      "const g = <T,>(v: T): v is T => true;\n"
      "type A = (string | number)[] | keyof T | T[K] | (() => void) | (new () => X);\n"
      "type B<T> = T extends [infer H, ...infer R] ? H : never;\n"
      "type C = { readonly [K in keyof T as `get${K & string}`]?: () => T[K] };\n"
      "type D = { a: string; b?(x: number): void; [key: string]: unknown; new (): D; (): void };\n"
      "type E = typeof import(\"./m\").default<string>;\n"
      "type F = abstract new (...args: any) => object;\n"
      "type G = [a: string, b?: number, ...c: boolean[]];\n"
      "interface I<T> extends J<T>, K {\n"
      "\treadonly p: T;\n"
      "\tm<U>(u: U): T;\n"
      "}\n"
      "enum Color {\n"
      "\tRed = 1,\n"
      "\tGreen,\n"
      "\t\"Blue\" = Red << 2\n"
      "}\n"
      "declare const enum E2 {\n"
      "\tA\n"
      "}\n"
      "namespace N.M {\n"
      "\texport const x = 1;\n"
      "}\n"
      "declare module \"mod\" {\n"
      "\texport function f(): void;\n"
      "}\n"
      "declare global {\n"
      "\tinterface Window {\n"
      "\t\tw: number;\n"
      "\t}\n"
      "}\n"
      "abstract class Base<T> extends Root implements I<T> {\n"
      "\tprivate readonly a: number = 1;\n"
      "\tprotected abstract m(): void;\n"
      "\tdeclare b?: string;\n"
      "\tstatic override accessor c = 2;\n"
      "\tconstructor(public x: number, private readonly y?: string) {\n"
      "\t\tsuper();\n"
      "\t}\n"
      "\tget v(): T {\n"
      "\t\treturn this.t!;\n"
      "\t}\n"
      "}\n"
      "import type { T } from \"./t\";\n"
      "import x = require(\"x\");\n"
      "export import Y = N.M;\n"
      "export type { T };\n"
      "export = x;\n"
      "export as namespace Lib;\n"
      "let v = a as unknown as B satisfies C;\n"
      "let w = <any>value;\n"
      "let z = f<string>;\n"
      "function over(a: string): void;\n"
      "function over(a: any) {}\n"
      "@dec()\n"
      "class Dec {\n"
      "\t@prop()\n"
      "\tfield = 1;\n"
      "\tmethod(@inject() p: string) {}\n"
      "}";
  Arena arena;
  ParseResult parsed = parse(arena, input, typescript());
  // The streamed message is evaluated only when the assertion fails, so diagnostics[0] is never
  // read from an empty list.
  ASSERT_TRUE(parsed.diagnostics.empty()) << parsed.diagnostics[0].message;
  auto printed = print(parsed.program, input, parsed.comments, PrintOptions{});
  ASSERT_TRUE(printed.ok());
  EXPECT_EQ(printed->code, expected);
  // The second parse guards against an expected text that is itself wrong: output that matches it
  // must still be TypeScript with the same tree. It uses its own arena, as both trees are needed
  // for the comparison.
  Arena arena2;
  ParseResult again = parse(arena2, printed->code, typescript());
  ASSERT_TRUE(again.diagnostics.empty()) << again.diagnostics[0].message;
  std::string where;
  EXPECT_TRUE(sameTree(parsed.program, again.program, &where)) << where;
}

TEST(PrinterTypeScript, TsxPrintsBackAsWritten) {
  // In the first input the comma in `<T,>` is what tells type parameters from a tag, so dropping
  // it would change how the text parses. In the second, `>>` closes two type argument lists at
  // once, and `<b />` has none, so arguments must not leak from one element to the next.
  const char* inputs[] = {
      // Arrow type parameters stay out of JSX.
      "const f = <T,>(x: T) => <div>{x as any}</div>;",
      // JSX type arguments, kept after the opening element's struct: with and without, nested.
      "const e = <Select<Map<K, V>> items={x}><Option<K> v={1} /><b /></Select>;",
  };
  // Starts from the plain TypeScript settings and changes JSX alone.
  SourceType tsx = typescript();
  tsx.jsx = true;
  for (const char* input : inputs) {
    Arena arena;
    ParseResult parsed = parse(arena, input, tsx);
    ASSERT_TRUE(parsed.diagnostics.empty()) << input << ": " << parsed.diagnostics[0].message;
    auto printed = print(parsed.program, input, parsed.comments, PrintOptions{});
    ASSERT_TRUE(printed.ok()) << input;
    // Output equal to the input needs no second parse, since it would only repeat the first.
    EXPECT_EQ(printed->code, input);
  }
}

TEST(PrinterTypeScript, ComparisonsOverALineBreakStayComparisons) {
  // A line break before the second `<` stops `<B<c>>` from reading as type arguments; printed on
  // one line the comparison needs parentheses instead (and a `>>` operand after a `<` gets its
  // own, so that no `<` ... `>` pair can read as type arguments).
  struct Case {
    // `input` is what gets parsed and `printed` the exact text expected back on one line.
    const char* input;
    const char* printed;
  };
  // In the first row `>>` binds tighter than `<`, and `<` groups to the left, so the tree is `(r <
  // O) < (t >> as)`, and the parentheses spell out just that. The row with `a < 1` has no line
  // break and a number before the second `<`, yet gets the same treatment. The last row stays bare
  // because `<=` is a single token and cannot open type arguments.
  const Case cases[] = {
      {"r < O\n< t >> as;", "(r < O) < (t >> as);"},
      {"i < i\n< e >> (n);", "(i < i) < (e >> (n));"},
      {"x + a < b.C\n< d >> (e);", "(x + a < b.C) < (d >> (e));"},
      {"a < typeof b\n< c >> (d);", "(a < typeof b) < (c >> (d));"},
      {"a < 1 < c >> (d);", "(a < 1) < (c >> (d));"},
      // The same break after an `as` or `satisfies` type: `T<b` would open type arguments.
      {"1 as T\n< b;", "(1 as T) < b;"},
      {"f(1 satisfies T\n< b);", "f((1 satisfies T) < b);"},
      {"a as T <= b;", "a as T <= b;"},
  };
  for (const Case& c : cases) {
    // A fresh arena for each case frees its tree before the next one starts.
    Arena arena;
    ParseResult parsed = parse(arena, c.input, typescript());
    ASSERT_TRUE(parsed.diagnostics.empty()) << c.input << ": " << parsed.diagnostics[0].message;
    auto printed = print(parsed.program, c.input, parsed.comments, PrintOptions{});
    ASSERT_TRUE(printed.ok()) << c.input;
    EXPECT_EQ(printed->code, c.printed) << c.input;
    Arena arena2;
    ParseResult again = parse(arena2, printed->code, typescript());
    ASSERT_TRUE(again.diagnostics.empty()) << printed->code << ": " << again.diagnostics[0].message;
    std::string where;
    // The output has parentheses the input lacks, so this holds only while sameTree does not count
    // them as a difference. It catches the failure the exact text cannot explain: a comparison
    // that comes back as type arguments.
    EXPECT_TRUE(sameTree(parsed.program, again.program, &where)) << c.input << ": " << where;
  }
}

}  // namespace
}  // namespace jsx::syntax
