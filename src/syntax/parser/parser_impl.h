#pragma once
// The parser's internal class, shared by parser*.cpp (split by grammar area). Recursive descent
// with precedence climbing for binary operators. Expressions that may turn out to be patterns
// (`(a, b) => ...`, `[a, b] = c`, `({a = 1}) => a`) are parsed as expressions first and converted
// afterwards (toAssignable), with the errors that only apply to one reading kept aside until the
// reading is known (DestructuringErrors). The TypeScript grammar hooks in through the ts* methods
// (parser_ts*.cpp), which do nothing for JavaScript sources.

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "syntax/ast/ast.h"
#include "syntax/ast/bound_names.h"
#include "syntax/base/arena.h"
#include "syntax/base/stack_guard.h"
#include "syntax/parser/lexer.h"
#include "syntax/parser/parser.h"

namespace jsx::syntax {

/// Reading a token ahead straight from the source where the text is plain ASCII: cheaper than
/// a lexer lookahead (snapshot, scan, rewind) for the common cases of a few hot lookaheads.
namespace plain {
inline bool space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
inline bool idStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
inline bool idPart(char c) {
  return idStart(c) || (c >= '0' && c <= '9');
}
inline bool eightSpaces(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v == 0x2020202020202020ull;
}
inline size_t skipSpace(std::string_view src, size_t p) {
  while (p < src.size() && space(src[p])) {
    ++p;
    // A line's indentation, eight spaces at a time.
    while (src.size() - p >= 8 && eightSpaces(src.data() + p)) p += 8;
  }
  return p;
}
/// Characters where the plain reading stops and the lexer takes over: `/` (comments), `\`
/// (escapes), `-` and `<` (HTML-like comments of scripts), control and non-ASCII characters.
inline bool stops(char c) {
  return c == '/' || c == '\\' || c == '-' || c == '<' || c < 0x21 || c > 0x7e;
}
/// A plain name at `p`: its end (with `word` set), or 0 when no plain name starts there.
inline size_t name(std::string_view src, size_t p, std::string_view& word) {
  if (p >= src.size() || !idStart(src[p])) return 0;
  size_t start = p;
  while (p < src.size() && idPart(src[p])) ++p;
  // An escape or a non-ASCII character may continue the name.
  if (p < src.size() && (src[p] == '\\' || static_cast<unsigned char>(src[p]) >= 0x80)) return 0;
  word = src.substr(start, p - start);
  return p;
}
}  // namespace plain

/// Whether `text` is the short `word`, compared with a few loads: GCC calls memcmp for such a
/// test in code it deems rarely run, and the names tested most (`async`, `await`) are there.
template <size_t N>
[[gnu::always_inline]] inline bool spells(std::string_view text, const char (&word)[N]) {
  constexpr size_t n = N - 1;
  static_assert(n >= 4 && n <= 8, "for words of four to eight letters");
  if (text.size() != n) return false;
  uint32_t a, b, c, d;
  std::memcpy(&a, text.data(), 4);
  std::memcpy(&b, word, 4);
  std::memcpy(&c, text.data() + n - 4, 4);
  std::memcpy(&d, word + n - 4, 4);
  return a == b && c == d;
}

/// Whether a class member's key is `name`, written as a name or a string (`constructor`,
/// `"constructor"`), not computed.
inline bool keyIs(const Node* key, bool computed, std::string_view name) {
  if (computed) return false;
  if (auto* id = as<NodeKind::Identifier>(key)) return id->name == name;
  if (auto* lit = as<NodeKind::Literal>(key))
    return lit->literalKind == LiteralKind::String && lit->value == name;
  return false;
}

/// Binary operator precedence (`**` aside); -1 when the token is not a binary operator.
inline int binopPrec(Tok t) {
  switch (t) {
    case Tok::Coalesce:
    case Tok::OrOr:
      return 1;
    case Tok::AndAnd:
      return 2;
    case Tok::Pipe:
      return 3;
    case Tok::Caret:
      return 4;
    case Tok::Amp:
      return 5;
    case Tok::Eq:
    case Tok::Ne:
    case Tok::StrictEq:
    case Tok::StrictNe:
      return 6;
    case Tok::Lt:
    case Tok::Gt:
    case Tok::Le:
    case Tok::Ge:
    case Tok::KwInstanceof:
    case Tok::KwIn:
      return 7;
    case Tok::Shl:
    case Tok::Shr:
    case Tok::UShr:
      return 8;
    case Tok::Plus:
    case Tok::Minus:
      return 9;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Percent:
      return 10;
    default:
      return -1;
  }
}

/// Whether a token can begin an expression (`yield`'s operand, what follows type arguments);
/// `<` does where `lessThanStarts` says so (JSX, a type assertion).
inline bool startsExpression(Tok t, bool lessThanStarts) {
  switch (t) {
    case Tok::Name:
    case Tok::PrivateName:
    case Tok::Number:
    case Tok::BigInt:
    case Tok::String:
    case Tok::Template:
    case Tok::RegExp:
    case Tok::LBrace:
    case Tok::LBracket:
    case Tok::LParen:
    case Tok::Plus:
    case Tok::Minus:
    case Tok::Bang:
    case Tok::Tilde:
    case Tok::Inc:
    case Tok::Dec:
    case Tok::Slash:
    case Tok::SlashEq:
    case Tok::At:
    case Tok::KwThis:
    case Tok::KwSuper:
    case Tok::KwFunction:
    case Tok::KwClass:
    case Tok::KwNew:
    case Tok::KwImport:
    case Tok::KwNull:
    case Tok::KwTrue:
    case Tok::KwFalse:
    case Tok::KwTypeof:
    case Tok::KwVoid:
    case Tok::KwDelete:
      return true;
    case Tok::Lt:
      return lessThanStarts;
    default:
      return false;
  }
}

/// Scope flags (a bit set per scope).
namespace ScopeFlag {
inline constexpr uint32_t Top = 1;
inline constexpr uint32_t Function = 2;
inline constexpr uint32_t Async = 4;
inline constexpr uint32_t Generator = 8;
inline constexpr uint32_t Arrow = 16;
inline constexpr uint32_t SimpleCatch = 32;
inline constexpr uint32_t Super = 64;
inline constexpr uint32_t DirectSuper = 128;
inline constexpr uint32_t ClassStaticBlock = 256;
inline constexpr uint32_t ClassFieldInit = 512;
inline constexpr uint32_t Switch = 1024;
inline constexpr uint32_t Var = Top | Function | ClassStaticBlock;
}  // namespace ScopeFlag

/// How a name is bound (for redeclaration checks).
enum class Bind : uint8_t { None, Var, Lexical, Function, SimpleCatch, Outside };

/// TypeScript's member and parameter modifiers (public/private/protected as one), as bit numbers
/// of the set of those read so far.
enum class TsModifier : uint8_t {
  Accessibility,
  Static,
  Abstract,
  Readonly,
  Override,
  Declare,
  Accessor,
  Async
};
inline constexpr unsigned bit(TsModifier m) {
  return 1u << static_cast<unsigned>(m);
}

/// A modifier that, read before the one being checked, puts that one out of order, or with
/// `conflicts` cannot stand with it at all.
struct TsModifierRule {
  TsModifier earlier;
  bool conflicts = false;
};

/// Context of an expression that starts a `for` head: `in` is not an operator there.
enum class ForInit : uint8_t { No, Yes, Await };

/// Positions of constructs that are errors in one reading of an ambiguous expression and fine
/// in the other (expression vs pattern). -1 when absent.
struct DestructuringErrors {
  int64_t shorthandAssign = -1;
  int64_t trailingComma = -1;
  int64_t parenthesizedAssign = -1;
  int64_t parenthesizedBind = -1;
  int64_t doubleProto = -1;
};

/// Open-addressing set of (scope id, name) with per-entry flags. A closing scope drops its
/// entries (drop), so the table holds the names of open scopes only and a long file does not
/// make every lookup slower. Linear probing with backward-shift deletion: no tombstones pile
/// up as scopes open and close, so the table is only rebuilt when it grows. The log of added
/// entries and each entry point at each other, so a closing scope empties its slots without
/// looking its names up again.
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable();
  static constexpr uint16_t kLexical = 1, kVar = 2, kFunction = 4;
  /// The bits above these hold TypeScript's declaration kinds (Parser::TsDeclKind << kTsShift).
  static constexpr uint16_t kJavaScriptFlags = 7;
  static constexpr int kTsShift = 3;
  /// Flags recorded for `name` in `scope` (0 when absent).
  uint16_t get(uint32_t scope, std::string_view name) const;
  /// Adds flags; returns the flags held before.
  uint16_t add(uint32_t scope, std::string_view name, uint16_t flags) {
    uint16_t& held = flagsOf(scope, name);
    uint16_t before = held;
    held |= flags;
    return before;
  }
  /// The flags of (scope, name), entered with none when absent; valid until the next change.
  uint16_t& flagsOf(uint32_t scope, std::string_view name);
  /// Replaces the flags.
  void set(uint32_t scope, std::string_view name, uint16_t flags);
  /// Position in the log of added entries, taken when a scope opens.
  uint32_t mark() const { return logSize_; }
  /// Drops the entries added since `mark` whose scope id is `firstClosed` or above (the scope
  /// that closes and those opened inside it); entries added meanwhile for outer scopes stay.
  void drop(uint32_t mark, uint32_t firstClosed);
  /// Drops every entry.
  void clear() { drop(0, 0); }

 private:
  /// Trivial, so a new table is one clear of its memory (an empty slot is all zero).
  struct Entry {
    std::string_view name;
    uint32_t scope;
    uint32_t hash;
    uint16_t flags;
    bool used;
    /// Where the entry stands in the log.
    uint32_t logIndex;
  };
  /// An added entry: its slot (kept up to date as entries move) and its scope.
  struct Added {
    uint32_t slot;
    uint32_t scope;
  };
  static uint32_t hashOf(uint32_t scope, std::string_view name);
  /// The slot holding (scope, name), or the empty slot where it would go.
  size_t find(uint32_t scope, std::string_view name, uint32_t hash) const;
  /// Empties slot `i`, moving later entries of its probe run back so none is cut off.
  void erase(size_t i);
  void grow();
  /// Logs the new entry at slot `i`.
  void pushLog(size_t i) {
    if (logSize_ == logCap_) [[unlikely]]
      growLog();
    slots_[i].logIndex = logSize_;
    log_[logSize_++] = Added{static_cast<uint32_t>(i), slots_[i].scope};
  }
  /// Puts `e` in slot `i`, where its log record finds it.
  void place(size_t i, const Entry& e) {
    slots_[i] = e;
    log_[e.logIndex].slot = static_cast<uint32_t>(i);
  }
  void growLog();
  static constexpr size_t kFirstCapacity = 64;
  static constexpr size_t kSpares = 8;
  /// Blocks of kFirstCapacity slots kept on the thread (see grow).
  static std::unique_ptr<Entry[]>& spare(size_t i);
  static std::unique_ptr<Entry[]> takeSpare();
  static void keepSpare(std::unique_ptr<Entry[]> block);
  /// A power of two slots (none until the first entry). On the heap, not in the arena: a grown
  /// table would leave its old slots there, a few kilobytes per file.
  std::unique_ptr<Entry[]> slotStore_;
  std::unique_ptr<Added[]> logStore_;
  static constexpr uint32_t kFirstLog = 32;
  /// The log until it outgrows this (left unset: only the records below logSize_ are read).
  Added firstLog_[kFirstLog];
  Entry* slots_ = nullptr;
  size_t capacity_ = 0;
  Added* log_ = nullptr;
  uint32_t logSize_ = 0;
  uint32_t logCap_ = 0;
  size_t live_ = 0;
  /// The slot flagsOf found last (see there).
  size_t last_ = SIZE_MAX;
};

/// A stack of the parser's own bookkeeping (the items of lists being built, the open scopes):
/// a push is a compare and a store, and its room is neither zero-filled nor kept in the arena
/// (a grown stack would leave its old blocks there, beside the tree, for the rest of the call).
template <typename T, size_t kFirstCapacity>
class ScratchStack {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ScratchStack() = default;
  ScratchStack(const ScratchStack&) = delete;
  ScratchStack& operator=(const ScratchStack&) = delete;
  ~ScratchStack() {
    if (data_) std::allocator<T>().deallocate(data_, cap_);
  }
  size_t size() const { return top_; }
  bool empty() const { return top_ == 0; }
  T* data() { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[top_ - 1]; }
  const T& back() const { return data_[top_ - 1]; }
  void push(const T& item) {
    if (top_ == cap_) [[unlikely]]
      grow();
    data_[top_++] = item;
  }
  void pop() { --top_; }
  /// Drops the items above `size`.
  void truncate(size_t size) { top_ = size; }

 private:
  void grow() {
    size_t cap = cap_ ? cap_ * 2 : kFirstCapacity;
    T* data = std::allocator<T>().allocate(cap);
    if (top_) std::memcpy(static_cast<void*>(data), data_, top_ * sizeof(T));
    if (data_) std::allocator<T>().deallocate(data_, cap_);
    data_ = data;
    cap_ = cap;
  }
  T* data_ = nullptr;
  size_t top_ = 0;
  size_t cap_ = 0;
};

class Parser {
 public:
  Parser(Arena& arena, std::string_view source, SourceType type, bool module, ParseResult& out,
         StackGuard& guard);

  Program* parseTopLevel();
  /// The file used import/export, import.meta or top-level await.
  bool sawModuleSyntax() const { return sawModuleSyntax_; }
  /// The file used import/export declarations or import.meta (not only top-level await).
  bool sawModuleDeclarations() const { return sawModuleDeclarations_; }

  // ---- tokens (parser.cpp) ----------------------------------------------------------------
  const Token& tok() const { return lex_.token(); }
  Tok type() const { return lex_.token().type; }
  uint32_t start() const { return lex_.token().start; }
  void next(bool ignoreEscapedKeyword = false) {
    // Only a word written with escapes can be an escaped keyword.
    if (tok().escaped) [[unlikely]]
      checkEscapedKeyword(ignoreEscapedKeyword);
    lastTokStart_ = tok().start;
    lastTokEnd_ = tok().end;
    lex_.next();
  }
  bool eat(Tok t) {
    if (type() != t) return false;
    next();
    return true;
  }
  /// Reports the current token when it is a keyword written with escapes (unless ignored).
  void checkEscapedKeyword(bool ignoreEscapedKeyword);
  void expect(Tok t) {
    if (!eat(t)) reportExpected(t);
  }
  /// The error of expect() when another token stands there.
  void reportExpected(Tok t);
  bool isContextual(std::string_view word) const {
    return type() == Tok::Name && !tok().escaped && tok().value == word;
  }
  bool eatContextual(std::string_view word) {
    if (!isContextual(word)) return false;
    next();
    return true;
  }
  void expectContextual(std::string_view word) {
    if (!eatContextual(word)) reportExpectedContextual(word);
  }
  /// The error of expectContextual() when another token stands there.
  void reportExpectedContextual(std::string_view word);
  bool canInsertSemicolon() const {
    return type() == Tok::EndOfFile || type() == Tok::RBrace || tok().newlineBefore;
  }
  void semicolon() {
    if (!eat(Tok::Semi) && !canInsertSemicolon()) reportMissingSemicolon();
  }
  void reportMissingSemicolon();
  bool afterTrailingComma(Tok close, bool notNext = false) {
    if (type() != close) return false;
    if (!notNext) next();
    return true;
  }
  /// The token after the current one, read from plain source text: its first character (0 when
  /// only the lexer can tell: a comment, an escape, non-ASCII text, the end) and, when a plain
  /// name starts there, the name.
  struct PlainAhead {
    char c;
    std::string_view word;
  };
  PlainAhead plainAhead() const {
    size_t p = plain::skipSpace(src_, tok().end);
    if (p >= src_.size() || plain::stops(src_[p])) return {0, {}};
    PlainAhead ahead{src_[p], {}};
    if (plain::idStart(ahead.c) && !plain::name(src_, p, ahead.word)) return {0, {}};
    return ahead;
  }
  /// The first character of the token after the current one, 0 when only the lexer can tell.
  char plainAheadChar() const {
    size_t p = plain::skipSpace(src_, tok().end);
    return p < src_.size() && !plain::stops(src_[p]) ? src_[p] : 0;
  }
  /// The plain source text shows that the token after the current one is not the unescaped
  /// name `word` (false: it may be, or only the lexer can tell). Cheaper than plainAhead when
  /// the name that follows is mostly some other: it is not read to its end.
  /// Inlined, so that the word's known length makes its comparison a few loads.
  [[gnu::always_inline]] bool plainAheadIsNot(std::string_view word) const {
    size_t p = plain::skipSpace(src_, tok().end);
    if (p >= src_.size() || plain::stops(src_[p])) return false;
    // Text not starting with the word cannot spell it: an escape would make it another token.
    if (src_.size() - p < word.size() || std::memcmp(src_.data() + p, word.data(), word.size()) != 0)
      return true;
    size_t after = p + word.size();
    if (after >= src_.size()) return false;
    char c = src_[after];
    return c != '\\' && static_cast<unsigned char>(c) < 0x80 && plain::idPart(c);
  }
  /// Text of the current token for messages (shortened).
  std::string_view tokenDescription() const;

  // ---- diagnostics ------------------------------------------------------------------------
  /// Records an error and stops the parse.
  void raise(uint32_t pos, std::string_view message);
  void raise(uint32_t start, uint32_t end, std::string_view message);
  /// Records an early error; parsing goes on since the tree is still well formed.
  void raiseRecoverable(uint32_t pos, std::string_view message);
  void unexpected();
  void unexpectedAt(uint32_t pos);
  bool failed() const { return diags_.fatal; }
  std::string_view concat(std::initializer_list<std::string_view> parts) { return arena_.concat(parts); }

  // ---- nodes ------------------------------------------------------------------------------
  template <NodeKind K>
  typename LayoutOf<K>::type* startNode(uint32_t at) {
    return make<K>(arena_, Span{at, at});
  }
  template <typename T>
  T* finish(T* node) {
    node->span.end = lastTokEnd_;
    return node;
  }
  template <typename T>
  T* finishAt(T* node, uint32_t end) {
    node->span.end = end;
    return node;
  }
  Node* dummy();
  Node* copyIdentifier(Node* id);

  using NodeStack = ScratchStack<Node*, 64>;
  /// A node list under construction. Every list being built shares one stack (listStack_): a
  /// list remembers where its items start, pushes them, and finish() copies them into the arena
  /// at their exact size, so no list leaves outgrown buffers behind. Nested lists stack above
  /// the items of the list that encloses them and are gone before it goes on.
  class ListBuilder {
   public:
    explicit ListBuilder(Parser& p) : stack_(p.listStack_), arena_(p.arena_), base_(stack_.size()) {}
    ListBuilder(const ListBuilder&) = delete;
    ListBuilder& operator=(const ListBuilder&) = delete;
    ~ListBuilder() { stack_.truncate(base_); }
    void push(Node* node) { stack_.push(node); }
    uint32_t size() const { return static_cast<uint32_t>(stack_.size() - base_); }
    bool empty() const { return stack_.size() == base_; }
    Node*& operator[](uint32_t i) { return stack_[base_ + i]; }
    Node*& back() { return stack_.back(); }
    /// Starts over at the top of the stack (the builder must be empty): a list that is begun
    /// again after items of an enclosing list were pushed.
    void rebase() { base_ = stack_.size(); }
    /// The items as an arena list; the builder is empty afterwards.
    NodeList finish() {
      NodeList out = NodeList::copyOf(arena_, stack_.data() + base_, size());
      stack_.truncate(base_);
      return out;
    }

   private:
    NodeStack& stack_;
    Arena& arena_;
    size_t base_;
  };

  // ---- depth guard ------------------------------------------------------------------------
  /// Enters one level of recursion; false (with the diagnostic recorded once) when the stack
  /// is nearly exhausted.
  bool enterDepth() { return guard_.enter() || reportTooDeep(); }
  bool reportTooDeep();
  void leaveDepth() { guard_.leave(); }
  struct DepthScope {
    Parser& p;
    bool ok;
    explicit DepthScope(Parser& parser) : p(parser), ok(parser.enterDepth()) {}
    ~DepthScope() { p.leaveDepth(); }
  };
  /// A trial parse opened inside another (an ambiguous arrow head among another's parameters,
  /// type arguments in a computed key of type arguments): a level that fails has the text after
  /// it read again, so unclosed nesting of them cost quadratic time. Their nesting is capped, and
  /// input past the cap is rejected as nested too deeply, like any other nesting.
  static constexpr uint32_t kMaxTrialDepth = 64;
  struct TrialScope {
    Parser& p;
    explicit TrialScope(Parser& parser) : p(parser) {
      if (++p.trialDepth_ > kMaxTrialDepth) p.reportTooDeep();
    }
    ~TrialScope() { --p.trialDepth_; }
  };

  // ---- scopes (parser.cpp) ----------------------------------------------------------------
  struct Scope {
    uint32_t flags;
    uint32_t id;
    /// Flags of the nearest enclosing var scope and `this` scope (this one included), kept so
    /// the checks made for every identifier need not walk the scope stack.
    uint32_t varFlags;
    uint32_t thisFlags;
    /// For a simple catch scope: the parameter name, which a `var` may redeclare.
    std::string_view catchName;
    /// names_.mark() when the scope opened.
    uint32_t namesMark;
  };
  void enterScope(uint32_t flags);
  void exitScope() {
    names_.drop(scopes_.back().namesMark, scopes_.back().id);
    scopes_.pop();
  }
  Scope& currentScope() { return scopes_.back(); }
  const Scope& currentVarScope() const;
  const Scope& currentThisScope() const;
  bool treatFunctionsAsVarInScope(const Scope& s) const {
    return (s.flags & (ScopeFlag::Function | ScopeFlag::ClassStaticBlock)) ||
           (!inModule_ && (s.flags & ScopeFlag::Top));
  }
  bool treatFunctionsAsVar() const { return treatFunctionsAsVarInScope(scopes_.back()); }
  bool inFunction() const { return scopes_.back().varFlags & ScopeFlag::Function; }
  bool inGenerator() const { return scopes_.back().varFlags & ScopeFlag::Generator; }
  bool inAsync() const { return scopes_.back().varFlags & ScopeFlag::Async; }
  bool inClassStaticBlock() const { return scopes_.back().varFlags & ScopeFlag::ClassStaticBlock; }
  bool canAwait() const;
  bool allowReturn() const;
  bool allowSuper() const { return scopes_.back().thisFlags & ScopeFlag::Super; }
  bool allowDirectSuper() const { return scopes_.back().thisFlags & ScopeFlag::DirectSuper; }
  bool allowNewDotTarget() const;
  bool allowUsing() const;
  void declareName(std::string_view name, Bind binding, uint32_t pos);

  // ---- strictness and directives ----------------------------------------------------------
  /// Whether the statements starting at byte `from` begin with a "use strict" directive.
  bool strictDirective(uint32_t from) const;
  void adaptDirectivePrologue(NodeList& body);

  // ---- statements (parser_stmt.cpp) -------------------------------------------------------
  /// `context` is 0 for a statement list item, else the kind of single-statement position.
  /// Bits: kIf (body of `if`), kBody (body of a loop or `with`), kLabel (body of a label).
  enum StmtContext : uint8_t { kNoContext = 0, kIf = 1, kBody = 2, kLabel = 4 };
  Node* parseStatement(uint8_t context, bool topLevel = false);
  Node* parseStatementInner(uint8_t context, bool topLevel);
  Node* parseBreakContinue(bool isBreak);
  Node* parseDoStatement();
  Node* parseForStatement();
  Node* parseForAfterInit(Node* forNode, Node* init, int64_t awaitAt, uint32_t start);
  Node* parseFor(uint32_t start, Node* init);
  Node* parseForIn(uint32_t start, Node* init, bool isAwait);
  Node* parseIfStatement();
  Node* parseReturnStatement();
  Node* parseSwitchStatement();
  Node* parseThrowStatement();
  Node* parseTryStatement();
  Node* parseWhileStatement();
  Node* parseWithStatement();
  Node* parseLabeledStatement(uint32_t start, std::string_view name, Node* expr, uint8_t context);
  Node* parseExpressionStatement(uint32_t start, Node* expr);
  BlockStatement* parseBlock(bool newScope = true, bool exitStrict = false);
  Node* parseVarStatement(uint32_t start, std::string_view kind);
  VariableDeclaration* parseVar(VariableDeclaration* node, bool isFor, std::string_view kind);
  bool isLet(uint8_t context);
  bool isAsyncFunction();
  bool isUsingKeyword(bool isAwaitUsing, bool isFor);
  Node* parseFunctionStatement(uint32_t start, bool isAsync, bool declarationPosition);

  // ---- modules (parser_stmt.cpp) ----------------------------------------------------------
  Node* parseImport(uint32_t start);
  Node* parseExport(uint32_t start);
  Node* parseExportDefaultDeclaration();
  /// `{ a, b as c }` of an export (`export type { ... }` when `node` is type-only) and what
  /// may follow: a `from` clause, or else the local names, checked when the module ends.
  Node* parseExportList(ExportNamedDeclaration* node);
  Node* parseModuleExportName();
  void parseWithClause(NodeList& out);
  /// The comma before every item of a `{ ... }` list but the first; true when a trailing comma
  /// has just closed the list.
  bool listCommaEnds(bool& first, Tok close) {
    if (first) {
      first = false;
      return false;
    }
    expect(Tok::Comma);
    return afterTrailingComma(close);
  }
  /// The string after `from`; reports and returns null when something else stands there.
  Node* parseModuleSource();
  /// The end of an import or `export * from`: `from`, the module specifier, an optional
  /// `with { ... }` (`assert` in TypeScript) and the semicolon. False when the specifier is missing.
  bool parseFromClause(Node*& source, NodeList& attributes);
  /// `* as name` of an import, bound as `bind`.
  Node* parseImportNamespace(Bind bind);
  /// The bindings of an import after its default one: `* as ns` or `{ a, b as c }` (with the
  /// `type` modifiers of TypeScript), added to `specifiers`.
  void parseImportBindings(ImportDeclaration* node, ListBuilder& specifiers);
  /// The specifiers and the `from` clause that end an import with bindings.
  Node* finishImport(ImportDeclaration* node, ListBuilder& specifiers);
  /// The exported name of `export { local }` without `as`: a copy of the local name.
  Node* copyExportName(Node* local);
  void checkExport(std::string_view name, uint32_t pos);
  bool shouldParseExportStatement();

  // ---- expressions (parser_expr.cpp) ------------------------------------------------------
  /// Inline: most expressions are no sequence, and this runs for every expression statement,
  /// argument of a statement and JSX expression container.
  Node* parseExpression(ForInit forInit = ForInit::No, DestructuringErrors* refErrors = nullptr) {
    uint32_t startPos = start();
    Node* expr = parseMaybeAssign(forInit, refErrors);
    if (type() == Tok::Comma) return parseSequence(startPos, expr, forInit, refErrors);
    return expr;
  }
  /// The rest of a sequence expression after its first item `first` (from `startPos`).
  Node* parseSequence(uint32_t startPos, Node* first, ForInit forInit, DestructuringErrors* refErrors);
  Node* parseMaybeAssign(ForInit forInit = ForInit::No, DestructuringErrors* refErrors = nullptr,
                         bool parenItem = false);
  /// `operand`, when given, is the first operand already parsed (from `startPos`).
  Node* parseMaybeConditional(ForInit forInit, DestructuringErrors* refErrors, bool allowArrowReturnType,
                              Node* operand, uint32_t startPos);
  Node* parseExprOps(ForInit forInit, DestructuringErrors* refErrors, Node* operand, uint32_t startPos);
  Node* parseExprOp(Node* left, uint32_t leftStart, int minPrec, ForInit forInit);
  Node* buildBinary(uint32_t start, Node* left, Node* right, Tok op);
  Node* parseMaybeUnary(DestructuringErrors* refErrors, bool sawUnary, bool incDec, ForInit forInit);
  /// What follows an operand in parseMaybeUnary: postfix `++`/`--`, then `**`.
  Node* parsePostfix(Node* expr, uint32_t startPos, bool sawUnary, bool incDec, ForInit forInit);
  Node* parseExponent(Node* expr, uint32_t startPos, bool sawUnary, bool incDec, ForInit forInit);
  Node* parseExprSubscripts(DestructuringErrors* refErrors, ForInit forInit);
  Node* parseOperand(DestructuringErrors* refErrors, ForInit forInit);
  Node* parsePlainOperand(uint32_t startPos, ForInit forInit);
  Node* parseNameAtom(bool canBeArrow, ForInit forInit);
  Node* parseSubscripts(Node* base, uint32_t start, bool noCalls, ForInit forInit);
  /// The current token may continue a subscript chain (`.`, `?.`, `[`, `(`, a template, and
  /// TypeScript's `!`, `<`, `<<`); a chain at any other token is complete.
  bool atSubscript() const {
    Tok t = type();
    return t == Tok::Dot || t == Tok::LParen || t == Tok::LBracket || t == Tok::QuestionDot ||
           t == Tok::Template || (ts_ && (t == Tok::Bang || t == Tok::Lt || t == Tok::Shl));
  }
  Node* parseSubscript(Node* base, uint32_t start, bool noCalls, bool maybeAsyncArrow, bool optionalChained,
                       ForInit forInit, bool& stop);
  Node* parseExprAtom(DestructuringErrors* refErrors, ForInit forInit, bool forNew = false);
  Node* parseExprImport(bool forNew);
  Node* parseLiteral();
  Node* parseParenExpression();
  Node* parseParenAndDistinguishExpression(bool canBeArrow, ForInit forInit);
  Node* parseNew();
  Node* parseTemplate(bool isTagged);
  /// Splits items that alternate between two lists (template quasis and expressions).
  void splitAlternating(ListBuilder& parts, NodeList& even, NodeList& odd);
  Node* parseTemplateElement(bool isTagged);
  /// A template's chunks and, between them, its placeholders (types in a template literal
  /// type, else expressions), alternating on `parts`, through the closing backtick.
  void parseTemplateParts(ListBuilder& parts, bool isTagged, bool types);
  Node* parseObj(bool isPattern, DestructuringErrors* refErrors);
  Node* parseProperty(bool isPattern, DestructuringErrors* refErrors);
  void parsePropertyValue(Property* prop, bool isPattern, bool isGenerator, bool isAsync, uint32_t startPos,
                          DestructuringErrors* refErrors, bool containsEsc);
  void parseGetterSetter(Property* prop);
  /// Parses a property key into `key`/`computed`.
  Node* parsePropertyName(bool& computed);
  Node* parseMethod(bool isGenerator, bool isAsync, bool allowDirectSuper, uint32_t start);
  Node* parseArrowExpression(uint32_t start, NodeList params, bool isAsync, ForInit forInit);
  void parseFunctionBody(Node* fn, NodeList& params, bool isArrow, bool isMethod, ForInit forInit);
  Node* parseFunction(uint32_t start, int statementFlags, bool isAsync, ForInit forInit);
  void parseFunctionParams(NodeList& params);
  void parseExprList(NodeList& out, Tok close, bool allowTrailingComma, bool allowEmpty,
                     DestructuringErrors* refErrors);
  Node* parseSpread(DestructuringErrors* refErrors);
  /// The text of the current token where it serves as an identifier name (a name or a keyword);
  /// reports the token and returns false otherwise. Consumes nothing.
  bool readNameText(std::string_view& out);
  bool readNameText(Text& out) {
    std::string_view text = out;
    bool ok = readNameText(text);
    out = text;
    return ok;
  }
  /// `import.` / `new.` of a meta property: the node with its `meta` name; `.` consumed.
  LayoutOf<NodeKind::MetaProperty>::type* startMetaProperty(uint32_t startPos, std::string_view keyword);
  /// The property after `keyword.`, reported unless it is `property` as written without escapes.
  void parseMetaPropertyName(LayoutOf<NodeKind::MetaProperty>::type* node, uint32_t startPos,
                             std::string_view keyword, std::string_view property);
  Node* parseIdent(bool liberal = false);
  Node* parseIdentInline(bool liberal);
  Node* parsePrivateIdent();
  Node* parseYield(ForInit forInit);
  Node* parseAwait(ForInit forInit);
  /// `mayBeKeyword` false: the name comes from a name token, which never spells a keyword.
  void checkUnreserved(Node* id, bool mayBeKeyword = true);
  void checkPropClash(Node* prop, bool& hasProto, DestructuringErrors* refErrors);
  bool isAsyncProp(Property* prop) const;

  // ---- patterns (parser_expr.cpp) ---------------------------------------------------------
  Node* toAssignable(Node* node, bool isBinding, DestructuringErrors* refErrors = nullptr);
  void toAssignableList(NodeList& list, bool isBinding);
  Node* parseRestBinding();
  Node* parseBindingAtom();
  void parseBindingList(NodeList& out, Tok close, bool allowEmpty, bool allowTrailingComma,
                        bool allowModifiers = false);
  Node* parseAssignableListItem(bool allowModifiers);
  Node* parseMaybeDefault(uint32_t start, Node* left = nullptr);
  /// `clashScope` names a fresh scope of scratch_ in which duplicate parameter names are
  /// caught, or is kParamsInScope to catch them in the function's own scope; 0 allows duplicates.
  static constexpr uint32_t kParamsInScope = UINT32_MAX;
  void checkLValSimple(Node* expr, Bind binding = Bind::None, uint32_t clashScope = 0);
  void checkLValPattern(Node* expr, Bind binding = Bind::None, uint32_t clashScope = 0);
  void checkLValInnerPattern(Node* expr, Bind binding = Bind::None, uint32_t clashScope = 0);
  void checkParams(NodeList& params, bool allowDuplicates);
  /// Calls `each` with every identifier a binding pattern declares (`a`, `c` and `d` of
  /// `{ a, b: [c = 1], ...d }`), in source order: the names an export or a declaration adds.
  /// Nesting past the stack's room is reported as nested too deeply.
  template <typename Each>
  void forEachBoundName(const Node* pattern, Each& each) {
    struct Depth {
      Parser& p;
      bool enter() { return p.enterDepth(); }
      void leave() { p.leaveDepth(); }
    } depth{*this};
    syntax::forEachBoundName(depth, pattern, each);
  }
  bool checkPatternErrors(DestructuringErrors* refErrors, bool isAssign);
  /// Whether `refErrors` holds errors that only an expression reading has (or, with andThrow,
  /// reports them). Runs after every subexpression: the common case, no such error, is inline.
  bool checkExpressionErrors(DestructuringErrors* refErrors, bool andThrow = false) {
    if (!refErrors || (refErrors->shorthandAssign < 0 && refErrors->doubleProto < 0)) return false;
    if (!andThrow) return true;
    reportExpressionErrors(*refErrors);
    return false;
  }
  void reportExpressionErrors(const DestructuringErrors& refErrors);
  void checkYieldAwaitInDefaultParams();
  static bool isSimpleAssignTarget(const Node* expr);
  static bool isSimpleParamList(const NodeList& params);
  void validateRegExp(uint32_t start, std::string_view pattern, std::string_view flags);

  // ---- classes and decorators (parser_class.cpp) ------------------------------------------
  Node* parseClass(uint32_t start, bool isStatement, bool nullableId, NodeList decorators);
  Node* parseClassElement(bool constructorAllowsSuper);
  bool isClassElementNameStart() const;
  Node* parseClassElementName(bool& computed);
  Node* parseClassMethod(Node* method, bool isGenerator, bool isAsync, bool allowsDirectSuper);
  Node* parseClassField(Node* field);
  Node* parseClassStaticBlock(uint32_t start);
  void parseDecorators(NodeList& out);
  Node* parseDecorator();
  void enterClassBody();
  void exitClassBody();
  bool declarePrivateName(Node* element);

  // ---- JSX (parser_jsx.cpp) ---------------------------------------------------------------
  /// How the token after a JSX element is scanned: ordinary code, more children, or a tag.
  enum class JsxAfter : uint8_t { Code, Children, Tag };
  /// The current token is `<` in an expression position.
  Node* parseJsxElementAt(uint32_t start);
  /// The current token is the one after `<` (scanned in tag mode).
  Node* parseJsxElement(uint32_t start, JsxAfter after);
  Node* parseJsxElementName();
  Node* parseJsxAttributeName();
  Node* parseJsxIdentifier();
  Node* parseJsxAttributeValue();
  /// Whether `<` here starts JSX rather than a comparison (`a < b`).
  bool looksLikeJsx();
  void nextJsxChild();
  void nextJsxTag();
  void nextAfterJsx(JsxAfter after);

  // ---- TypeScript (parser_ts*.cpp; the try* hooks do nothing for JavaScript sources) ------
  bool ts() const { return ts_; }
  /// `: T` → TSTypeAnnotation, else null.
  Node* tryParseTypeAnnotation() {
    // Inline: asked at every binding, which mostly has none.
    if (!ts_ || type() != Tok::Colon) return nullptr;
    return parseTypeAnnotationAfterColon();
  }
  /// The current token is the `:` of an annotation.
  Node* parseTypeAnnotationAfterColon();
  /// A return type: `: T`, `: x is T`, `: asserts x`.
  Node* tryParseReturnType();
  /// `<T extends U = V, const W>` on a declaration, else null.
  Node* tryParseTypeParameters();
  /// `<T>` after a JSX element name (the current token was scanned in tag mode).
  Node* tryParseTypeArguments();
#include "syntax/parser/parser_ts_members.inc"

  // ---- state ------------------------------------------------------------------------------
  Arena& arena_;
  std::string_view src_;
  ParseResult& out_;
  DiagnosticSink diags_;
  Lexer lex_;
  StackGuard& guard_;
  SourceType type_;
  bool ts_ = false;
  bool jsx_ = false;
  bool inModule_ = false;
  bool commonJs_ = false;
  bool strict_ = false;
  bool sawModuleSyntax_ = false;
  bool sawModuleDeclarations_ = false;
  bool nestedTooDeep_ = false;
  uint32_t trialDepth_ = 0;

  uint32_t lastTokStart_ = 0;
  uint32_t lastTokEnd_ = 0;
  int64_t potentialArrowAt_ = -1;
  bool potentialArrowInForAwait_ = false;
  int64_t statementStart_ = -1;
  uint32_t yieldPos_ = 0;
  uint32_t awaitPos_ = 0;
  uint32_t awaitIdentPos_ = 0;

  ScratchStack<Scope, 16> scopes_;
  uint32_t nextScopeId_ = 1;
  /// Names declared in the open scopes: how JavaScript binds them (NameTable::kJavaScriptFlags)
  /// and, in TypeScript, which kinds of declaration merge there (tsDeclareName).
  NameTable names_;

  struct Label {
    std::string_view name;
    uint8_t kind;  // 0 none, 1 loop, 2 switch
    int64_t statementStart;
  };
  std::vector<Label> labels_;
  size_t labelBase_ = 0;

  /// Exported names (module), and `export { x }` locals that must be declared at the top level.
  NameTable exportedNames_;
  std::vector<Node*> pendingExportLocals_;

  struct PrivateFrame {
    uint32_t id;
    size_t usedStart;
  };
  std::vector<PrivateFrame> privateFrames_;
  std::vector<Node*> privateUsed_;
  NameTable privateDeclared_;
  /// Short-lived sets (parameter names, import attribute keys), each under a fresh scope id.
  NameTable scratch_;
  /// No two of these sets are alive at once, so a fresh one also drops the previous one.
  uint32_t freshScratchScope() {
    scratch_.clear();
    return nextScopeId_++;
  }
  /// Decoded pattern of the regular expression being validated (reused).
  std::vector<uint32_t> regexpBuffer_;
  /// Items of the lists being built (ListBuilder).
  NodeStack listStack_;
};

}  // namespace jsx::syntax
