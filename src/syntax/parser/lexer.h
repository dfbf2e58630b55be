#pragma once
// The lexer: one pass over the UTF-8 bytes, driven by the parser. The parser decides the goal of
// ambiguous characters (`/` as division or regular expression, `}` closing a template
// substitution, JSX text and tags) by asking for a rescan, so the lexer keeps no syntactic
// context of its own. Tokens carry views into the source; only decoded strings and identifiers
// with escapes are copied into the arena.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/utf8.h"
#include "syntax/parser/token.h"

namespace jsx::syntax {

/// Where diagnostics go. A fatal diagnostic stops the parse: the lexer then reports end of input.
struct DiagnosticSink {
  ArenaVector<Diagnostic> list;
  bool fatal = false;
};

class Lexer {
 public:
  Lexer(Arena& arena, std::string_view source, ArenaVector<Comment>& comments, DiagnosticSink& diags);

  /// HTML-like comments (`<!--`, `-->`) are comments in scripts only.
  void setModule(bool module) { module_ = module; }

  const Token& token() const { return tok_; }
  std::string_view source() const { return {src_, len_}; }

  /// Scans the next token in the ordinary goal.
  void next();
  /// The current token is `/` or `/=`: scans it again as a regular expression literal.
  void rescanRegExp();
  /// The current token is the `}` that closes a template substitution: scans the next chunk.
  void rescanTemplateContinuation();
  /// Scans the next token as JSX child content: text up to `{` or `<`, or one of those.
  void nextJsxChild();
  /// Scans the next token inside a JSX tag: names may contain `-`, strings have no escapes.
  void nextJsxTag();
  /// The current token starts with `>` (`>>`, `>=`, ...): shortens it to the single `>`.
  void rescanGreater();
  /// The current token starts with `<` (`<<`, `<=`): shortens it to the single `<`.
  void rescanLess();

  struct Snapshot {
    Token tok;
    uint32_t pos;
    uint32_t comments;
    uint32_t diags;
    bool fatal;
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& s);
  /// Scans the token after the current one without consuming anything.
  Token peek();

  /// Records a diagnostic; a fatal one ends the token stream.
  void error(uint32_t start, uint32_t end, std::string_view message, bool fatal = true);
  /// Moves to the end of input after a fatal error so every loop of the parser terminates.
  void stop();

  Arena& arena() { return arena_; }

 private:
  /// White space and comments from `at` up to the next token (newline_ tells whether a line
  /// ended).
  void skipSpaceRun(uint32_t at);
  void skipSpaceSlow();
  void skipLineComment(uint32_t from, CommentKind kind, uint32_t skip);
  void skipBlockComment();
  void addComment(CommentKind kind, uint32_t start, uint32_t textStart, uint32_t textEnd, uint32_t end);
  // The hot paths (a token after one space or none, a plain word) stay inline in next() and
  // nextJsxTag(); the rest is out of line so those paths need no saved registers.
  [[gnu::noinline]] void nextAfterSpace(uint32_t at);
  void scanAfterSpace(uint32_t start, bool newline);
  void scanToken(uint32_t start);
  [[gnu::noinline]] void scanOther(uint32_t start);
  [[gnu::noinline]] void nextJsxTagAfterSpace(uint32_t at);
  void scanJsxTagAfterSpace();
  [[gnu::noinline]] void scanJsxTagOther(uint32_t start);
  const char* wordEnd(const char* q, const char* end, uint8_t part) const;
  void scanIdentifier(uint32_t start, bool privateName);
  bool scanIdentifierTail(uint32_t start, std::string_view& out, bool& escaped, bool allowDash);
  void scanNumber(uint32_t start);
  [[gnu::noinline]] void scanNumberSlow(uint32_t start);
  void scanString(char quote);
  [[gnu::noinline]] void scanEscapedString(char quote, uint32_t start, uint32_t p);
  void scanTemplateChunk(uint32_t start, uint32_t contentStart);
  void scanJsxString(char quote);
  void unexpectedCharacter(uint32_t start);
  /// Reads one escape after `\` at pos_ into `out`; returns false when it is not valid.
  /// `legacyOctal` reports `\1`-style escapes; templates reject them.
  bool readEscape(char*& out, bool& legacyOctal, bool inTemplate);
  bool readHex(uint32_t digits, uint32_t& value);
  bool readCodePointEscape(uint32_t& cp);
  uint32_t decodeUtf8(uint32_t at, uint32_t& length) const;
  bool isLineTerminatorAt(uint32_t at, uint32_t& length) const;
  /// Clears the flags the previous token may have left (each scan sets `value` and `raw`).
  void resetToken(bool newline) {
    tok_.newlineBefore = newline;
    tok_.escaped = false;
    tok_.legacyOctal = false;
    tok_.invalidEscape = false;
    tok_.templateTail = false;
  }
  void finish(Tok type, uint32_t start) {
    tok_.type = type;
    setSpan(start, pos_);
  }
  /// Stores both ends with one 8-byte store: the parser reads them with one load as soon as
  /// the token is scanned, and a load that spans two smaller stores in flight waits for both
  /// to reach the cache (a stall of a dozen cycles per token).
  void setSpan(uint32_t start, uint32_t end) {
    static_assert(offsetof(Token, end) == offsetof(Token, start) + sizeof(uint32_t));
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    const uint64_t both = std::endian::native == std::endian::little ? (uint64_t{end} << 32) | start
                                                                     : (uint64_t{start} << 32) | end;
    std::memcpy(reinterpret_cast<char*>(&tok_) + offsetof(Token, start), &both, sizeof both);
  }
  /// Sets `value` and `raw` with a store each (a chained assignment reads the first back).
  void setText(std::string_view value, std::string_view raw) {
    tok_.value = value;
    tok_.raw = raw;
  }
  /// The end-of-input token, out of line: its stores stay off the paths of the other tokens.
  [[gnu::noinline]] void endOfInput(bool newline);

  Arena& arena_;
  const char* src_;
  uint32_t len_;
  uint32_t pos_ = 0;
  Token tok_;
  ArenaVector<Comment>& comments_;
  DiagnosticSink& diags_;
  bool module_ = false;
  bool newline_ = false;
  /// The last byte of the source is no part of a word, so word loops stop inside the source.
  bool wordsEndInside_ = false;
};

/// The keyword token of `word`, or Tok::Name.
Tok keywordTok(std::string_view word);

}  // namespace jsx::syntax
