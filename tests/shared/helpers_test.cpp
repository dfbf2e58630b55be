/*
 * Checks the names, imports and syntax nodes that generated code is made of. The tests record uses
 * of helpers and built-ins in a HelperRegistry, turn that record into import statements, and place
 * these in a small hand-built program. The DOM form adds template declarations after the imports
 * and an event delegation call at the end. Uses have to be recorded before the imports are
 * emitted, because the header is built from what the registry holds at that moment. Trees are
 * compared as the text that sketch gives, and their nodes live in an Arena owned by the test.
 */
#include "shared/helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom/runtime_imports.h"
#include "shared/builders.h"
#include "sketch_test_support.h"

namespace jsx::shared {
namespace {

using syntax::Arena;
using syntax::Node;
namespace NodeFlags = syntax::NodeFlags;
using syntax::NodeKind;
using testing::sketch;

std::vector<std::string> names(std::span<const Helper> helpers) {
  std::vector<std::string> out;
  for (Helper h : helpers) out.emplace_back(helperName(h));
  return out;
}

// Comparing whole lists pins the order as well as the members, and that order decides how the
// imports are laid out. The modes do not share one order: mergeProps is tenth for Dom, last for
// Ssr and third for Universal.
TEST(HelperRegistry, ImportOrderOfEachMode) {
  EXPECT_EQ(names(helperImportOrder(HelperSet::Dom)), (std::vector<std::string>{"template",
                                                                                "getNextElement",
                                                                                "getFirstChild",
                                                                                "getNextSibling",
                                                                                "getOwner",
                                                                                "insert",
                                                                                "memo",
                                                                                "createComponent",
                                                                                "spread",
                                                                                "mergeProps",
                                                                                "applyRef",
                                                                                "ref",
                                                                                "use",
                                                                                "style",
                                                                                "setStyleProperty",
                                                                                "className",
                                                                                "effect",
                                                                                "setAttribute",
                                                                                "setAttributeNS",
                                                                                "addEvent",
                                                                                "delegateEvents",
                                                                                "runHydrationEvents"}));
  EXPECT_EQ(names(helperImportOrder(HelperSet::Ssr)),
            (std::vector<std::string>{"escape", "ssr", "ssrHydrationKey", "ssrElement", "mergeProps"}));
  EXPECT_EQ(names(helperImportOrder(HelperSet::Universal)),
            (std::vector<std::string>{"createTextNode", "createComponent", "mergeProps", "spread", "insert",
                                      "insertNode", "setProp", "createElement"}));
}

// An alias is "_$" plus the helper's name, with a "2" at the end when suffixed. The suffix keeps
// the universal side's helpers apart from the DOM side's when both import into one program, where
// equal aliases would clash.
TEST(HelperRegistry, AliasesAndUse) {
  Arena arena;
  EXPECT_EQ(helperAlias(Helper::Insert), "_$insert");
  EXPECT_EQ(helperAlias(Helper::SetAttributeNS, true), "_$setAttributeNS2");

  HelperRegistry dom(arena, HelperSet::Dom, "r", /*suffixedAliases=*/true);  // only universal suffixes
  // Differs from the universal registry below in the suffix flag alone, so createElement becomes
  // _$createElement2 here and _$createElement there.
  HelperRegistry dynamic(arena, HelperSet::Universal, "r", true);
  HelperRegistry universal(arena, HelperSet::Universal, "r");

  EXPECT_FALSE(dom.isUsed(Helper::Insert));
  // One call does two jobs: it marks the helper as used, which later yields its import, and it
  // returns an identifier that carries the alias and the given span.
  syntax::Identifier* id = useHelper(dom, Helper::Insert, {4, 9});
  EXPECT_EQ(id->name, "_$insert");
  EXPECT_EQ(id->span.start, 4u);
  EXPECT_EQ(id->span.end, 9u);
  EXPECT_TRUE(id->flags & NodeFlags::Generated);
  EXPECT_TRUE(dom.isUsed(Helper::Insert));
  EXPECT_FALSE(dom.isUsed(Helper::Memo));
  EXPECT_NE(useHelper(dom, Helper::Insert), id);  // a fresh node each time

  EXPECT_EQ(useHelper(dynamic, Helper::CreateElement)->name, "_$createElement2");
  EXPECT_EQ(useHelper(universal, Helper::CreateElement)->name, "_$createElement");
}

TEST(HelperRegistry, BuiltInsAreExactFirstUseOrderedAndUnique) {
  Arena arena;
  HelperRegistry registry(arena, HelperSet::Ssr, "r");
  std::vector<std::string> builtIns = {"A", "B", "Panel"};
  // B is used before A and then once more. The repeat returns the same alias but adds no second
  // entry, so extraHelpers ends as B, A: the order of first use, not that of the list.
  EXPECT_EQ(useBuiltIn(registry, builtIns, "B")->name, "_$B");
  EXPECT_EQ(useBuiltIn(registry, builtIns, "A")->name, "_$A");
  EXPECT_EQ(useBuiltIn(registry, builtIns, "B")->name, "_$B");
  EXPECT_EQ(useBuiltIn(registry, builtIns, "panel")->name, "panel");  // case differs: not a built-in
  // A name that is not in the list comes back unprefixed and is not recorded, so no import will be
  // written for it.
  EXPECT_EQ(useBuiltIn(registry, builtIns, "Other")->name, "Other");
  EXPECT_EQ(registry.extraHelpers(), (std::vector<std::string_view>{"B", "A"}));
  // Built-ins keep "_$" + name even with suffixed aliases.
  HelperRegistry dynamic(arena, HelperSet::Universal, "r", true);
  EXPECT_EQ(useBuiltIn(dynamic, builtIns, "Panel")->name, "_$Panel");
}

TEST(GeneratedNames, PerBaseCountersAndTemplateNames) {
  Arena arena;
  // The caller owns one counter for each base name, which is why asking for _ref between two _el
  // names leaves no gap in the _el numbers.
  uint32_t el = 0, ref = 0;
  EXPECT_EQ(uniqueName(arena, "_el", el), "_el$");
  EXPECT_EQ(uniqueName(arena, "_el", el), "_el$2");
  EXPECT_EQ(uniqueName(arena, "_ref", ref), "_ref$");
  EXPECT_EQ(uniqueName(arena, "_el", el), "_el$3");
  // The counter holds how many names were handed out. The first has no number and the second ends
  // in 2, so three calls give _el$, _el$2 and _el$3.
  EXPECT_EQ(el, 3u);
  // Template names come from a zero-based index and not from a counter: index 0 has no number, and
  // index 9 gives _tmpl$10.
  EXPECT_EQ(templateName(arena, 0), "_tmpl$");
  EXPECT_EQ(templateName(arena, 1), "_tmpl$2");
  EXPECT_EQ(templateName(arena, 9), "_tmpl$10");
  uint32_t big = 4294967295u;  // the name after the last counter value still reads right
  // The number in the name is the counter plus one, worked out in more than 32 bits: 4294967295
  // gives 4294967296, where 32-bit arithmetic would wrap to 0.
  EXPECT_EQ(uniqueName(arena, "_c", big), "_c$4294967296");
}

TEST(Builders, ShapesOfGeneratedCode) {
  Arena arena;
  Span span{10, 20};
  Node* x = makeIdentifier(arena, "x");
  EXPECT_EQ(sketch(makeThunk(arena, x, span)), "() => { return x; }");
  EXPECT_EQ(sketch(makeObjectProperty(arena, "class", x)), "class: x");
  // A hyphen cannot appear in an identifier, so the key has to be a quoted string.
  EXPECT_EQ(sketch(makeObjectProperty(arena, "aria-label", x)), "'aria-label': x");
  // The key is quoted although JavaScript accepts this accented word as an identifier. The C++
  // literal is split because a hex escape takes as many hex digits as follow it, and the "e" of
  // "es" would be read as part of \xA9.
  EXPECT_EQ(sketch(makeObjectProperty(arena,
                                      "donn\xC3\xA9"
                                      "es",
                                      x)),
            "'donn\xC3\xA9"
            "es': x");
  NodeList statements =
      makeNodeList(arena, {makeVariableDeclaration(arena, "var", "_el$", makeIdentifier(arena, "a"))});
  // The getter's body is the given statements followed by a return of the value. The builder has
  // to add that return to a list of its own, since the same statements are used again for the
  // makeIife check below.
  EXPECT_EQ(sketch(makeGetterProperty(arena, "children", statements, x)),
            "get children() { var _el$ = a; return x; }");
  EXPECT_EQ(statements.size(), 1u);  // the caller's list is not grown
  EXPECT_EQ(sketch(makeGetterProperty(arena, "data-x", {}, x)), "get 'data-x'() { return x; }");
  // Unlike the getter, a method property gets no return statement, so an empty statement list
  // leaves an empty body.
  EXPECT_EQ(sketch(makeMethodProperty(arena, "ref", makeNodeList(arena, {makeIdentifier(arena, "r$")}), {})),
            "ref(r$) { }");
  EXPECT_EQ(sketch(makeVariableDeclaration(arena, std::string("const"), "_self$", makeThis(arena))),
            "const _self$ = this;");
  EXPECT_EQ(sketch(makeHelperImport(arena, "r", "insert", "_$insert")),
            "import { insert as _$insert } from \"r\";");
  EXPECT_EQ(sketch(makeIife(arena, statements, x)), "(() => { var _el$ = a; return x; })()");
  // The final true asks for the pure annotation, which tells bundlers that the call may be dropped
  // when its result is unused.
  EXPECT_EQ(sketch(makeCall(arena, makeMember(arena, x, "y"), {makeStringLiteral(arena, "s")}, span, true)),
            "/* @__PURE__ */ x.y(\"s\")");
  // A backtick, the start of a placeholder and a backslash each need a backslash in front. Left
  // bare, they would end the literal, open an expression or escape the character after them.
  EXPECT_EQ(sketch(makeTemplateLiteral(arena, "a`${b}\\")), "`a\\`\\${b}\\\\`");
  // There is one more text piece than there are expressions: two strings surround the single x.
  EXPECT_EQ(sketch(makeTemplateLiteral(arena, {"<p>", "</p>"}, makeNodeList(arena, {x}))), "`<p>${x}</p>`");
  EXPECT_EQ(sketch(makeNumberLiteral(arena, 1)), "1");
  EXPECT_EQ(sketch(makeNumberLiteral(arena, -2.5)), "-2.5");
  // Negative zero compares equal to zero, so its sign is lost unless the builder or printer tests
  // for it separately.
  EXPECT_EQ(sketch(makeNumberLiteral(arena, -0.0)), "-0");
  EXPECT_EQ(sketch(makeNumberLiteral(arena, 1.0 / 0.0)), "Infinity");

  // Every node carries the generated flag and the span handed in.
  auto* thunk = makeThunk(arena, x, span);
  // The casts are checked before use, because the lines that follow read through body and ret.
  auto* body = syntax::as<NodeKind::BlockStatement>(thunk->body);
  ASSERT_TRUE(body);
  auto* ret = syntax::as<NodeKind::ReturnStatement>(body->body[0]);
  ASSERT_TRUE(ret);
  // The three pointers have different types, and a braced list in a range-for needs one common
  // type, hence the casts to const Node*.
  for (const Node* n :
       {static_cast<const Node*>(thunk), static_cast<const Node*>(body), static_cast<const Node*>(ret)}) {
    EXPECT_TRUE(n->flags & NodeFlags::Generated);
    EXPECT_EQ(n->span.start, 10u);
    EXPECT_EQ(n->span.end, 20u);
  }
  // The thunk's body is a block with a return and not a bare expression, so the arrow's expression
  // flag has to be false for the tree to agree with itself.
  EXPECT_FALSE(thunk->expression);
  EXPECT_FALSE(thunk->async);
  EXPECT_TRUE(thunk->params.empty());
}

/// A program of hand-built statements, as a parse would give it.
syntax::Program* program(Arena& arena, std::initializer_list<Node*> statements) {
  auto* p = syntax::make<NodeKind::Program>(arena, {});
  p->body = makeNodeList(arena, statements);
  // The program has to be a module because import declarations are allowed in modules alone.
  p->sourceType = "module";
  return p;
}

// The text is passed with its own quotes, so "use strict" and 'use client' keep the style they
// were written in.
Node* directive(Arena& arena, std::string_view text) {
  auto* s = makeExpressionStatement(arena, makeStringLiteral(arena, text));
  // The flag sets a directive apart from an ordinary string expression. A directive takes effect
  // only at the start of a program, so the imports must go after it.
  s->directive = true;
  return s;
}

Node* exportConst(Arena& arena, std::string_view name, Node* init) {
  auto* e = syntax::make<NodeKind::ExportNamedDeclaration>(arena, {});
  e->declaration = makeVariableDeclaration(arena, "const", name, init);
  return e;
}

// The whole-program forms, built on the header and footer each mode gives the printer.
void emitDom(syntax::Program* p, const dom::DomRuntimeImports& imports) {
  NodeList header, footer;
  // The header receives the imports and template declarations, the footer the delegation call. The
  // program's own code ends up between the two.
  dom::domRuntimeStatements(imports, header, footer);
  // The new nodes come from the registry's arena, which has to live as long as the program that
  // now points to them. The tests meet this by using one arena for both.
  placeRuntimeStatements(imports.helpers->arena(), p, header, footer);
}

void emitHelpers(syntax::Program* p, const HelperRegistry& registry) {
  NodeList header;
  appendHelperImports(header, registry);
  placeRuntimeStatements(registry.arena(), p, header, {});
}

// Dynamic mode: the universal imports (without the components the DOM side imports), then the
// DOM side's imports and templates.
void emitDynamic(syntax::Program* p, const HelperRegistry& universal, const dom::DomRuntimeImports& imports) {
  NodeList header, footer;
  // Passing the DOM registry leaves out the built-ins which that side imports too. Built-in
  // aliases have no suffix, so without this a shared name such as _$For would be declared twice.
  appendHelperImports(header, universal, imports.helpers);
  // Appends to the same header, so the universal imports come first, then the DOM imports and the
  // templates.
  dom::domRuntimeStatements(imports, header, footer);
  placeRuntimeStatements(universal.arena(), p, header, footer);
}

TEST(EmitRuntimeImports, DomFormOrdersImportsTemplatesCodeAndDelegation) {
  Arena arena;
  HelperRegistry registry(arena, HelperSet::Dom, "r");
  std::vector<std::string> builtIns = {"For"};
  // Used out of table order: imports still follow the table.
  useHelper(registry, Helper::DelegateEvents);
  useHelper(registry, Helper::Insert);
  useHelper(registry, Helper::Template);
  useBuiltIn(registry, builtIns, "For");
  // The second HTML string holds the characters that need escaping in a template literal. Its
  // carriage return is written as \r because JavaScript turns a raw one into a line feed. The true
  // flag shows up as the extra argument 1 in the _$template call.
  std::vector<dom::TemplateEntry> templates = {{"<div>", false}, {"<my-el a=`b` c=${d}>\\\r", true}};
  std::vector<std::string_view> events = {"click", "input"};
  syntax::Program* p =
      program(arena, {directive(arena, "\"use strict\""),
                      makeVariableDeclaration(arena, "const", "a", makeIdentifier(arena, "_el$")),
                      exportConst(arena, "b", makeNumberLiteral(arena, 1))});
  emitDom(p, dom::DomRuntimeImports{&registry, templates, events});
  EXPECT_EQ(sketch(p),
            "\"use strict\";\n"
            "import { template as _$template } from \"r\";\n"
            "import { insert as _$insert } from \"r\";\n"
            "import { delegateEvents as _$delegateEvents } from \"r\";\n"
            "import { For as _$For } from \"r\";\n"
            "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);\n"
            "var _tmpl$2 = /* @__PURE__ */ _$template(`<my-el a=\\`b\\` c=\\${d}>\\\\\\r`, 1);\n"
            "const a = _el$;\n"
            "export const b = 1;\n"
            "_$delegateEvents([\"click\", \"input\"]);");
  // The template literal's cooked text is the HTML itself.
  auto* decl = syntax::as<NodeKind::VariableDeclaration>(p->body[6]);
  // The declaration taken from body[6] is _tmpl$2: one directive, four imports and _tmpl$ come
  // before it.
  auto* call = syntax::as<NodeKind::CallExpression>(
      syntax::as<NodeKind::VariableDeclarator>(decl->declarations[0])->init);
  auto* tpl = syntax::as<NodeKind::TemplateLiteral>(call->arguments[0]);
  auto* quasi = syntax::as<NodeKind::TemplateElement>(tpl->quasis[0]);
  EXPECT_EQ(quasi->cooked, templates[1].html);
  // The literal has no expressions, so its single text piece is also the last one and must be
  // marked as the tail.
  EXPECT_TRUE(quasi->tail && quasi->cookedValid);
  EXPECT_TRUE(call->flags & NodeFlags::Pure);
}

TEST(EmitRuntimeImports, NothingUsedLeavesTheProgramAlone) {
  Arena arena;
  Node* statement = makeExpressionStatement(arena, makeIdentifier(arena, "x"));
  for (HelperSet mode : {HelperSet::Dom, HelperSet::Ssr, HelperSet::Universal}) {
    HelperRegistry registry(arena, mode, "r");
    // Each mode gets a new program around the same statement node, so imports added by mistake in
    // one round could not show up in the next.
    syntax::Program* p = program(arena, {statement});
    emitHelpers(p, registry);
    EXPECT_EQ(sketch(p), "x;");
  }
}

TEST(EmitRuntimeImports, SsrFormImportsFixedThenBuiltIns) {
  Arena arena;
  HelperRegistry registry(arena, HelperSet::Ssr, "web");
  std::vector<std::string> builtIns = {"A", "B"};
  // The built-in is used while the program is being built, so its import is already recorded when
  // emitHelpers runs. With no fixed helper in use, it is the only import.
  syntax::Program* onlyBuiltIn =
      program(arena, {makeExpressionStatement(arena, useBuiltIn(registry, builtIns, "B"))});
  emitHelpers(onlyBuiltIn, registry);
  EXPECT_EQ(sketch(onlyBuiltIn), "import { B as _$B } from \"web\";\n_$B;");

  // The registry is carried over from the first program. B therefore still comes before A in the
  // second output, although the second program does not mention either.
  useBuiltIn(registry, builtIns, "A");
  useHelper(registry, Helper::MergeProps);
  useHelper(registry, Helper::Ssr);
  useHelper(registry, Helper::Escape);
  // With nothing but a directive in the program, the imports have no code to go in front of and
  // must still land after the directive.
  syntax::Program* p = program(arena, {directive(arena, "'use client'")});
  emitHelpers(p, registry);
  EXPECT_EQ(sketch(p),
            "'use client';\n"
            "import { escape as _$escape } from \"web\";\n"
            "import { ssr as _$ssr } from \"web\";\n"
            "import { mergeProps as _$mergeProps } from \"web\";\n"
            "import { B as _$B } from \"web\";\n"
            "import { A as _$A } from \"web\";");
}

TEST(EmitRuntimeImports, UniversalFormWithEmbeddedDomSide) {
  Arena arena;
  // Set up as in dynamic mode: the universal side uses suffixed aliases and the DOM side plain
  // ones, and each imports from its own module.
  HelperRegistry universal(arena, HelperSet::Universal, "r", /*suffixedAliases=*/true);
  HelperRegistry dom(arena, HelperSet::Dom, "r/web");
  std::vector<std::string> builtIns = {"Show", "For"};
  useHelper(universal, Helper::CreateElement);
  useHelper(universal, Helper::CreateTextNode);
  useHelper(universal, Helper::InsertNode);
  useBuiltIn(universal, builtIns, "Show");
  // Both registries record For, which makes it the shared name. Show is recorded on the universal
  // side alone, so its import stays with module "r".
  useBuiltIn(universal, builtIns, "For");
  useHelper(dom, Helper::Template);
  useHelper(dom, Helper::DelegateEvents);
  useBuiltIn(dom, builtIns, "For");
  std::vector<dom::TemplateEntry> templates = {{"<div>", false}};
  std::vector<std::string_view> events = {"click"};
  syntax::Program* p = program(arena, {makeExpressionStatement(arena, makeIdentifier(arena, "code"))});
  dom::DomRuntimeImports embedded{&dom, templates, events};
  emitDynamic(p, universal, embedded);
  // For is used by both sides: one import (the DOM side's) serves both references to _$For.
  EXPECT_EQ(sketch(p),
            "import { createTextNode as _$createTextNode2 } from \"r\";\n"
            "import { insertNode as _$insertNode2 } from \"r\";\n"
            "import { createElement as _$createElement2 } from \"r\";\n"
            "import { Show as _$Show } from \"r\";\n"
            "import { template as _$template } from \"r/web\";\n"
            "import { delegateEvents as _$delegateEvents } from \"r/web\";\n"
            "import { For as _$For } from \"r/web\";\n"
            "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);\n"
            "code;\n"
            "_$delegateEvents([\"click\"]);");

  // Without a DOM side the universal form is just its imports and the code.
  HelperRegistry plain(arena, HelperSet::Universal, "r");
  // This registry was made without suffixes, so the alias is _$insert and not _$insert2.
  useHelper(plain, Helper::Insert);
  syntax::Program* q = program(arena, {makeExpressionStatement(arena, makeIdentifier(arena, "code"))});
  emitHelpers(q, plain);
  EXPECT_EQ(sketch(q), "import { insert as _$insert } from \"r\";\ncode;");
}

}  // namespace
}  // namespace jsx::shared
