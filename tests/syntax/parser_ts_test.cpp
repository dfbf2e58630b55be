// TypeScript: the ambiguous forms (generic arrows, assertions and JSX; arrows with return types
// in conditionals; type arguments in expressions), node shapes of the TS-ESTree kinds, the
// diagnostics of declaration files and TypeScript-only rules, and the depth guard on types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_test_support.h"
#include "syntax/ast/estree.h"
#include "syntax/base/stack_guard.h"

namespace jsx::syntax {
namespace {

// Checks how TypeScript sources are read, mostly by flattening the first statement's tree into a
// string of node kinds with `kinds` and comparing it with a table. Other tables compare the first
// diagnostic through `firstError`, with an empty string standing for a valid source. The last
// tests feed generated input, deep, long or left open, to show that depth and repeated trial
// parses stay bounded. `tsSource` supplies the settings for all of them and leaves the goal
// unambiguous, so the parser settles script or module from the text.
SourceType tsSource(bool jsx, Language language = Language::TypeScript) {
  SourceType t;
  t.language = language;
  t.goal = ModuleGoal::Unambiguous;
  t.jsx = jsx;
  return t;
}

// Node kinds of the first statement in pre-order, space separated, without the
// ParenthesizedExpression nodes our tree keeps (TS-ESTree has none).
std::string kinds(std::string_view source, bool jsx) {
  Arena arena;
  ParseResult r = parse(arena, source, tsSource(jsx));
  // A parse error is returned as text, so an unexpected diagnostic shows up directly in the failed
  // comparison with the expected kinds.
  if (!r.diagnostics.empty()) return "error: " + std::string(r.diagnostics[0].message);
  if (r.program->body.empty()) return "";
  std::string json;
  EstreeOptions options;
  options.spans = false;
  // Only the first statement is written, so a row whose source splits into several statements is
  // judged by the first one alone.
  writeEstree(json, r.program->body[0], options);
  std::string out;
  // The kinds are collected by scanning the JSON text, where a node's own type is written before
  // its children, which gives the pre-order. A source string cannot produce a false match, because
  // JSON escapes the quotes inside it.
  for (size_t at = json.find("\"type\":\""); at != std::string::npos; at = json.find("\"type\":\"", at)) {
    // Eight is the length of the searched text `"type":"`, so `at` now points at the first letter
    // of the kind. It also lets the next search start past this match, including after the
    // `continue` below.
    at += 8;
    size_t end = json.find('"', at);
    std::string kind = json.substr(at, end - at);
    if (kind == "ParenthesizedExpression") continue;
    // The blank goes before every kind but the first, so the result has none at either end and can
    // be compared exactly.
    if (!out.empty()) out += ' ';
    out += kind;
  }
  return out;
}

// `kinds` is a flat list and does not show nesting: it fixes the order and number of nodes, not
// which node is whose child. `tsx` turns JSX on, which changes how a leading `<` is read.
struct Row {
  const char* source;
  bool tsx;
  const char* kinds;
};

TEST(ParserTs, AmbiguousFormsDecideAsTypeScriptDoes) {
  // The pre-order shows how operators group. In `a + b as T` the `TSAsExpression` comes before the
  // `BinaryExpression`, so the sum is taken first, while in `a == b as T` it comes after, so only
  // `b` is converted. In a conditional the colons decide: `a ? (b) : c => d` has only one, which
  // must separate the branches, while the second colon in `a ? (b): c => d : e` leaves the first
  // free to start a return type.
  const Row rows[] = {
      // `<` in .tsx: a generic arrow when a comma, `extends` or `=` follows the name, else JSX.
      {"<T,>(x: T) => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "Identifier "
       "TSTypeAnnotation TSTypeReference Identifier Identifier"},
      {"<T extends U>() => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "TSTypeReference Identifier Identifier"},
      {"<const T,>() => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "Identifier"},
      {"<T = U>() => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "TSTypeReference Identifier Identifier"},
      {"<T /* c */ ,>() => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "Identifier"},
      {"<T>x</T>;", true,
       "ExpressionStatement JSXElement JSXOpeningElement JSXIdentifier JSXText JSXClosingElement "
       "JSXIdentifier"},
      {"<T extends>x</T>;", true,
       "ExpressionStatement JSXElement JSXOpeningElement JSXIdentifier JSXAttribute JSXIdentifier JSXText "
       "JSXClosingElement JSXIdentifier"},
      // `<` in .ts: a generic arrow when one parses, else a type assertion.
      {"<T>x;", false, "ExpressionStatement TSTypeAssertion TSTypeReference Identifier Identifier"},
      {"<T>(x) => x;", false,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "Identifier "
       "Identifier"},
      {"<T>(x);", false, "ExpressionStatement TSTypeAssertion TSTypeReference Identifier Identifier"},
      {"<T>x + y;", false,
       "ExpressionStatement BinaryExpression TSTypeAssertion TSTypeReference Identifier Identifier "
       "Identifier"},
      // Arrows with return types in conditional expressions.
      {"a ? (b): c => d : e;", true,
       "ExpressionStatement ConditionalExpression Identifier ArrowFunctionExpression Identifier "
       "TSTypeAnnotation "
       "TSTypeReference Identifier Identifier Identifier"},
      {"a ? (b) : c => d;", true,
       "ExpressionStatement ConditionalExpression Identifier Identifier ArrowFunctionExpression Identifier "
       "Identifier"},
      {"a ? b ? x : (c) : d => e;", true,
       "ExpressionStatement ConditionalExpression Identifier ConditionalExpression Identifier Identifier "
       "Identifier "
       "ArrowFunctionExpression Identifier Identifier"},
      {"a ? (x): string => x : y;", true,
       "ExpressionStatement ConditionalExpression Identifier ArrowFunctionExpression Identifier "
       "TSTypeAnnotation "
       "TSStringKeyword Identifier Identifier"},
      {"(a?: T, ...b: U[]): V => a;", true,
       "ExpressionStatement ArrowFunctionExpression Identifier TSTypeAnnotation TSTypeReference Identifier "
       "RestElement "
       "Identifier TSTypeAnnotation TSArrayType TSTypeReference Identifier TSTypeAnnotation TSTypeReference "
       "Identifier "
       "Identifier"},
      {"async <T,>(x: T) => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeParameterDeclaration TSTypeParameter Identifier "
       "Identifier "
       "TSTypeAnnotation TSTypeReference Identifier Identifier"},
      {"(a, b);", true, "ExpressionStatement SequenceExpression Identifier Identifier"},
      // `(` read ahead from plain text, and from the lexer past a comment or an escape.
      {"(x = 1) => x;", true,
       "ExpressionStatement ArrowFunctionExpression AssignmentPattern Identifier Literal Identifier"},
      {"(x == 1);", true, "ExpressionStatement BinaryExpression Identifier Literal"},
      {"(x /* c */ : T) => x;", true,
       "ExpressionStatement ArrowFunctionExpression Identifier TSTypeAnnotation TSTypeReference Identifier "
       "Identifier"},
      {"(\\u0078: T) => x;", true,
       "ExpressionStatement ArrowFunctionExpression Identifier TSTypeAnnotation TSTypeReference Identifier "
       "Identifier"},
      {"() : T => x;", true,
       "ExpressionStatement ArrowFunctionExpression TSTypeAnnotation TSTypeReference Identifier Identifier"},
      // Type arguments in expressions stay only when what follows allows them.
      {"f<T>(x);", true,
       "ExpressionStatement CallExpression Identifier TSTypeParameterInstantiation TSTypeReference "
       "Identifier Identifier"},
      {"a < b > c;", true,
       "ExpressionStatement BinaryExpression BinaryExpression Identifier Identifier Identifier"},
      {"f(x < y, x >= y);", true,
       "ExpressionStatement CallExpression Identifier BinaryExpression Identifier Identifier "
       "BinaryExpression "
       "Identifier Identifier"},
      {"f<T>;", true,
       "ExpressionStatement TSInstantiationExpression Identifier TSTypeParameterInstantiation "
       "TSTypeReference "
       "Identifier"},
      {"new A<B>;", true,
       "ExpressionStatement NewExpression Identifier TSTypeParameterInstantiation TSTypeReference "
       "Identifier"},
      {"f?.<T>(x);", true,
       "ExpressionStatement ChainExpression CallExpression Identifier TSTypeParameterInstantiation "
       "TSTypeReference "
       "Identifier Identifier"},
      {"f<Array<T>>(x);", true,
       "ExpressionStatement CallExpression Identifier TSTypeParameterInstantiation TSTypeReference "
       "Identifier "
       "TSTypeParameterInstantiation TSTypeReference Identifier Identifier"},
      {"tag<T>`x`;", true,
       "ExpressionStatement TaggedTemplateExpression Identifier TSTypeParameterInstantiation TSTypeReference "
       "Identifier TemplateLiteral TemplateElement"},
      {"<C<T> a={1} />;", true,
       "ExpressionStatement JSXElement JSXOpeningElement JSXIdentifier TSTypeParameterInstantiation "
       "TSTypeReference "
       "Identifier JSXAttribute JSXIdentifier JSXExpressionContainer Literal"},
      // `as` and `satisfies` bind like relational operators; `!` is postfix without a line break.
      {"a + b as T;", true,
       "ExpressionStatement TSAsExpression BinaryExpression Identifier Identifier TSTypeReference "
       "Identifier"},
      {"a == b as T;", true,
       "ExpressionStatement BinaryExpression Identifier TSAsExpression Identifier TSTypeReference "
       "Identifier"},
      {"x as const;", true, "ExpressionStatement TSAsExpression Identifier TSTypeReference Identifier"},
      {"x satisfies T;", true,
       "ExpressionStatement TSSatisfiesExpression Identifier TSTypeReference Identifier"},
      {"x!.y = 1;", true,
       "ExpressionStatement AssignmentExpression MemberExpression TSNonNullExpression Identifier Identifier "
       "Literal"},
      {"(x as any) = 1;", true,
       "ExpressionStatement AssignmentExpression TSAsExpression Identifier TSAnyKeyword Literal"},
  };
  // `tsx` goes straight into the `jsx` parameter, so `<T>x</T>` with true is an element and `<T>x`
  // with false is a type assertion.
  for (const Row& row : rows) EXPECT_EQ(kinds(row.source, row.tsx), row.kinds) << row.source;
}

TEST(ParserTs, TypeForms) {
  // A leading `|` still makes a union, even with one member, as `= | B` shows. A function type
  // takes the whole rest as its return type, so in `() => void | B` the union sits inside the
  // function. In `keyof typeof x[number]` the operator is outermost and the index applies to the
  // `typeof` query. A negative literal type holds a `UnaryExpression` around the number, just as
  // the value does.
  const Row rows[] = {
      {"type A = | B;", false, "TSTypeAliasDeclaration Identifier TSUnionType TSTypeReference Identifier"},
      {"type A = () => void | B;", false,
       "TSTypeAliasDeclaration Identifier TSFunctionType TSTypeAnnotation TSUnionType TSVoidKeyword "
       "TSTypeReference "
       "Identifier"},
      {"type A = abstract new () => T;", false,
       "TSTypeAliasDeclaration Identifier TSConstructorType TSTypeAnnotation TSTypeReference Identifier"},
      {"type A = T extends [infer U extends string] ? U : never;", false,
       "TSTypeAliasDeclaration Identifier TSConditionalType TSTypeReference Identifier TSTupleType "
       "TSInferType "
       "TSTypeParameter Identifier TSStringKeyword TSTypeReference Identifier TSNeverKeyword"},
      // `extends` after `infer U` starts the outer conditional type when `?` follows.
      {"type A = T extends (infer U extends string ? 1 : 0) ? U : never;", false,
       "TSTypeAliasDeclaration Identifier TSConditionalType TSTypeReference Identifier TSConditionalType "
       "TSInferType "
       "TSTypeParameter Identifier TSStringKeyword TSLiteralType Literal TSLiteralType Literal "
       "TSTypeReference "
       "Identifier TSNeverKeyword"},
      {"type A = { -readonly [K in T as `x${K}`]+?: V };", false,
       "TSTypeAliasDeclaration Identifier TSMappedType Identifier TSTypeReference Identifier "
       "TSTemplateLiteralType "
       "TemplateElement TemplateElement TSTypeReference Identifier TSTypeReference Identifier"},
      {"type A = [a?: T, ...b: U[], C?];", false,
       "TSTypeAliasDeclaration Identifier TSTupleType TSNamedTupleMember Identifier TSTypeReference "
       "Identifier "
       "TSRestType TSNamedTupleMember Identifier TSArrayType TSTypeReference Identifier TSOptionalType "
       "TSTypeReference "
       "Identifier"},
      {"type A = typeof import('x', { with: { 'resolution-mode': 'import' } }).Y<Z>;", false,
       "TSTypeAliasDeclaration Identifier TSTypeQuery TSImportType Literal ObjectExpression Property "
       "Identifier "
       "ObjectExpression Property Literal Literal Identifier TSTypeParameterInstantiation TSTypeReference "
       "Identifier"},
      {"type A = keyof typeof x[number];", false,
       "TSTypeAliasDeclaration Identifier TSTypeOperator TSIndexedAccessType TSTypeQuery Identifier "
       "TSNumberKeyword"},
      {"declare function f(x: unknown): asserts x is T;", false,
       "TSDeclareFunction Identifier Identifier TSTypeAnnotation TSUnknownKeyword TSTypeAnnotation "
       "TSTypePredicate "
       "Identifier TSTypeAnnotation TSTypeReference Identifier"},
      {"let x: unique symbol = -1 as -1;", false,
       "VariableDeclaration VariableDeclarator Identifier TSTypeAnnotation TSTypeOperator TSSymbolKeyword "
       "TSAsExpression UnaryExpression Literal TSLiteralType UnaryExpression Literal"},
  };
  for (const Row& row : rows) EXPECT_EQ(kinds(row.source, row.tsx), row.kinds) << row.source;
}

// Where one name may be a whole type, a predicate's parameter or `const` may start an enum, or
// `(` may open arrow parameters, the text after it decides; comments and look-alike names must
// not change the reading.
TEST(ParserTs, TextAheadDecidesTheReading) {
  const Row rows[] = {
      {"let a: string.X;", false,
       "VariableDeclaration VariableDeclarator Identifier TSTypeAnnotation TSTypeReference TSQualifiedName "
       "Identifier "
       "Identifier"},
      {"let a: string /* c */ .X;", false,
       "VariableDeclaration VariableDeclarator Identifier TSTypeAnnotation TSTypeReference TSQualifiedName "
       "Identifier "
       "Identifier"},
      {"let m: Map<string, Array<number>>, n: T[] | U;", false,
       "VariableDeclaration VariableDeclarator Identifier TSTypeAnnotation TSTypeReference Identifier "
       "TSTypeParameterInstantiation TSStringKeyword TSTypeReference Identifier TSTypeParameterInstantiation "
       "TSNumberKeyword VariableDeclarator Identifier TSTypeAnnotation TSUnionType TSArrayType "
       "TSTypeReference "
       "Identifier TSTypeReference Identifier"},
      {"type A<T> = T extends string ? T[] : never;", false,
       "TSTypeAliasDeclaration Identifier TSTypeParameterDeclaration TSTypeParameter Identifier "
       "TSConditionalType "
       "TSTypeReference Identifier TSStringKeyword TSArrayType TSTypeReference Identifier TSNeverKeyword"},
      {"function f(x): x /* c */ is string {}", false,
       "FunctionDeclaration Identifier Identifier TSTypeAnnotation TSTypePredicate Identifier "
       "TSTypeAnnotation "
       "TSStringKeyword BlockStatement"},
      {"function f(x): isX {}", false,
       "FunctionDeclaration Identifier Identifier TSTypeAnnotation TSTypeReference Identifier "
       "BlockStatement"},
      {"const /* c */ enum E {}", false, "TSEnumDeclaration Identifier TSEnumBody"},
      {"const enumValue = 1;", false, "VariableDeclaration VariableDeclarator Identifier Literal"},
      {"f((<div />), (-a));", true,
       "ExpressionStatement CallExpression Identifier JSXElement JSXOpeningElement JSXIdentifier "
       "UnaryExpression "
       "Identifier"},
      {"f((<T,>(a: T) => a));", true,
       "ExpressionStatement CallExpression Identifier ArrowFunctionExpression TSTypeParameterDeclaration "
       "TSTypeParameter Identifier Identifier TSTypeAnnotation TSTypeReference Identifier Identifier"},
  };
  for (const Row& row : rows) EXPECT_EQ(kinds(row.source, row.tsx), row.kinds) << row.source;
}

TEST(ParserTs, DeclarationsAndMembers) {
  // A method without a body, such as the overload `m(): void;`, gets a
  // `TSEmptyBodyFunctionExpression` where the implementation has a `FunctionExpression`. A
  // decorator on a parameter is listed after that parameter's own `Identifier`, although the
  // source has it in front, because it is written as part of that node. For `type\nA = 1;` only
  // `type` appears: the line break ends that statement, and `A = 1` is a second one that `kinds`
  // does not write.
  const Row rows[] = {
      {"namespace A.B { export const x = 1; }", false,
       "TSModuleDeclaration TSQualifiedName Identifier Identifier TSModuleBlock ExportNamedDeclaration "
       "VariableDeclaration VariableDeclarator Identifier Literal"},
      {"declare global { interface W {} }", false,
       "TSModuleDeclaration Identifier TSModuleBlock TSInterfaceDeclaration Identifier TSInterfaceBody"},
      {"declare module 'm';", false, "TSModuleDeclaration Literal"},
      {"const enum E { A = 1, 'b' }", false,
       "TSEnumDeclaration Identifier TSEnumBody TSEnumMember Identifier Literal TSEnumMember Literal"},
      {"import x = require('y');", false,
       "TSImportEqualsDeclaration Identifier TSExternalModuleReference Literal"},
      {"import { type A, type as as } from 'm';", false,
       "ImportDeclaration ImportSpecifier Identifier Identifier ImportSpecifier Identifier Identifier "
       "Literal"},
      {"export import A = B.C;", false,
       "ExportNamedDeclaration TSImportEqualsDeclaration Identifier TSQualifiedName Identifier Identifier"},
      {"class C { m(): void; m() {} }", false,
       "ClassDeclaration Identifier ClassBody MethodDefinition Identifier TSEmptyBodyFunctionExpression "
       "TSTypeAnnotation TSVoidKeyword MethodDefinition Identifier FunctionExpression BlockStatement"},
      {"abstract class C extends D { abstract x?: T; constructor(private readonly y = 1) { super(); } }",
       false,
       "ClassDeclaration Identifier Identifier ClassBody TSAbstractPropertyDefinition Identifier "
       "TSTypeAnnotation TSTypeReference "
       "Identifier MethodDefinition Identifier FunctionExpression TSParameterProperty AssignmentPattern "
       "Identifier "
       "Literal BlockStatement ExpressionStatement CallExpression Super"},
      {"class C { static [k: string]: any; declare accessor a!: T; }", false,
       "ClassDeclaration Identifier ClassBody TSIndexSignature Identifier TSTypeAnnotation TSStringKeyword "
       "TSTypeAnnotation TSAnyKeyword AccessorProperty Identifier TSTypeAnnotation TSTypeReference "
       "Identifier"},
      {"function f(this: Window, @d x?: number): void;", false,
       "TSDeclareFunction Identifier Identifier TSTypeAnnotation TSTypeReference Identifier Identifier "
       "Decorator "
       "Identifier TSTypeAnnotation TSNumberKeyword TSTypeAnnotation TSVoidKeyword"},
      // Contextual keywords stay names where the declaration reading does not apply.
      {"type\nA = 1;", false, "ExpressionStatement Identifier"},
      {"declare(x);", false, "ExpressionStatement CallExpression Identifier Identifier"},
      {"let abstract = 1, as = 2, type = 3;", false,
       "VariableDeclaration VariableDeclarator Identifier Literal VariableDeclarator Identifier Literal "
       "VariableDeclarator Identifier Literal"},
  };
  for (const Row& row : rows) EXPECT_EQ(kinds(row.source, row.tsx), row.kinds) << row.source;
}

TEST(ParserTs, ModuleDetectionFollowsTypeScript) {
  // `sourceType` is the goal the parser settled on, as recorded on the program, not one passed in.
  struct Goal {
    const char* source;
    const char* sourceType;
  };
  // An `export {}` or an `import` of `require(...)` makes the file a module. An alias such as
  // `import x = A.B`, an `export as namespace`, a top-level `await` and an export inside a
  // namespace do not, so looking for the words `import` and `export` would not be enough to
  // decide.
  const Goal rows[] = {
      {"export {};", "module"},      {"import x = require('y');", "module"},
      {"import x = A.B;", "script"}, {"export as namespace N;", "script"},
      {"await x;", "script"},        {"namespace N { export const x = 1; }", "script"},
  };
  for (const Goal& g : rows) {
    Arena arena;
    ParseResult r = parse(arena, g.source, tsSource(false));
    // The message is streamed only when the assertion fails, so `diagnostics[0]` is not touched
    // for an empty list.
    ASSERT_TRUE(r.diagnostics.empty()) << g.source << ": " << r.diagnostics[0].message;
    EXPECT_EQ(r.program->sourceType, g.sourceType) << g.source;
  }
}

// A CommonJS TypeScript file (.cts) takes module syntax, which TypeScript turns into `require`,
// and keeps the top-level `return` of CommonJS.
TEST(ParserTs, CommonJsFilesAcceptModuleSyntaxAndTopLevelReturn) {
  struct Case {
    Language language;
    const char* source;
  };
  const Case cases[] = {
      {Language::TypeScript, "import x = require('y'); export = x;"},
      {Language::TypeScript, "import { a } from 'b'; export const c = a;"},
      {Language::TypeScript, "return 1;"},
      {Language::TypeScriptDeclaration, "export declare function f(a: string): void;"},
      {Language::TypeScriptDeclaration, "import x = require('y'); export = x;"},
  };
  for (const Case& c : cases) {
    SourceType t = tsSource(false, c.language);
    // Replaces the unambiguous goal that `tsSource` sets. `t` is built anew for each case, so the
    // change does not carry over.
    t.goal = ModuleGoal::CommonJS;
    Arena arena;
    ParseResult r = parse(arena, c.source, t);
    EXPECT_TRUE(r.diagnostics.empty())
        << c.source << ": " << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
  }
}

TEST(ParserTs, Diagnostics) {
  // `language` matters because a declaration file is ambient throughout, whereas an ordinary file
  // becomes ambient only under `declare`.
  struct Err {
    const char* source;
    Language language;
    const char* message;  // "" when the source is valid
  };
  const Language ts = Language::TypeScript, dts = Language::TypeScriptDeclaration;
  // The same rule is reached in two ways: `export function f() {}` fails in a declaration file,
  // and `declare class C { m() {} }` fails in an ordinary one with the same message. Outside an
  // ambient context a function body is of course allowed, so the language column cannot be swapped
  // without changing the expected text.
  const Err rows[] = {
      {"declare const x: number; export function f(): void; interface I {}", dts, ""},
      {"x = 1;", dts, "Statements are not allowed in ambient contexts"},
      {"export function f() {}", dts, "An implementation cannot be declared in ambient contexts"},
      {"declare class C { m() {} }", ts, "An implementation cannot be declared in ambient contexts"},
      {"declare let x = 1;", ts, "Initializers are not allowed in ambient contexts"},
      {"function f(private x) {}", ts,
       "A parameter property is only allowed in a constructor implementation"},
      {"class C { constructor(private ...x) {} }", ts,
       "A parameter property cannot be declared using a rest parameter"},
      {"let x!: number = 1;", ts,
       "Declarations with initializers cannot also have definite assignment assertions"},
      {"class C { abstract m(): void; }", ts, "Abstract members can only appear within an abstract class"},
      {"class C { public public x; }", ts, "Accessibility modifier already seen"},
      {"namespace N { export default 1; }", ts, "A default export is not allowed in a namespace"},
      {"type A = readonly string;", ts,
       "The `readonly` type modifier is only permitted on array and tuple types"},
      {"type A = [a?: T, b: U];", ts, "A required element cannot follow an optional element"},
      {"interface I { set x(v?: T); }", ts, "A `set` accessor cannot have an optional parameter"},
      {"enum E { [x] }", ts, "Computed property names are not allowed in enums"},
      {"let x: ;", ts, "Type expected but found `;`"},
      {"f<>();", ts, "Type argument list cannot be empty"},
      {"a()++;", ts, "Invalid assignment target"},
  };
  for (const Err& e : rows) {
    SourceType type = tsSource(false, e.language);
    // Only the first diagnostic is compared. A source that breaks two rules would depend on which
    // one the parser reports first, so rows are best kept to a single mistake.
    EXPECT_EQ(testing::firstError(e.source, type), e.message) << e.source;
  }
}

// Which declarations of one name in one scope merge, as the TypeScript compiler decides it.
TEST(ParserTs, DeclarationMerging) {
  struct Case {
    const char* source;
    const char* message;  // "" when the declarations merge
  };
  // Shared by the rows where an enum meets something it cannot merge with. The message is the same
  // whichever of the two comes first, as `enum A {} class A {}` and `class A {} enum A {}` show.
  const char* kEnumMerge = "Enum declarations can only merge with namespace or other enum declarations";
  // Types and values are separate meanings of a name, so `type A` and `const A` can stand
  // together, while a class has both and clashes with `type A`. A namespace takes up the value
  // side only if it holds values: with just a type in it `let A` is accepted, with `export const
  // x` it is not. The order can change the message: `let A` followed by such a namespace reports a
  // redeclared variable, and `namespace A.B` followed by `const A` a duplicate identifier. A
  // `@ts-expect-error` comment before the second declaration keeps the clash from being reported,
  // even across a blank line.
  const Case rows[] = {
      // Merges.
      {"interface A {} interface A {}", ""},
      {"class A {} interface A {}", ""},
      {"interface A {} class A {}", ""},
      {"function A() {} namespace A { export const x = 1; }", ""},
      {"class A {} namespace A { export const x = 1; }", ""},
      {"enum A { X } enum A { Y = 1 }", ""},
      {"const enum A { X } const enum A { Y = 1 }", ""},
      {"enum A { X } namespace A { export const y = 1; }", ""},
      {"type A = number; const A = 1;", ""},
      {"interface A {} declare var A: { new (): A };", ""},
      {"namespace A { export type T = 1; } let A = 1;", ""},  // a namespace of types only
      {"declare function f(): void; declare function f(x: number): void;", ""},
      {"declare function A(): void; declare namespace A { let x: number; }", ""},
      {"export enum A { X } export namespace A { export const y = 1; }", ""},
      {"type A = 1; { type A = 2; }", ""},  // a block is a scope of its own
      {"namespace N { type A = 1; } type A = 2;", ""},
      {"{ var a; } type a = 1; enum e {} namespace q { var e; }", ""},
      {"// @ts-expect-error\ntype A = 1;\n// @ts-expect-error: duplicate\n\ntype A = 2;", ""},
      // Clashes.
      {"type A = number; type A = string;", "Duplicate identifier `A`"},
      {"type A = number; interface A {}", "Duplicate identifier `A`"},
      {"class A {} type A = number;", "Duplicate identifier `A`"},
      {"export type A = 1; export type A = 2;", "Duplicate identifier `A`"},
      {"import type { C } from 'm'; import { C } from 'n';", "Duplicate identifier `C`"},
      {"declare class A {} declare class A {}", "Duplicate identifier `A`"},
      {"var f; function f() {}", "Duplicate identifier `f`"},
      {"enum A {} class A {}", kEnumMerge},
      {"class A {} enum A {}", kEnumMerge},
      {"enum A {} const enum A {}", kEnumMerge},
      {"enum A {} interface A {}", kEnumMerge},
      {"let A; enum A {}", kEnumMerge},
      {"function A() {} enum A {}", kEnumMerge},
      {"declare const enum A {} declare namespace A { let x: number; }", kEnumMerge},
      {"namespace N { var x; enum x {} }", kEnumMerge},
      {"declare let x: number; declare let x: string;", "Cannot redeclare block-scoped variable `x`"},
      {"let A = 1; namespace A { export const x = 1; }", "Cannot redeclare block-scoped variable `A`"},
      {"namespace A.B { export const x = 1; } const A = 1;", "Duplicate identifier `A`"},
  };
  for (const Case& c : rows) {
    // The sources are parsed without JSX and under the unambiguous goal, so rows containing
    // `import` or `export` need no setting of their own.
    EXPECT_EQ(testing::firstError(c.source, tsSource(false)), c.message) << c.source;
  }
}

// Rules of TypeScript's grammar outside the declaration kinds.
TEST(ParserTs, StatementRules) {
  struct Case {
    const char* source;
    const char* message;  // "" when the source is valid
  };
  // Applies to a bare `x as any` or `<T>x` on the left of an assignment, also inside a
  // destructuring pattern. The parenthesized forms `(x as any) = 1` and `(<T>x) += 1` are
  // accepted.
  const char* kAssign =
      "The left-hand side of an assignment expression must be a variable or a property access";
  // Concerns only signatures with a body. `declare function f([a]?: T): void;` is valid, and so is
  // an optional plain name in an implementation, as in `g(a?: T) {}`.
  const char* kOptionalPattern =
      "A binding pattern parameter cannot be optional in an implementation signature";
  // Where a line break falls decides whether `declare` starts a declaration. In `declare
  // interface\nI` the break comes right after `interface`, so `declare` is read as a plain name
  // and a `;` is expected before the next word. A break after the declared name, as in `declare
  // interface I\n{}`, changes nothing. `await` is refused directly in a namespace even though the
  // last part of the following row allows it at the top level of a module.
  const Case rows[] = {
      {"x as any = 1;", kAssign},
      {"<T>x = 1;", kAssign},
      {"({ a: b satisfies T = 1 } = c);", kAssign},
      {"(x as any) = 1; (<T>x) += 1;", ""},
      {"function f([]?, {}) {}", kOptionalPattern},
      {"([a]?) => a;", kOptionalPattern},
      {"declare function f([a]?: T): void; function g(a?: T) {}", ""},
      {"declare interface\nI\n{}", "Expected `;` but found `interface`"},
      {"declare type\nT = number", "Expected `;` but found `type`"},
      {"declare namespace\nN\n{}", "Expected `;` but found `namespace`"},
      {"declare module\n'm'\n{}", "Expected `;` but found `module`"},
      {"declare abstract\nclass A {}", "Expected `;` but found `abstract`"},
      {"declare interface I\n{}\ndeclare module 'm'\n{}", ""},
      {"namespace N { const x = await 1; }", "Cannot use `await` outside an async function"},
      {"namespace N { async function f() { await 1; } } await 1; export {};", ""},
      {"global { let x: number; }",
       "Augmentations for the global scope should have `declare` modifier unless they appear in already "
       "ambient context"},
      {"namespace N { declare global {} }",
       "Augmentations for the global scope can only be directly nested in external modules or ambient module "
       "declarations"},
      {"declare module 'm' { global { let x: number; } }", ""},
      {"class C {\n  static\n  static\n  static\n  a() {}\n}", ""},  // a static field named `static`
  };
  for (const Case& c : rows) {
    EXPECT_EQ(testing::firstError(c.source, tsSource(false)), c.message) << c.source;
  }
}

// The capacity is reserved in full first, so the appends do not reallocate even for megabytes of
// text. With `n` of 0 the result is an empty string.
std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ParserTs, DeepTypesParseOrFailCleanly) {
  const size_t n = 100000;
  // Each entry nests one kind of type or type list 100000 levels deep, so a recursive path that
  // missed the depth guard would overflow the stack and end the whole test program. The last entry
  // nests arrow functions with typed parameters, where the depth lies in the bodies. A new
  // recursive type form needs an entry here.
  const std::string inputs[] = {
      "let x: " + repeat("Array<", n) + "T" + repeat(">", n) + ";",
      "let x: " + repeat("(", n) + "T" + repeat(")", n) + ";",
      "let x: " + repeat("A | (", n) + "T" + repeat(")", n) + ";",
      "let x: " + repeat("{ a: ", n) + "T" + repeat(" }", n) + ";",
      "let x: " + repeat("[", n) + "T" + repeat("]", n) + ";",
      "let x: " + repeat("() => ", n) + "T;",
      "let x: " + repeat("keyof ", n) + "T;",
      "type X = " + repeat("T extends U ? ", n) + "A" + repeat(" : B", n) + ";",
      "f" + repeat("<Array", n) + repeat(">", n) + "();",
      repeat("(a: T) => ", n) + "a;",
  };
  for (const std::string& source : inputs) {
    Arena arena;
    ParseResult r = parse(arena, source, tsSource(true));
    // Parsing completely is as good an outcome as the depth diagnostic, so the test does not fix
    // the level at which the guard steps in.
    if (r.diagnostics.empty()) continue;
    // This assertion sits in the test body, so a failure ends the test and the remaining inputs
    // are not tried. The message prints 40 characters because each source is at least 200000 long.
    ASSERT_EQ(r.diagnostics.size(), 1u) << source.substr(0, 40);
    EXPECT_EQ(r.diagnostics[0].message, kNestedTooDeeply) << source.substr(0, 40);
  }
}

// Trial parses of arrow functions are remembered per position, so a long flat run of
// parenthesized expressions stays linear.
TEST(ParserTs, ParenthesizedRunsStayLinear) {
  // Each `(a, b)` looks like arrow parameters until no `=>` is found after it, so each of the
  // 200000 groups may start a trial. Elapsed time is not asserted: work that grows with the square
  // of the length would show as a run that hardly ends.
  std::string source = "x = " + repeat("(a, b) + ", 200000) + "(a);";
  Arena arena;
  ParseResult r = parse(arena, source, tsSource(true));
  EXPECT_TRUE(r.diagnostics.empty());
}

// A failed trial of type arguments is remembered too: `a < {[a < {[...` nests one trial in the
// computed key of the next, and rewinding each would parse everything inside it again.
TEST(ParserTs, NestedTypeArgumentTrialsAreNotRepeated) {
  // With two levels instead of 60 the source is `x = a < {[a < {[b]: 1}]: 1};`, a valid comparison
  // with an object whose computed key holds the next comparison. If each level parsed its contents
  // twice, the innermost would be read about 2^60 times, so the test would not finish. That is why
  // 60 levels are enough here.
  std::string source = "x = " + repeat("a < {[", 60) + "b" + repeat("]: 1}", 60) + ";";
  Arena arena;
  ParseResult r = parse(arena, source, tsSource(false));
  EXPECT_TRUE(r.diagnostics.empty());
  // A list that failed while read as a type fails as type arguments too: a long run of
  // comparisons is not re-read from each `<` to the end.
  for (std::string run : {"x = " + repeat("a < b, ", 100000) + "c;", "x = " + repeat("a < [b < [", 2000)}) {
    Arena arena2;
    // The result is dropped on purpose. The second run leaves its brackets open and cannot parse
    // without errors, so what counts is that both runs come to an end in reasonable time.
    parse(arena2, run, tsSource(false));
  }
}

// Trials left open inside trials (unclosed `(a = (` heads, `a < {[` without the closing
// brackets) are each re-read to the end when they fail; past a fixed nesting they fail as
// nested too deeply instead of costing quadratic time. An arrow whose head is settled lets its
// body nest trials afresh, so long curried chains still parse.
TEST(ParserTs, OpenTrialsNestBoundedly) {
  // None of these units closes what it opens, so every copy leaves one more trial pending inside
  // the one before. They cover plain and async arrow heads, type arguments, and mixtures of the
  // two, so that the nesting limit is shared and not escaped by alternating between kinds of
  // trial.
  for (const char* unit : {"(a = (", "async (a = async (", "a < {[", "(x = a < {[", "{[a < {["}) {
    // Both settings are run because JSX changes what a `<` may begin.
    for (bool jsx : {false, true}) {
      Arena arena;
      std::string source = repeat(unit, 20000);
      ParseResult r = parse(arena, source, tsSource(jsx));
      // The source ends with thousands of brackets still open, yet one diagnostic is expected:
      // once the limit is reached, the failure is reported alone, without a further error for each
      // open bracket.
      ASSERT_EQ(r.diagnostics.size(), 1u) << unit;
      EXPECT_EQ(r.diagnostics[0].message, kNestedTooDeeply) << unit;
    }
  }
  // These chains have 500 arrows, but each head is closed and followed by `=>` before the next
  // begins, so its trial is over by then. If the nesting count were carried on into the body, they
  // would run into the same limit as the open heads above. The third chain puts an arrow in the
  // default value, so one trial runs inside another within every head.
  for (std::string source :
       {"f = " + repeat("(a = 1) => ", 500) + "0;", "f = " + repeat("async (a = 1) => ", 500) + "0;",
        "f = " + repeat("(a = (b = 1) => b) => ", 500) + "0;"}) {
    Arena arena;
    ParseResult r = parse(arena, source, tsSource(false));
    EXPECT_TRUE(r.diagnostics.empty())
        << source.substr(0, 40) << ": " << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
  }
}

}  // namespace
}  // namespace jsx::syntax
