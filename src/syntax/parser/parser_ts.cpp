// TypeScript in expressions and parameters: speculative arrow functions with type parameters,
// annotated parameters and return types; type assertions; `as`/`satisfies`; non-null
// assertions; type arguments on calls, `new`, tagged templates and instantiation expressions;
// parameter properties and decorators. The ambiguous forms are decided as the TypeScript
// compiler decides them: a token look-ahead first, and a trial parse rewound with lexer
// snapshots only when the look-ahead cannot tell.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

// ---- state ---------------------------------------------------------------------------------

Parser::State Parser::saveState() const {
  // The three stacks are saved by size only, so a rewind can drop what a trial pushed but cannot
  // bring back an entry it popped. A trial must therefore never pop below the depth recorded here.
  // A new parser field that a trial can change has to be added both here and in restoreState, in
  // the order State declares.
  return State{lex_.snapshot(),
               lastTokStart_,
               lastTokEnd_,
               potentialArrowAt_,
               potentialArrowInForAwait_,
               yieldPos_,
               awaitPos_,
               awaitIdentPos_,
               strict_,
               sawModuleSyntax_,
               noConditionalTypes_,
               scopes_.size(),
               labels_.size(),
               privateUsed_.size()};
}

// Brings the parser back to the token where saveState ran. The memo tables notArrowAt_ and
// notTypeArgumentsAt_ are not part of State on purpose: they have to outlive the rewind, or a
// failed trial would be run again at the same offset.
void Parser::restoreState(const State& s) {
  if (nestedTooDeep_) {
    // The depth guard stays tripped: keep its diagnostic and stop, a second attempt would fail too.
    lex_.stop();
    return;
  }
  lex_.restore(s.lex);
  lastTokStart_ = s.lastTokStart;
  lastTokEnd_ = s.lastTokEnd;
  potentialArrowAt_ = s.potentialArrowAt;
  potentialArrowInForAwait_ = s.potentialArrowInForAwait;
  yieldPos_ = s.yieldPos;
  awaitPos_ = s.awaitPos;
  awaitIdentPos_ = s.awaitIdentPos;
  strict_ = s.strict;
  sawModuleSyntax_ = s.sawModuleSyntax;
  noConditionalTypes_ = s.noConditionalTypes;
  while (scopes_.size() > s.scopes) exitScope();
  // Labels and private-name uses recorded during the trial are cut off here. Text that is parsed a
  // second time would otherwise record them twice.
  if (labels_.size() > s.labels) labels_.resize(s.labels);
  if (privateUsed_.size() > s.privateUsed) privateUsed_.resize(s.privateUsed);
}

// ---- tokens --------------------------------------------------------------------------------

bool Parser::tsIsIdentifier() const {
  return type() == Tok::Name;
}

// When the text cannot be read as a name, the node comes back without finish() and the token is
// not consumed, so a caller that loops over names has to make progress itself.
Node* Parser::tsParseIdentifierName() {
  auto* node = startNode<NodeKind::Identifier>(start());
  if (!readNameText(node->name)) return node;
  next(true);
  return finish(node);
}

namespace {

// The names of the modifiers, by TsModifier (no rule names an accessibility modifier as the
// earlier one).
constexpr std::string_view kTsModifierNames[] = {"",         "static",  "abstract", "readonly",
                                                 "override", "declare", "accessor", "async"};

// A parameter property's order: accessibility, `override`, then `readonly`.
constexpr TsModifierRule kParameterAccessibilityOrder[] = {{TsModifier::Readonly}, {TsModifier::Override}};
// Each rule names a modifier that must not have been seen yet when the current one arrives.
// `readonly` needs no list of its own, since it comes last.
constexpr TsModifierRule kParameterOverrideOrder[] = {{TsModifier::Readonly}};

}  // namespace

// Any second accessibility word counts as a repeat, so `public private x` gets the same message as
// `public public x`. The error is recoverable and parsing goes on.
void Parser::tsModifierRepeated(uint32_t at, std::string_view w) {
  if (w == "public" || w == "private" || w == "protected")
    raiseRecoverable(at, "Accessibility modifier already seen");
  else
    raiseRecoverable(at, concat({"`", w, "` modifier already seen"}));
}

// Reports at most one problem for each modifier, the first rule whose modifier is already in
// `seen`. For `readonly public x`, `w` is `public` and `seen` holds Readonly, which gives
// "`public` modifier must precede `readonly` modifier".
void Parser::tsModifierOrder(uint32_t at, std::string_view w, unsigned seen,
                             std::span<const TsModifierRule> rules) {
  for (const TsModifierRule& rule : rules) {
    if (!(seen & bit(rule.earlier))) continue;
    // The enum value is the index into the name table, so the table must stay in the order of
    // TsModifier.
    std::string_view earlier = kTsModifierNames[static_cast<unsigned>(rule.earlier)];
    raiseRecoverable(
        at, concat({"`", w, rule.conflicts ? "` modifier cannot be used with `" : "` modifier must precede `",
                    earlier, "` modifier"}));
    return;
  }
}

// Tells a modifier from a member that merely has its name. In `readonly x` a name follows and the
// word is a modifier; in `readonly = 1` or `static()` the next token is not in this set and the
// word is the name itself. Keywords are accepted because they are valid member names.
bool Parser::tsCanFollowModifier(const Token& t) const {
  return t.type == Tok::LBracket || t.type == Tok::LBrace || t.type == Tok::Star || t.type == Tok::Ellipsis ||
         t.type == Tok::Name || isKeyword(t.type) || t.type == Tok::String || t.type == Tok::Number ||
         t.type == Tok::BigInt || t.type == Tok::PrivateName;
}

// Peeks without consuming anything. Apart from `static`, a modifier must share a line with what
// follows: `declare`, a line break and `x` are two members, while `static` still applies across
// the break.
bool Parser::tsNextTokenCanFollowModifier() {
  bool isStatic = tsIs("static");
  Token n = lex_.peek();
  if (!isStatic && n.newlineBefore) return false;
  return tsCanFollowModifier(n);
}

namespace {

bool isParameterModifier(std::string_view w) {
  return w == "public" || w == "private" || w == "protected" || w == "readonly" || w == "override";
}

// Wider than the set that is legal on a parameter. tsParseParameter uses it to recognise a
// misplaced word such as `static` and report it, instead of taking it for the parameter's name.
bool isAnyModifierWord(std::string_view w) {
  return isParameterModifier(w) || w == "static" || w == "abstract" || w == "declare" || w == "export" ||
         w == "accessor" || w == "async";
}

bool isBinaryOperatorToken(Tok t) {
  return binopPrec(t) >= 0 || t == Tok::StarStar;  // `**` binds on its own, right to left
}

// tsIsParenthesizedArrow looks one to three tokens ahead at every `(` and, in .tsx files, every
// `<` that starts an expression. Those tokens are mostly plain text (`(props) =>`, `<div class`):
// the two functions below read such text straight from the source and answer -2 for anything
// else (comments, escapes, non-ASCII, rare forms), which the lexer then reads.
using namespace plain;

// `<` + name in a .tsx file: a generic arrow when `,`, `=` or `extends` follows the name.
int jsxLtArrowVerdict(std::string_view src, size_t p) {
  // `p` starts just past the `<`. The result is 1 for a generic arrow, 0 for an element and -2
  // when the lexer has to decide; there is no -1 here, so this form never needs a trial parse.
  p = skipSpace(src, p);
  if (p >= src.size()) return -2;
  char first = src[p];
  std::string_view word;
  p = name(src, p, word);
  if (!p) return stops(first) || idStart(first) ? -2 : 0;  // `<>` opens a fragment
  Tok t = keywordTok(word);
  if (t == Tok::KwConst) return -2;
  if (t != Tok::Name) return 0;
  p = skipSpace(src, p);
  if (p >= src.size()) return -2;
  char c = src[p];
  if (c == ',') return 1;
  if (c == '=') {
    char d = p + 1 < src.size() ? src[p + 1] : '\0';
    return d == '=' || d == '>' ? 0 : 1;  // `<T = U>` but not `==` or `=>`
  }
  // Any word that begins with `e` goes to the lexer, because one character cannot tell `<T extends
  // U>` from an attribute such as `<div editable>`. Another letter, as in `<div class`, settles on
  // 0.
  if (c == 'e' || stops(c)) return -2;  // `extends`
  return 0;
}

// `(` at the start of an expression: 1 surely an arrow, 0 surely not, -1 a trial parse tells.
int parenArrowVerdict(std::string_view src, size_t p) {
  // `p` starts just past the `(`. The answers must agree with the token version in
  // tsIsParenthesizedArrow, which handles the same cases whenever this scan returns -2.
  size_t n = src.size();
  p = skipSpace(src, p);
  if (p >= n) return -2;
  char c = src[p];
  // Empty parentheses are no expression, so `()` before `:`, `{` or `=>` is an arrow head. The `{`
  // case accepts a head whose `=>` was forgotten, so that the error is reported at the missing
  // arrow.
  if (c == ')') {
    p = skipSpace(src, p + 1);
    if (p >= n) return -2;
    char d = src[p];
    if (d == ':' || d == '{') return 1;
    if (d == '=') return p + 1 < n && src[p + 1] == '>' ? 1 : 0;
    return stops(d) ? -2 : 0;
  }
  // `({a})` and `([a])` can be a literal or a destructured parameter, and the difference may only
  // show after the closing parenthesis.
  if (c == '[' || c == '{') return -1;
  // No parameter starts with `<` (JSX, a type assertion) or `-`; `<!` and `--` may open comments.
  if ((c == '<' && !(p + 1 < n && src[p + 1] == '!')) || (c == '-' && !(p + 1 < n && src[p + 1] == '-')))
    return 0;
  // Three dots can only start a rest parameter here. A single dot may begin a number such as `.5`
  // and is left to the lexer.
  if (c == '.') {
    if (p + 2 < n && src[p + 1] == '.' && src[p + 2] == '.') return 1;
    return -2;
  }
  std::string_view word;
  size_t end = name(src, p, word);
  if (!end) return stops(c) ? -2 : 0;
  Tok t = keywordTok(word);
  // After a modifier word the next token matters too: `(readonly x` is a parameter property while
  // `(readonly)` is an ordinary name. `async` is excluded because `(async x => x)` holds an arrow
  // inside the parentheses, and it falls through to the general rules.
  if (t == Tok::Name && word != "async" && isAnyModifierWord(word)) return -2;
  if (t != Tok::Name && t != Tok::KwThis) return 0;
  p = skipSpace(src, end);
  if (p >= n) return -2;
  char d = src[p];
  if (d == ':') return 1;
  // `(a, b)` and `(a)` read the same as an expression and as a parameter list, so only what
  // follows the `)` can decide.
  if (d == ',' || d == ')') return -1;
  // `(a = 1)` may be an assignment or a default value and gets -1. `(a == b)` is a comparison and
  // `(a => a)` wraps an arrow of its own, so both give 0.
  if (d == '=') {
    char e = p + 1 < n ? src[p + 1] : '\0';
    return e == '=' || e == '>' ? 0 : -1;
  }
  // `?` needs one more token, as `(a?: T)` is a parameter but `(a ? b : c)` is a conditional.
  if (d == '?' || stops(d)) return -2;
  return 0;
}

}  // namespace

// ---- arrow functions -----------------------------------------------------------------------

int Parser::tsIsParenthesizedArrow() {
  // The quick scan works on source offsets and never moves the lexer, so this path needs no
  // snapshot. `<` outside .tsx skips it, and so does a leading `async`, whose token is a name.
  if (type() == Tok::LParen || (jsx_ && type() == Tok::Lt)) {
    int verdict =
        type() == Tok::LParen ? parenArrowVerdict(src_, tok().end) : jsxLtArrowVerdict(src_, tok().end);
    if (verdict != -2) return verdict;
  }
  // From here on the look-ahead consumes tokens, so each return has to go through `done`, which
  // puts the lexer back on the first token.
  Lexer::Snapshot snap = lex_.snapshot();
  auto done = [&](int r) {
    lex_.restore(snap);
    return r;
  };
  if (tsIs("async")) {
    lex_.next();
    // No line break may stand between `async` and the parameters. With one, `async` is a plain
    // identifier and the parentheses are a call.
    if (lex_.token().newlineBefore) return done(0);
    if (type() != Tok::LParen && type() != Tok::Lt) return done(0);
  }
  Tok first = type();
  lex_.next();
  Tok second = type();
  if (first == Tok::LParen) {
    if (second == Tok::RParen) {
      lex_.next();
      Tok third = type();
      return done(third == Tok::Arrow || third == Tok::Colon || third == Tok::LBrace ? 1 : 0);
    }
    if (second == Tok::LBracket || second == Tok::LBrace) return done(-1);
    if (second == Tok::Ellipsis) return done(1);
    if (second == Tok::Name && !tok().escaped && tok().value != "async" && isAnyModifierWord(tok().value)) {
      Token n = lex_.peek();
      if (n.type == Tok::Name) {
        lex_.next();
        // `(readonly as T)` casts a variable called `readonly`, whereas `(readonly x` can only be
        // a parameter.
        return done(tsIs("as") ? 0 : 1);
      }
    }
    if (second != Tok::Name && second != Tok::KwThis) return done(0);
    lex_.next();
    switch (type()) {
      case Tok::Colon:
        return done(1);
      case Tok::Question: {
        lex_.next();
        Tok t = type();
        // A `?` directly before `:`, `,`, `=` or `)` marks an optional parameter, since a
        // conditional would need an expression there.
        return done(t == Tok::Colon || t == Tok::Comma || t == Tok::Assign || t == Tok::RParen ? 1 : 0);
      }
      case Tok::Comma:
      case Tok::Assign:
      case Tok::RParen:
        return done(-1);
      default:
        return done(0);
    }
  }
  // `<`
  if (second != Tok::Name && second != Tok::KwConst) return done(0);
  if (jsx_) {
    // In .tsx `<T>` opens an element; `<T,>`, `<T extends U>` and `<T = U>` start generic arrows.
    if (second == Tok::KwConst) lex_.next();
    lex_.next();
    Tok third = type();
    if (third == Tok::KwExtends) {
      lex_.next();
      Tok fourth = type();
      // `extends` can also be an attribute name. `<T extends>`, `<T extends=...>` and `<T
      // extends/>` are elements, while anything else after it is taken as the constraint of a type
      // parameter.
      return done(fourth == Tok::Assign || fourth == Tok::Gt || fourth == Tok::Slash ? 0 : 1);
    }
    return done(third == Tok::Comma || third == Tok::Assign ? 1 : 0);
  }
  // Outside .tsx, `<T>(x)` may be a type assertion on a parenthesized value or the head of a
  // generic arrow, so a trial decides.
  return done(-1);
}

// Returns null with the parser back on its starting token when there is no arrow, and the caller
// can then parse an ordinary expression. A sure verdict is parsed once, with its errors reported
// as real ones; only -1 pays for a saved state and a trial.
Node* Parser::tsTryParseArrow(ForInit forInit, bool allowReturnType) {
  Tok t = type();
  if (t != Tok::LParen && t != Tok::Lt && !tsIs("async")) return nullptr;
  uint32_t startPos = start();
  if (startPos < notArrowAt_.size() && notArrowAt_[startPos]) return nullptr;
  int verdict = tsIsParenthesizedArrow();
  if (verdict == 0) return nullptr;
  bool isAsync = tsIs("async");
  if (verdict == 1) {
    if (isAsync) next();
    return tsParseParenthesizedArrow(startPos, isAsync, false, forInit, true);
  }
  State saved = saveState();
  {
    // The trial scope closes at the end of this block, so it is over before restoreState runs. A
    // successful arrow is returned without any rewind.
    TrialScope trial(*this);
    if (isAsync) next();
    if (Node* arrow = tsParseParenthesizedArrow(startPos, isAsync, true, forInit, allowReturnType))
      return arrow;
  }
  restoreState(saved);
  // Allocated at the first failed trial, so a source without one pays nothing. The extra element
  // keeps the end-of-source offset a valid index.
  if (notArrowAt_.empty()) notArrowAt_.resize(src_.size() + 1);
  // In `((((a))))` each outer trial parses the inner parentheses again. Remembering the failed
  // offsets lets the later passes skip the inner trials, which would otherwise multiply with the
  // nesting depth.
  notArrowAt_[startPos] = true;
  return nullptr;
}

// Expects the current token to be `(` or `<`, with `async` already consumed. In speculative mode
// each step checks failed() and a mismatch returns null, leaving the rewind to tsTryParseArrow.
// Otherwise a mismatch is raised as an error and a dummy node is returned.
Node* Parser::tsParseParenthesizedArrow(uint32_t startPos, bool isAsync, bool speculative, ForInit forInit,
                                        bool allowReturnType) {
  Node* typeParameters = nullptr;
  if (type() == Tok::Lt) {
    typeParameters = tsParseTypeParameters(true);
    if (speculative && failed()) return nullptr;
  }
  if (type() != Tok::LParen) {
    if (speculative) return nullptr;
    expect(Tok::LParen);
    return dummy();
  }
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_, oldAwaitIdentPos = awaitIdentPos_;
  // Zeroed so that after the list these hold only a `yield` or `await` found in the parameters.
  // The early null returns leave them changed, which is fine because the caller's restoreState
  // resets them.
  yieldPos_ = awaitPos_ = awaitIdentPos_ = 0;
  next();
  NodeList params;
  parseBindingList(params, Tok::RParen, false, true, true);
  if (speculative && failed()) return nullptr;
  bool hasReturnColon = type() == Tok::Colon;
  Node* returnType = nullptr;
  if (hasReturnColon) {
    returnType = tryParseReturnType();
    if (speculative && failed()) return nullptr;
  }
  if (type() != Tok::Arrow || tok().newlineBefore) {
    if (speculative) return nullptr;
    if (type() == Tok::Arrow)
      raise(start(), "Line terminator not permitted before arrow");
    else
      expect(Tok::Arrow);
    return dummy();
  }
  // Both checks read the positions gathered from the parameters, so they must come before the
  // outer values are put back below.
  checkYieldAwaitInDefaultParams();
  if (isAsync && awaitIdentPos_ > 0)
    raise(awaitIdentPos_, "Cannot use `await` as an identifier inside an async function");
  yieldPos_ = oldYieldPos;
  awaitPos_ = oldAwaitPos;
  awaitIdentPos_ = oldAwaitIdentPos;
  next();  // =>
  // A ban on return types carries over to an expression body: in `a ? (b) => (c) : d` the last `:`
  // belongs to the conditional, not to an arrow starting at `(c)`. A block body does not need it,
  // as its braces separate it from the conditional.
  if (type() != Tok::LBrace) arrowNoReturnType_ = !allowReturnType;
  // The head is an arrow's: its body opens no deeper level of trials (curried arrows nest
  // freely).
  if (speculative) --trialDepth_;
  Node* node = parseArrowExpression(startPos, params, isAsync, forInit);
  if (speculative) ++trialDepth_;
  arrowNoReturnType_ = false;
  // The type parameters and return type were parsed before the arrow node existed, so they are
  // attached only now.
  if (auto* arrow = as<NodeKind::ArrowFunctionExpression>(node)) {
    arrow->typeParameters = typeParameters;
    arrow->returnType = returnType;
  }
  // `a ? (b): c => d` is `a ? (b) : (c => d)` unless another `:` follows the arrow.
  if (speculative && !allowReturnType && hasReturnColon && type() != Tok::Colon && !failed()) return nullptr;
  return node;
}

// ---- type assertions, `as`, `satisfies` ------------------------------------------------------

Node* Parser::tsParseTypeAssertion() {
  auto* node = startNode<NodeKind::TSTypeAssertion>(start());
  next();  // <
  node->typeAnnotation = type() == Tok::KwConst ? nullptr : tsParseType();
  // A null annotation stands for `<const>`, which is stored as a type reference to an identifier
  // named `const`, the same shape that `as const` gets.
  if (!node->typeAnnotation) {
    auto* ref = startNode<NodeKind::TSTypeReference>(start());
    auto* id = startNode<NodeKind::Identifier>(start());
    id->name = "const";
    next();
    ref->typeName = finish(id);
    node->typeAnnotation = finish(ref);
  }
  tsRescanGreater();
  expect(Tok::Gt);
  // The operand is read at unary level, so `<T>a + b` means `(<T>a) + b`.
  node->expression = parseMaybeUnary(nullptr, true, false, ForInit::No);
  return finish(node);
}

// Null tells the caller that no such operator applies at this precedence. In `a + b as T` the
// right side of `+` is parsed with a higher minimum, so `b` is returned alone and the cast then
// wraps the whole sum.
Node* Parser::tsTryParseAsExpression(Node* left, uint32_t leftStart, int minPrec) {
  // `as` and `satisfies` bind like the relational operators (precedence 7), left to right.
  if (!(tsIs("as") || tsIs("satisfies")) || tok().newlineBefore || 7 <= minPrec) return nullptr;
  return tsParseAsExpression(left, leftStart);
}

Node* Parser::tsParseAsExpression(Node* left, uint32_t leftStart) {
  // Has to be read before next() moves past the keyword, because both the `const` case and the
  // choice of node depend on it.
  bool isSatisfies = tsIs("satisfies");
  next();
  Node* annotation;
  if (!isSatisfies && type() == Tok::KwConst) {
    auto* ref = startNode<NodeKind::TSTypeReference>(start());
    auto* id = startNode<NodeKind::Identifier>(start());
    id->name = "const";
    next();
    ref->typeName = finish(id);
    annotation = finish(ref);
  } else {
    annotation = tsParseType();
  }
  if (isSatisfies) {
    auto* node = startNode<NodeKind::TSSatisfiesExpression>(leftStart);
    node->expression = left;
    node->typeAnnotation = annotation;
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSAsExpression>(leftStart);
  node->expression = left;
  node->typeAnnotation = annotation;
  return finish(node);
}

// ---- subscripts ----------------------------------------------------------------------------

bool Parser::tsCanFollowTypeArgumentsInExpression() {
  switch (type()) {
    case Tok::LParen:
    case Tok::Template:
      return true;
    // A `>` after the list would be a shift or comparison, `+`/`-` a unary operand.
    case Tok::Lt:
    case Tok::Gt:
    case Tok::Shr:
    case Tok::UShr:
    case Tok::Ge:
    case Tok::ShrEq:
    case Tok::UShrEq:
    case Tok::Plus:
    case Tok::Minus:
    case Tok::Shl:
    case Tok::Le:
    case Tok::ShlEq:
      return false;
    default:
      break;
  }
  // A new line or a binary operator cannot continue a comparison after `>`, so the list stands by
  // itself, as in `f<T> || g`.
  if (tok().newlineBefore || isBinaryOperatorToken(type())) return true;
  // These two are name tokens and would otherwise look like the start of an operand in the final
  // test.
  if (tsIs("as") || tsIs("satisfies")) return true;
  // `a < b > c` stays a pair of comparisons because `c` starts an expression, while `f<T>;` and
  // `f<T>)` are accepted as type arguments.
  return !startsExpression(type(), true);
}

Node* Parser::tsTryParseTypeArgumentsInExpression() {
  // The outcome depends only on the text from this `<` on (and on whether conditional types are
  // allowed), so a failed trial is not repeated.
  const uint32_t at = start();
  // A failure while conditional types are off might be a success where they are on, so the table
  // is neither read nor written in that mode.
  const bool memo = !noConditionalTypes_;
  if (memo && at < notTypeArgumentsAt_.size() && notTypeArgumentsAt_[at]) return nullptr;
  State saved = saveState();
  {
    TrialScope trial(*this);
    // In `f<<T>(x: T) => void>(g)` the lexer has joined two opening brackets into `<<`; the rescan
    // makes the first one a token of its own.
    if (type() == Tok::Shl) lex_.rescanLess();
    Node* args = tsParseTypeArguments(true);
    if (!failed() && tsCanFollowTypeArgumentsInExpression()) return args;
  }
  restoreState(saved);
  // Once the depth guard has tripped, the failure says nothing about the text at this offset, so
  // it is not recorded.
  if (memo && !nestedTooDeep_) {
    if (notTypeArgumentsAt_.empty()) notTypeArgumentsAt_.resize(src_.size() + 1);
    notTypeArgumentsAt_[at] = true;
  }
  return nullptr;
}

// Handles one subscript for each call and returns the new base, or null when the current token
// starts none of the TypeScript forms. `stop` is set after an error that should end the caller's
// chain, with the base returned as it was.
Node* Parser::tsTryParseSubscript(Node* base, uint32_t startPos, bool noCalls, bool& stop) {
  bool optional = false;
  if (type() == Tok::QuestionDot) {
    // `f?.<T>(x)`: the only TypeScript subscript after `?.`.
    Token n = lex_.peek();
    if (n.type != Tok::Lt || noCalls) return nullptr;
    next();
    optional = true;
  } else if (type() == Tok::Bang && !tok().newlineBefore) {
    // The line-break test keeps a `!` on the next line free to begin a new statement.
    next();
    auto* node = startNode<NodeKind::TSNonNullExpression>(startPos);
    node->expression = base;
    return finish(node);
  }
  if (type() != Tok::Lt && type() != Tok::Shl) return nullptr;
  Node* typeArguments = tsTryParseTypeArgumentsInExpression();
  if (!typeArguments) {
    // The `?.` is already consumed, so null alone would hide it from the caller; the error has to
    // be raised first.
    if (optional) unexpected();
    return nullptr;
  }
  // Under `noCalls`, as for the callee in `new Foo<T>(x)`, the `(` is left alone and the type
  // arguments end up in an instantiation expression below.
  if (!noCalls && type() == Tok::LParen) {
    next();
    DestructuringErrors refErrors;
    // Made right away, the room for the type arguments grows the new node in place.
    auto* node = withTrailingNode(arena_, startNode<NodeKind::CallExpression>(startPos), typeArguments);
    node->callee = base;
    node->optional = optional;
    parseExprList(node->arguments, Tok::RParen, true, false, &refErrors);
    // Errors that are only legal in a pattern, such as `{a = 1}`, are collected while the
    // arguments are parsed. A call with type arguments can no longer turn into a parameter list,
    // so they are reported here.
    checkExpressionErrors(&refErrors, true);
    return finish(node);
  }
  if (type() == Tok::Template) {
    if (optional) {
      raise(start(), "Optional chaining cannot appear in the tag of a tagged template");
      stop = true;
      return base;
    }
    auto* node = startNode<NodeKind::TaggedTemplateExpression>(startPos);
    node->tag = base;
    node->typeArguments = typeArguments;
    node->quasi = parseTemplate(true);
    return finish(node);
  }
  if (optional) {
    // A `?.` under `noCalls` has already returned and a `(` would have been taken as a call, so
    // this expect is certain to report the missing parenthesis.
    expect(Tok::LParen);
    stop = true;
    return base;
  }
  auto* node = startNode<NodeKind::TSInstantiationExpression>(startPos);
  node->expression = base;
  node->typeArguments = typeArguments;
  finish(node);
  // `f<T>.x` and `f<T>?.x` are errors, but `f<T>?.(x)` is an optional call and passes. The node is
  // returned either way.
  if (type() == Tok::Dot || (type() == Tok::QuestionDot && lex_.peek().type != Tok::LParen))
    raiseRecoverable(start(), "An instantiation expression cannot be followed by a property access");
  return node;
}

// ---- parameters and bindings ---------------------------------------------------------------

size_t Parser::tsParamCount(const NodeList& params) {
  // A leading `this` only declares a type and is not a real parameter, so `(this: Foo, a)` counts
  // as 1.
  if (!params.empty()) {
    auto* first = as<NodeKind::Identifier>(params[0]);
    if (first && first->name == "this" && first->span.end - first->span.start >= 4) return params.size() - 1;
  }
  return params.size();
}

// The result may be a different node from the one passed in, because an identifier is rebuilt with
// the annotation trailing it. Callers must store the returned pointer and drop the old one. Node
// kinds that cannot carry a type come back unchanged.
Node* Parser::tsSetBindingType(Node* binding, Node* annotation, bool optional) {
  // The binding kinds keep these fields in different layouts.
  auto set = [&](auto* n) {
    if (annotation) n->typeAnnotation = annotation;
    if (optional) n->optional = true;
  };
  switch (binding->type) {
    case NodeKind::Identifier: {
      auto* id = as<NodeKind::Identifier>(binding);
      if (optional) id->optional(true);
      if (annotation) binding = withTrailingNode(arena_, id, annotation);
      break;
    }
    case NodeKind::ObjectPattern:
      set(as<NodeKind::ObjectPattern>(binding));
      break;
    case NodeKind::ArrayPattern:
      set(as<NodeKind::ArrayPattern>(binding));
      break;
    case NodeKind::RestElement:
      set(as<NodeKind::RestElement>(binding));
      break;
    case NodeKind::AssignmentPattern:
      set(as<NodeKind::AssignmentPattern>(binding));
      break;
    default:
      return binding;
  }
  // The span only ever grows. For `x: number` at offset 0 the name ends at 1 and the annotation at
  // 9, so the binding ends at 9.
  if (annotation && annotation->span.end > binding->span.end) binding->span.end = annotation->span.end;
  return binding;
}

Node* Parser::tsParseParameterTail(Node* binding, bool allowOptional) {
  if (type() == Tok::Question) {
    if (!allowOptional) raiseRecoverable(start(), "A binding pattern cannot be optional here");
    next();
    binding = tsSetBindingType(binding, nullptr, true);
    // After next(), lastTokEnd_ is the end of the `?`, which the binding has to cover even when no
    // annotation follows.
    if (lastTokEnd_ > binding->span.end) binding->span.end = lastTokEnd_;
  }
  binding = tsRoomForBindingType(binding);
  if (Node* annotation = tryParseTypeAnnotation()) binding = tsSetBindingType(binding, annotation, false);
  return binding;
}

Node* Parser::tsParseParameter() {
  // Parameter properties belong to this list only: nested functions in defaults start afresh.
  bool ctorParams = ctorParams_;
  ctorParams_ = false;
  uint32_t startPos = start();
  NodeList decorators;
  if (type() == Tok::At) parseDecorators(decorators);
  std::string_view accessibility;
  bool isStatic = false, anyModifier = false;
  unsigned seen = 0;
  // A modifier word counts only if something that can begin a binding follows on the same line.
  // `(readonly x)` has a modifier, while in `(readonly, x)` the word is the parameter's name. An
  // escaped spelling is never a modifier.
  while (type() == Tok::Name && !tok().escaped && isAnyModifierWord(tok().value)) {
    Token n = lex_.peek();
    if (n.newlineBefore || !(n.type == Tok::Name || n.type == Tok::LBrace || n.type == Tok::LBracket ||
                             n.type == Tok::Ellipsis || n.type == Tok::KwThis || isKeyword(n.type)))
      break;
    std::string_view w = tok().value;
    bool accessibilityWord = w == "public" || w == "private" || w == "protected";
    if (accessibilityWord || w == "readonly" || w == "override") {
      TsModifier mod = accessibilityWord ? TsModifier::Accessibility
                       : w == "readonly" ? TsModifier::Readonly
                                         : TsModifier::Override;
      if (seen & bit(mod))
        tsModifierRepeated(start(), w);
      else if (mod == TsModifier::Accessibility)
        tsModifierOrder(start(), w, seen, kParameterAccessibilityOrder);
      else if (mod == TsModifier::Override)
        tsModifierOrder(start(), w, seen, kParameterOverrideOrder);
      seen |= bit(mod);
      if (mod == TsModifier::Accessibility) accessibility = w;
    } else {
      // The misplaced word is still consumed and still sets anyModifier, so the rest is parsed as
      // a parameter property and the name after it is not lost.
      raiseRecoverable(start(), concat({"`", w, "` modifier cannot appear on a parameter"}));
      if (w == "static") isStatic = true;
    }
    anyModifier = true;
    next();
  }
  Node* param;
  // With a modifier in front, `this` is not accepted as a receiver parameter and goes to
  // parseBindingAtom like any other token.
  if (type() == Tok::KwThis && !anyModifier) {
    auto* id = startNode<NodeKind::Identifier>(start());
    id->name = "this";
    next();
    finish(id);
    param = tsParseParameterTail(id, true);
  } else if (type() == Tok::Ellipsis) {
    auto* rest = startNode<NodeKind::RestElement>(startPos);
    next();
    rest->argument = parseBindingAtom();
    // Sets the end of the span before the annotation is parsed, since tsSetBindingType compares
    // against it. It is finished again below if an initializer follows.
    finish(rest);
    if (type() == Tok::Question) raiseRecoverable(start(), "A rest parameter cannot be optional");
    tsParseParameterTail(rest, true);  // a rest element keeps its type in place
    if (eat(Tok::Assign)) {
      // eat() has already moved on, so lastTokStart_ points at the `=`. The value is parsed anyway
      // to keep the following parameters in step.
      raiseRecoverable(lastTokStart_, "A rest parameter cannot have an initializer");
      rest->value = parseMaybeAssign();
      finish(rest);
    }
    param = rest;
  } else {
    Node* binding = tsParseParameterTail(parseBindingAtom(), true);
    // With a modifier or decorator in front, the default pattern starts at the binding: in
    // `private x = 1` it begins at offset 8, and the property node around it begins at 0. Without
    // them both starts are the same.
    param = parseMaybeDefault(anyModifier || !decorators.empty() ? binding->span.start : startPos, binding);
  }
  // Put back only after the default value has been parsed; the next parameter of the same
  // constructor needs the flag again.
  ctorParams_ = ctorParams;
  if (anyModifier) {
    // Looks through a default value, so that `private {a} = b` is reported as a binding pattern
    // too.
    Node* inner =
        param->type == NodeKind::AssignmentPattern ? as<NodeKind::AssignmentPattern>(param)->left : param;
    if (!ctorParams)
      raiseRecoverable(startPos, "A parameter property is only allowed in a constructor implementation");
    else if (param->type == NodeKind::RestElement)
      raiseRecoverable(startPos, "A parameter property cannot be declared using a rest parameter");
    else if (inner->type != NodeKind::Identifier)
      raiseRecoverable(startPos, "A parameter property may not be declared using a binding pattern");
    auto* prop = startNode<NodeKind::TSParameterProperty>(startPos);
    prop->accessibility = accessibility;
    prop->readonly = seen & bit(TsModifier::Readonly);
    prop->override = seen & bit(TsModifier::Override);
    prop->isStatic = isStatic;
    prop->parameter = param;
    prop->decorators = decorators;
    return finish(prop);
  }
  switch (param->type) {
    case NodeKind::Identifier:
      // Room for the list may move the identifier, so the result replaces `param`. The other kinds
      // hold their decorators in a field and stay where they are.
      param = withTrailingList(arena_, as<NodeKind::Identifier>(param), decorators);
      break;
    case NodeKind::ObjectPattern:
      as<NodeKind::ObjectPattern>(param)->decorators = decorators;
      break;
    case NodeKind::ArrayPattern:
      as<NodeKind::ArrayPattern>(param)->decorators = decorators;
      break;
    case NodeKind::RestElement:
      as<NodeKind::RestElement>(param)->decorators = decorators;
      break;
    case NodeKind::AssignmentPattern:
      as<NodeKind::AssignmentPattern>(param)->decorators = decorators;
      break;
    default:
      break;
  }
  return param;
}

void Parser::tsParseDeclaratorSuffix(VariableDeclarator* decl) {
  // The definite mark in `let x!: T` applies to a plain name on the same line. Before a pattern
  // the `!` is not consumed here.
  if (type() == Tok::Bang && !tok().newlineBefore && decl->id->type == NodeKind::Identifier) {
    decl->definite = true;
    next();
  }
  // Both this call and tsSetBindingType may return another node, so decl->id is assigned again
  // each time.
  decl->id = tsRoomForBindingType(decl->id);
  if (Node* annotation = tryParseTypeAnnotation()) decl->id = tsSetBindingType(decl->id, annotation, false);
}

Node* Parser::tsParseDecorator() {
  auto* node = startNode<NodeKind::Decorator>(start());
  next();  // @
  // Parsing stops after member accesses and calls, so `@a.b(c) x` takes `a.b(c)` and leaves `x` to
  // the declaration that follows.
  node->expression = parseExprSubscripts(nullptr, ForInit::No);
  return finish(node);
}

}  // namespace jsx::syntax
