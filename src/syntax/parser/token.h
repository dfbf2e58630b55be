#pragma once
// Tokens of the JavaScript, JSX and TypeScript lexical grammar.

#include <cstdint>
#include <string_view>

namespace jsx::syntax {

// clang-format off
#define JSX_PUNCTUATORS(X)                                                                        \
  X(LBrace, "{") X(RBrace, "}") X(LParen, "(") X(RParen, ")") X(LBracket, "[") X(RBracket, "]")    \
  X(Semi, ";") X(Comma, ",") X(Dot, ".") X(Ellipsis, "...") X(Question, "?") X(QuestionDot, "?.")  \
  X(Colon, ":") X(Arrow, "=>") X(At, "@") X(Assign, "=") X(Eq, "==") X(StrictEq, "===")            \
  X(Ne, "!=") X(StrictNe, "!==") X(Lt, "<") X(Gt, ">") X(Le, "<=") X(Ge, ">=") X(Shl, "<<")        \
  X(Shr, ">>") X(UShr, ">>>") X(Plus, "+") X(Minus, "-") X(Star, "*") X(Slash, "/")                \
  X(Percent, "%") X(StarStar, "**") X(Inc, "++") X(Dec, "--") X(Amp, "&") X(Pipe, "|")             \
  X(Caret, "^") X(Bang, "!") X(Tilde, "~") X(AndAnd, "&&") X(OrOr, "||") X(Coalesce, "??")         \
  X(PlusEq, "+=") X(MinusEq, "-=") X(StarEq, "*=") X(SlashEq, "/=") X(PercentEq, "%=")             \
  X(StarStarEq, "**=") X(ShlEq, "<<=") X(ShrEq, ">>=") X(UShrEq, ">>>=") X(AmpEq, "&=")            \
  X(PipeEq, "|=") X(CaretEq, "^=") X(AndAndEq, "&&=") X(OrOrEq, "||=") X(CoalesceEq, "?\?=")
// clang-format on

/// Reserved words that are always keywords (when written without escapes).
// clang-format off
#define JSX_KEYWORDS(X)                                                                           \
  X(Break, "break") X(Case, "case") X(Catch, "catch") X(Class, "class") X(Const, "const")          \
  X(Continue, "continue") X(Debugger, "debugger") X(Default, "default") X(Delete, "delete")        \
  X(Do, "do") X(Else, "else") X(Export, "export") X(Extends, "extends") X(Finally, "finally")      \
  X(For, "for") X(Function, "function") X(If, "if") X(Import, "import") X(In, "in")                \
  X(Instanceof, "instanceof") X(New, "new") X(Return, "return") X(Super, "super")                  \
  X(Switch, "switch") X(This, "this") X(Throw, "throw") X(Try, "try") X(Typeof, "typeof")          \
  X(Var, "var") X(Void, "void") X(While, "while") X(With, "with") X(Null, "null") X(True, "true")  \
  X(False, "false")
// clang-format on

enum class Tok : uint8_t {
  EndOfFile,
  Name,         // identifier or contextual keyword; `value` is the decoded name
  PrivateName,  // `#x`; `value` is the name without `#`
  Number,
  BigInt,
  String,    // `value` is the cooked text
  Template,  // a template chunk: `value` cooked, `raw` raw; `templateTail` ends with a backtick
  RegExp,    // `value` is the pattern, `raw` the flags
  JsxText,
  Hashbang,
#define X(Name, Text) Name,
  JSX_PUNCTUATORS(X)
#undef X
      KeywordFirst_,
#define X(Name, Text) Kw##Name,
  JSX_KEYWORDS(X)
#undef X
      Count_
};

inline bool isKeyword(Tok t) {
  return t > Tok::KeywordFirst_ && t < Tok::Count_;
}

/// Source text of a punctuator or keyword, or a description for the other kinds.
std::string_view tokText(Tok t);

struct Token {
  Tok type = Tok::EndOfFile;
  /// A line terminator stands between the previous token and this one.
  bool newlineBefore = false;
  /// The word was written with a unicode escape (so it is never a keyword).
  bool escaped = false;
  /// String or number uses a legacy octal form (`"\01"`, `010`, `08`), not allowed in strict code.
  bool legacyOctal = false;
  /// Template chunk ends the template (with the backtick).
  bool templateTail = false;
  /// Template chunk has an escape that is invalid (cooked value undefined).
  bool invalidEscape = false;
  uint32_t start = 0;
  uint32_t end = 0;
  /// Position of the offending escape for `legacyOctal`/`invalidEscape` diagnostics.
  uint32_t escapePos = 0;
  std::string_view value;
  std::string_view raw;
  double number = 0;
};

}  // namespace jsx::syntax
