#pragma once
// The printer's internals, shared by printer*.cpp: one Printer object per call writes into one
// output buffer, places the input's comments and feeds the source map builder.

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast/ast.h"
#include "syntax/base/line_index.h"
#include "syntax/base/stack_guard.h"
#include "syntax/printer/printer.h"
#include "syntax/printer/printer_buffer.h"
#include "syntax/printer/source_map.h"

namespace jsx::syntax::detail {

/// Binding strength of expressions, weakest first. A child printed where a stronger form is
/// required is parenthesized.
enum class Prec : uint8_t {
  Lowest,
  Comma,
  Assign,  // also arrows and yield
  Conditional,
  Coalesce,
  Or,
  And,
  BitOr,
  BitXor,
  BitAnd,
  Equals,
  Compare,
  Shift,
  Add,
  Mul,
  Exp,
  Prefix,
  Postfix,
  New,
  Call,
  Member,
  Primary,
};

/// Context flags of an expression position.
namespace ctx {
inline constexpr uint8_t kForbidIn = 1;    // a `for` initialiser: a bare `in` would end it
inline constexpr uint8_t kForbidCall = 2;  // a `new` callee: a call would take `new`'s arguments
inline constexpr uint8_t kCalleeLike = 4;  // object, callee or tag: a chain must be closed off
}  // namespace ctx

class Printer {
 public:
  /// `expectedBytes`: room for the output to start with (default: enough for the whole input).
  Printer(std::string_view source, const ArenaVector<Comment>& comments, const PrintOptions& options,
          size_t expectedBytes = SIZE_MAX);

  void printProgram(const Program* program);
  void printHeaderComments(const NodeList& body);
  /// The header comments above generated statements put before the statement at `firstStart`.
  void printHeaderCommentsBefore(uint32_t firstStart);
  /// Source start of the first statement of `body` read from the source (UINT32_MAX: none).
  static uint32_t firstAnchoredStart(const NodeList& body);
  /// printProgram in steps: the hashbang, each top-level statement, then the comments after
  /// the last.
  void beginProgram();
  void printListStatement(const Node* stmt) {
    if (!stmt) return;
    ensureLine();
    if (anchored(stmt)) flushOwnLine(stmt->span.start);
    printStatement(stmt);
    if (anchored(stmt)) printTrailing(stmt->span.end);
  }
  void endProgram();
  /// Starts a line and marks it, to put lines in there at the end (insertAtMark).
  void markLine();
  bool marked() const { return markedAt_ != kUnmarked; }
  /// Puts `text` (whole lines, no mappings) in at the marked line. Nothing more may be printed
  /// after it.
  void insertAtMark(std::string_view text);
  bool overflowed() const { return guard_.overflowed(); }
  OutputText takeCode() { return out_.take(); }
  OutputText mapJson();

  // ---- statements (printer_stmt.cpp) ----
  void printStatement(const Node* node);
  void printStatementList(const NodeList& list, bool directives);
  /// `{ ... }` with the comments before its closing brace.
  void printBlock(const Node* block);
  /// A function's `{ ... }`, directives included.
  void printFunctionBody(const Node* body);
  void printBlockBody(const NodeList& body, const Node* owner, bool directives);
  void printBody(const Node* body);  // statement body of if/for/while/with/labels
  void printVariableDeclaration(const Node* node, bool inFor);
  void printFunction(const Function* fn, bool isExpression);
  void printClass(const Class* cls);
  void printClassMember(const Node* member);
  void printParams(const NodeList& params, const Node* owner);
  void printDecorators(const NodeList& decorators, bool ownLine) {
    if (!decorators.empty()) printDecoratorList(decorators, ownLine);
  }
  void printDecoratorList(const NodeList& decorators, bool ownLine);
  void printModuleDeclaration(const Node* node);
  void printImportAttributes(const NodeList& attributes);
  void printModuleSource(const Node* source);

  // ---- expressions (printer_expr.cpp) ----
  void printExpr(const Node* node, Prec level, uint8_t flags = 0) {
    if (!node) return;
    // Names are most expressions: a leaf that never takes parentheses, printed by a small
    // function without the depth check and the position tests of the others.
    if (node->type == NodeKind::Identifier) {
      printNameExpr(node);
    } else if (node->type == NodeKind::Literal) {
      printLiteralExpr(node, level);
    } else {
      printCompoundExpr(node, level, flags);
    }
  }
  void printNameExpr(const Node* node);
  [[gnu::noinline]] void printNameExprSlow(const Node* node);
  /// Most names, printed with few registers live: an identifier of the input at its own place
  /// (so spelled as written and mapped without a name), no comment waiting before it, and
  /// sixteen bytes of input to copy it from. False, printing nothing, for any other.
  bool printInputName(const Node* node) {
    const std::string_view name = static_cast<const Identifier*>(node)->name;
    const uint32_t start = node->span.start;
    // Where the name stands in the input is known, so the room after it is one compare.
    const uintptr_t offset =
        reinterpret_cast<uintptr_t>(name.data()) - reinterpret_cast<uintptr_t>(source_.data());
    if (offset != start || (node->flags & NodeFlags::Generated) || pending_ <= start ||
        name.size() > OutputBuffer::kSlack || size_t{start} + OutputBuffer::kSlack > source_.size())
      return false;
    // The copy goes in before the mapping, which reads only the committed size: fewer values
    // then outlive the map's call.
    char* p = out_.room(name.size());
    std::memcpy(p, name.data(), OutputBuffer::kSlack);
    if (map_) map_->addMapping(start);
    out_.commit(name.size());
    return true;
  }
  void printLiteralExpr(const Node* node, Prec level);
  /// A string literal of the input that prints as its value in double quotes, no escape needed
  /// and no comment waiting before it (most strings); false, printing nothing, for any other.
  bool printInputString(const Node* node);
  void printCompoundExpr(const Node* node, Prec level, uint8_t flags);
  void printPattern(const Node* node);  // binding and assignment targets, parameters
  void printIdentifier(const Node* node);
  [[gnu::noinline]] void printIdentifierSlow(const Node* node);
  /// How an identifier is written: its input spelling when that has escapes, else its name.
  std::string_view identifierSpelling(const Identifier* id) const {
    // Generated names, and input names that are views of the input at their own place.
    if (!anchored(id) || id->name.data() == source_.data() + id->span.start) return id->name;
    return identifierSpellingSlow(id);
  }
  std::string_view identifierSpellingSlow(const Identifier* id) const;
  /// The identifier-like token of the input at `start`, escapes included, ending by `limit`.
  std::string_view identifierToken(uint32_t start, uint32_t limit) const;
  void printLiteral(const Literal* lit);
  void printStringLiteral(std::string_view value);
  void printEscapedString(std::string_view value);
  void printPropertyKey(const Node* key, bool computed);
  void printProperty(const Property* prop);
  void printObject(const Node* node, const NodeList& properties, bool pattern);
  void printArray(const Node* node, const NodeList& elements, bool pattern);
  void printArguments(const Node* owner, const NodeList& args);
  void printTemplate(const TemplateLiteral* tpl);
  void printArrow(const ArrowFunctionExpression* fn, uint8_t flags);
  void printBinary(const Binary* node, uint8_t inFlag);
  void printOptionalAnnotation(const Node* pattern);

  // ---- JSX (printer_jsx.cpp) ----
  void printJsx(const Node* node);
  /// Prints JSX text or a plain name (the most frequent JSX nodes) without the depth check and
  /// the dispatch; false, printing nothing, for any other node.
  bool printJsxLeaf(const Node* node);
  /// `<name attributes>` and one attribute, the parts of every element (the caller marks them).
  void printJsxOpening(const JSXOpeningElement* open);
  void printJsxAttribute(const JSXAttribute* attribute);

  // ---- TypeScript (printer_ts.cpp) ----
  void printType(const Node* node, int level = 0);
  /// Types separated by `, `.
  void printTypeList(const NodeList& types);
  /// `public static readonly ` before a signature member, as far as it has them.
  void printSignatureModifiers(std::string_view accessibility, bool isStatic, bool readonly);
  // Asked at every binding, function and call, which mostly have none: the null test is inline.
  void printTypeAnnotation(const Node* annotation) {  // `: T` (null prints nothing)
    if (annotation) printAnnotation(annotation);
  }
  void printTypeParameters(const Node* params, bool forArrow = false) {
    if (params) printTypeParameterList(params, forArrow);
  }
  void printTypeArguments(const Node* args) {
    if (args) printTypeArgumentList(args);
  }
  void printAnnotation(const Node* annotation);
  void printTypeParameterList(const Node* params, bool forArrow);
  void printTypeArgumentList(const Node* args);
  void printTypeMember(const Node* member);
  void printTsDeclaration(const Node* node);

  // ---- output (printer.cpp) ----
  void write(std::string_view text) { out_.append(text); }
  void write(char c) { out_.push_back(c); }
  /// Sixteen bytes of the input start at `p` (which may point anywhere).
  bool inputRunAt(const char* p) const {
    const uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(source_.data());
    return source_.size() >= OutputBuffer::kSlack && offset <= source_.size() - OutputBuffer::kSlack;
  }
  /// Copies `text` to `to`, which has room for it and the output's slack after it. A short run
  /// of the input (a name, a literal's spelling) with sixteen bytes of the input from its start
  /// is one sixteen-byte copy, the bytes past its end landing in the slack: no branch on the
  /// length.
  void copyText(char* to, std::string_view text) const {
    const size_t n = text.size();
    if (n <= OutputBuffer::kSlack && inputRunAt(text.data())) {
      std::memcpy(to, text.data(), OutputBuffer::kSlack);
    } else {
      OutputBuffer::copyBytes(to, text.data(), n);
    }
  }
  /// write() for text that is mostly a short run of the input.
  void writeInput(std::string_view text) {
    copyText(out_.room(text.size()), text);
    out_.commit(text.size());
  }
  void space() { out_.push_back(' '); }
  /// Ends the line and indents the next one.
  void newline() {
    const size_t n = static_cast<size_t>(indent_) + 1;
    char* p = out_.room(n);
    p[0] = '\n';
    if (n <= OutputBuffer::kSlack) {
      // Sixteen tabs in two stores, the ones past the indentation landing in the slack.
      const uint64_t tabs = 0x0909090909090909ull;
      std::memcpy(p + 1, &tabs, 8);
      std::memcpy(p + 9, &tabs, 8);
    } else {
      std::memset(p + 1, '\t', n - 1);
    }
    out_.commit(n);
    lineStart_ = out_.size();
  }
  /// Starts a new line unless the printer already stands at the start of one.
  void ensureLine() {
    if (out_.size() != lineStart_) newline();
  }
  /// Leaves one indentation level and starts the line of a closing bracket.
  void closeLine();
  void semicolon() { out_.push_back(';'); }
  size_t pos() const { return out_.size(); }

  /// Maps the next output byte to `node`'s start (generated nodes map to the construct that caused
  /// them; nodes without a position map nowhere).
  void mark(const Node* node) {
    if (map_ && (node->span.end > node->span.start || !(node->flags & NodeFlags::Generated)) &&
        node->span.start <= source_.size())
      map_->addMapping(node->span.start);
  }
  /// mark() for an identifier printed as `name`: a renamed one records its input name.
  void markName(const Node* node, std::string_view name) {
    if (!map_) return;
    // Most names are views of the input at their own place: spelled as printed, no name entry.
    const uint32_t start = node->span.start;
    if (name.data() == source_.data() + start && !(node->flags & NodeFlags::Generated) &&
        start <= source_.size()) {
      map_->addMapping(start);
      return;
    }
    markNameSlow(node, name);
  }
  void markNameSlow(const Node* node, std::string_view name);

  // ---- comments (printer.cpp) ----
  static bool anchored(const Node* node) { return node && !(node->flags & NodeFlags::Generated); }
  bool hasCommentBefore(uint32_t offset) const {
    if (pending_ > offset) return false;
    return pending_ != 0 || hasCommentBeforeSlow(offset);
  }
  bool hasCommentBeforeSlow(uint32_t offset) const;
  /// A comment before `offset` would put a line break into the output (a multi-line block).
  bool commentBreaksLineBefore(uint32_t offset) const;
  /// Argument of `return`, `throw` or `yield`: a line break before it would end the statement,
  /// so comments that span lines go inside parentheses.
  void printRestrictedArgument(const Node* arg, Prec level, uint8_t flags);
  /// Comments before `offset` on their own lines (the printer stands at the start of a line).
  void flushOwnLine(uint32_t offset) {
    if (pending_ <= offset) flushOwnLineSlow(offset);
  }
  void flushOwnLineSlow(uint32_t offset);
  /// Comments before `offset` inside a line: `/* x */ `.
  void flushInline(uint32_t offset) {
    // Called before nearly every node: most calls have no comment to place.
    if (pending_ <= offset) flushInlineSlow(offset);
  }
  void flushInlineSlow(uint32_t offset);
  /// Comments on the same source line after `end`, before the line break that follows.
  void printTrailing(uint32_t end) {
    if (trailing_) printTrailingSlow(end);
  }
  void printTrailingSlow(uint32_t end);
  void placeTrailing(uint32_t end);
  void flushInlineBefore(const Node* node) {
    if (anchored(node)) flushInline(node->span.start);
  }
  /// Drops the comments inside a region that a transformer replaced (JSX that became code).
  void dropCommentsIn(Span span) {
    // Once every comment is placed there is nothing left to drop.
    if (pending_ != UINT64_MAX) dropCommentsInSlow(span);
  }
  void dropCommentsInSlow(Span span);
  void writeComment(const Comment& c, bool inlinePosition);
  bool sourceLineBreakBetween(uint32_t from, uint32_t to) const;
  /// The first of `items` starts on the line of `node`'s opening bracket in the input.
  bool opensOnSameLine(const Node* node, const NodeList& items) const;
  const LineIndex& lines() const;

  /// While alive, trailing comments stop at `owner`'s closing bracket: a comment after it
  /// belongs outside.
  struct CloserScope {
    CloserScope(Printer& p, const Node* owner) : p_(p), saved_(p.closeLimit_) {
      if (anchored(owner) && owner->span.end > 0) p.closeLimit_ = owner->span.end - 1;
    }
    ~CloserScope() { p_.closeLimit_ = saved_; }
    Printer& p_;
    uint32_t saved_;
  };

  // Stack check of recursive printing. The printer never asks the guard's depth, only whether
  // the stack has room, so the count is left at once and nothing is undone on the way out.
  struct Depth {
    explicit Depth(Printer& p) : ok_(p.guard_.enter()) { p.guard_.leave(); }
    bool ok() const { return ok_; }
    bool ok_;
  };

  std::string_view source_;
  const ArenaVector<Comment>& comments_;
  const PrintOptions& options_;
  OutputBuffer out_;
  std::unique_ptr<SourceMapBuilder> map_;
  static constexpr size_t kUnmarked = SIZE_MAX;
  /// The line markLine() marked: its output offset and generated line.
  size_t markedAt_ = kUnmarked;
  uint32_t markedLine_ = 0;
  mutable std::unique_ptr<LineIndex> lines_;
  StackGuard guard_;
  int indent_ = 0;
  // Output position just after the last line break and its indentation.
  size_t lineStart_ = 0;

  // Comment cursor: every comment before next_ is placed or dropped; done_ marks dropped ones
  // further on.
  uint32_t next_ = 0;
  std::vector<bool> done_;
  // The comment at next_, for the checks made at nearly every node: 0 when it is dropped, its
  // start + 1 while it waits, UINT64_MAX past the last comment. `pending_ <= offset` then says
  // "a dropped comment to step over, or one before offset". Kept by syncPending().
  uint64_t pending_ = UINT64_MAX;
  // The comment at next_ may trail the code before it: it is dropped (the one after decides), or
  // it stays on the line it follows. Asked after nearly every statement and list item, and a
  // comment on a line of its own, the usual kind, trails nothing.
  bool trailing_ = false;
  void syncPending() {
    if (next_ >= comments_.size()) {
      pending_ = UINT64_MAX;
      trailing_ = false;
      return;
    }
    const Comment& c = comments_[next_];
    const bool dropped = done_[next_];
    pending_ = dropped ? 0 : uint64_t{c.span.start} + 1;
    trailing_ = dropped || (!c.newlineBefore && c.kind != CommentKind::Hashbang);
  }
  // Output positions where an expression statement, an arrow body and an `export default`
  // expression begin: `{`, `function`, `class` or `let [` there must be parenthesized.
  size_t stmtStart_ = SIZE_MAX;
  size_t arrowBodyStart_ = SIZE_MAX;
  size_t exportDefaultStart_ = SIZE_MAX;
  Span lastDropped_;
  // Offset of the innermost enclosing closing bracket of the input.
  uint32_t closeLimit_ = UINT32_MAX;
  // Left spines of binary chains being printed (reused, so chains cost no allocation).
  std::vector<const Binary*> spine_;
  // The last comment written was a pure annotation ending at this output position.
  size_t pureCommentEnd_ = SIZE_MAX;
  // The input token markNameSlow found last, by its start: the nodes built for one construct
  // (a call, its callee and its arguments) share that start.
  uint32_t nameTokenStart_ = UINT32_MAX;
  std::string_view nameToken_;
};

/// Precedence of an expression node as printed.
Prec exprPrec(const Node* node);
/// Precedence of a binary or logical operator.
Prec binaryPrec(Op op);
bool isPureAnnotation(std::string_view commentText);

}  // namespace jsx::syntax::detail
