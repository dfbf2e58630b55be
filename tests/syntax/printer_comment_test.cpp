// Comment placement on hand-built trees with input positions (the parser's round-trip tests
// cover the same ground on real input).
#include <gtest/gtest.h>

#include "printer_test_support.h"

namespace jsx::syntax::testing {
namespace {

// Checks where the printer puts comments when a tree is built by hand over a real input text.
// Source scans the text for comments once, in its constructor, and its helpers turn substrings of
// that text into node spans, so that nodes and comments share one set of offsets. A test then
// wires the nodes together, and print() hands tree, text and comments to the printer for an exact
// comparison. The comment texts are views into the text member, so that string must stay unchanged
// and in place while the Source is used.
struct Source {
  std::string text;
  Builder b;
  ArenaVector<Comment> comments;

  explicit Source(std::string t) : text(std::move(t)) {
    // Every comment of the text, found by its delimiters (the tests avoid them in strings).
    size_t i = 0;
    while (i < text.size()) {
      size_t line = text.find("//", i), block = text.find("/*", i);
      if (line == std::string::npos && block == std::string::npos) break;
      // A delimiter that was not found is npos, the largest value, so it loses this comparison to
      // the one that was.
      bool isLine = line < block;
      size_t start = isLine ? line : block;
      // A line comment ends before its newline, or at the end of the text; a block comment
      // includes its closing delimiter.
      size_t end = isLine ? text.find('\n', start) : text.find("*/", start) + 2;
      if (end == std::string::npos) end = text.size();
      Comment c;
      c.kind = isLine ? CommentKind::Line : CommentKind::Block;
      c.span = {static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
      c.text = std::string_view(text).substr(start + 2, end - start - (isLine ? 2 : 4));
      // Steps back over blanks to see what precedes the comment on its line. In `foo(); // trail`
      // it stops after the semicolon, so no newline comes before; an indented `// last` reaches
      // the line break.
      size_t prev = start;
      while (prev > 0 && (text[prev - 1] == ' ' || text[prev - 1] == '\t')) --prev;
      c.newlineBefore = prev == 0 || text[prev - 1] == '\n';
      // A comment at the very start of the text counts as having no newline before it, which
      // overrides the line above.
      if (prev == 0) c.newlineBefore = false;
      comments.push(b.arena, c);
      // Resuming after the comment keeps delimiters inside it from starting another one.
      i = end;
    }
  }
  // Takes the first match at or after `from`, so a short needle needs an offset whenever the same
  // characters occur earlier.
  Span at(std::string_view needle, size_t from = 0) {
    size_t p = text.find(needle, from);
    EXPECT_NE(p, std::string::npos) << needle;
    return {static_cast<uint32_t>(p), static_cast<uint32_t>(p + needle.size())};
  }
  template <NodeKind K>
  auto* node(std::string_view needle, size_t from = 0) {
    return make<K>(b.arena, at(needle, from));
  }
  Node* id(std::string_view name, size_t from = 0) {
    auto* n = node<NodeKind::Identifier>(name, from);
    n->name = name;
    return n;
  }
  Node* callStmt(std::string_view name, std::string_view stmtText, std::initializer_list<Node*> args = {}) {
    // The call's span is the statement's without its last character, so stmtText must end in a
    // semicolon.
    auto* call = make<NodeKind::CallExpression>(b.arena, at(stmtText.substr(0, stmtText.size() - 1)));
    // Searching from the statement's start avoids matching the same letters earlier in the text.
    call->callee = id(name, at(stmtText).start);
    call->arguments = b.list(args);
    auto* s = node<NodeKind::ExpressionStatement>(stmtText);
    s->expression = call;
    return s;
  }
  std::string print(std::initializer_list<Node*> stmts) {
    // The program spans the whole text, so comments before the first and after the last statement
    // still lie inside it.
    auto* p = make<NodeKind::Program>(b.arena, {0, static_cast<uint32_t>(text.size())});
    p->body = b.list(stmts);
    auto out = jsx::syntax::print(p, text, comments, PrintOptions{});
    return out.ok() ? out->code.str() : "<error>";
  }
};

TEST(PrinterComments, StatementsKeepLeadingAndTrailingComments) {
  Source s("/** licence */\n// lead\nfoo(); // trail\n/* block */ bar();\n// end\n");
  Node* foo = s.callStmt("foo", "foo();");
  Node* bar = s.callStmt("bar", "bar();");
  EXPECT_EQ(s.print({foo, bar}), "/** licence */\n// lead\nfoo(); // trail\n/* block */ bar();\n// end");
}

TEST(PrinterComments, ArgumentsAndClosingComments) {
  Source s("f(/* a */ x, // b\n y /* c */);\ng(/* empty */);");
  Node* f = s.callStmt("f", "f(/* a */ x, // b\n y /* c */);", {s.id("x"), s.id("y", 14)});
  Node* g = s.callStmt("g", "g(/* empty */);");
  EXPECT_EQ(s.print({f, g}), "f(/* a */ x, /* b*/ y /* c */);\ng(/* empty */);");
}

// The annotation is known twice here, as a comment in the text and as the Pure flag on the call,
// yet must be printed once.
TEST(PrinterComments, PureAnnotationsStayWithTheirCallOnce) {
  Source s("x = /* @__PURE__ */ make();");
  auto* call = s.node<NodeKind::CallExpression>("make()");
  call->flags |= NodeFlags::Pure;
  call->callee = s.id("make");
  auto* assign = s.node<NodeKind::AssignmentExpression>("x = /* @__PURE__ */ make()");
  assign->op = Op::Assign;
  assign->left = s.id("x");
  assign->right = call;
  auto* stmt = s.node<NodeKind::ExpressionStatement>("x = /* @__PURE__ */ make();");
  stmt->expression = assign;
  EXPECT_EQ(s.print({stmt}), "x = /* @__PURE__ */ make();");
}

TEST(PrinterComments, ReplacedJsxDropsItsCommentsAndGeneratedNodesAnchorNothing) {
  // `<div>{/* gone */ x}</div>` was replaced by a generated call carrying the element's span.
  Source s("// keep\nconst el = <div>{/* gone */ x}</div>; // after\nnext();");
  Span jsx = s.at("<div>{/* gone */ x}</div>");
  auto* call = make<NodeKind::CallExpression>(s.b.arena, jsx, NodeFlags::Generated);
  auto* callee = make<NodeKind::Identifier>(s.b.arena, jsx, NodeFlags::Generated);
  callee->name = "_tmpl$";
  call->callee = callee;
  auto* decl = s.node<NodeKind::VariableDeclaration>("const el = <div>{/* gone */ x}</div>;");
  decl->kind = "const";
  auto* d = s.node<NodeKind::VariableDeclarator>("el = <div>{/* gone */ x}</div>");
  d->id = s.id("el");
  d->init = call;
  decl->declarations = s.b.list({d});
  // A generated statement placed first, with the element's span: no comment moves to it.
  auto* gen = make<NodeKind::ExpressionStatement>(s.b.arena, jsx, NodeFlags::Generated);
  auto* genCall = make<NodeKind::CallExpression>(s.b.arena, jsx, NodeFlags::Generated);
  auto* genCallee = make<NodeKind::Identifier>(s.b.arena, jsx, NodeFlags::Generated);
  genCallee->name = "_$setup";
  genCall->callee = genCallee;
  gen->expression = genCall;
  Node* next = s.callStmt("next", "next();");
  EXPECT_EQ(s.print({gen, decl, next}), "_$setup();\n// keep\nconst el = _tmpl$(); // after\nnext();");
}

TEST(PrinterComments, HeaderStaysAboveGeneratedImports) {
  // The blank line marks the split: what stands above it goes before the generated statement,
  // while the doc comment stays with `foo()`.
  Source s("/*! licence */\n// header\n\n/** doc */\nfoo();");
  auto* gen = make<NodeKind::ExpressionStatement>(s.b.arena, {0, 0}, NodeFlags::Generated);
  gen->expression = s.b.call(s.b.id("_$setup"));
  Node* foo = s.callStmt("foo", "foo();");
  EXPECT_EQ(s.print({gen, foo}), "/*! licence */\n// header\n_$setup();\n/** doc */\nfoo();");
}

TEST(PrinterComments, ClassMembersAndObjectProperties) {
  Source s("class A {\n  /** doc */\n  m() {}\n  // last\n}\no = {\n  a: 1, // one\n  // two\n  b\n};");
  auto* cls = s.node<NodeKind::ClassDeclaration>("class A {\n  /** doc */\n  m() {}\n  // last\n}");
  cls->id = s.id("A");
  auto* body = s.node<NodeKind::ClassBody>("{\n  /** doc */\n  m() {}\n  // last\n}");
  auto* method = s.node<NodeKind::MethodDefinition>("m() {}");
  method->key = s.id("m");
  method->kind = "method";
  auto* fn = s.node<NodeKind::FunctionExpression>("() {}");
  fn->body = s.node<NodeKind::BlockStatement>("{}");
  method->value = fn;
  body->body = s.b.list({method});
  cls->body = body;

  size_t objAt = s.text.find("o = ");
  auto* obj = make<NodeKind::ObjectExpression>(s.b.arena, s.at("{\n  a: 1, // one\n  // two\n  b\n}"));
  auto* a = s.node<NodeKind::Property>("a: 1");
  a->kind = "init";
  // "class" already contains an `a`, so the search starts at the object's opening brace.
  a->key = s.id("a", objAt + 4);
  auto* one = s.node<NodeKind::Literal>("1", objAt);
  one->literalKind = LiteralKind::Number;
  one->raw = "1";
  a->value = one;
  // Skips the two blanks of the match to land on `b` itself; the shorthand property, its key and
  // its value all share this one-character span.
  size_t bAt = s.text.find("  b\n") + 2;
  auto* bp =
      make<NodeKind::Property>(s.b.arena, {static_cast<uint32_t>(bAt), static_cast<uint32_t>(bAt + 1)});
  bp->kind = "init";
  bp->shorthand = true;
  bp->key = s.id("b", bAt);
  bp->value = s.id("b", bAt);
  obj->properties = s.b.list({a, bp});
  auto* assign =
      make<NodeKind::AssignmentExpression>(s.b.arena, s.at("o = {\n  a: 1, // one\n  // two\n  b\n}"));
  assign->op = Op::Assign;
  assign->left = s.id("o", objAt);
  assign->right = obj;
  auto* stmt =
      make<NodeKind::ExpressionStatement>(s.b.arena, s.at("o = {\n  a: 1, // one\n  // two\n  b\n};"));
  stmt->expression = assign;
  EXPECT_EQ(s.print({cls, stmt}),
            "class A {\n\t/** doc */\n\tm() {}\n\t// last\n}\no = {\n\ta: 1, // one\n\t// two\n\tb\n};");
}

}  // namespace
}  // namespace jsx::syntax::testing
