// Expressions: assignment, conditional, binary (precedence climbing), unary, subscripts, atoms,
// literals, templates, object literals and functions.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {

// Maps an operator token to the operator stored in the node. buildBinary uses it for logical and
// arithmetic operators alike, and the default gives Op::None for a token that is no binary
// operator.
Op binaryOp(Tok t) {
  switch (t) {
    case Tok::Coalesce:
      return Op::Coalesce;
    case Tok::OrOr:
      return Op::Or;
    case Tok::AndAnd:
      return Op::And;
    case Tok::Pipe:
      return Op::BitOr;
    case Tok::Caret:
      return Op::BitXor;
    case Tok::Amp:
      return Op::BitAnd;
    case Tok::Eq:
      return Op::Eq;
    case Tok::Ne:
      return Op::Ne;
    case Tok::StrictEq:
      return Op::StrictEq;
    case Tok::StrictNe:
      return Op::StrictNe;
    case Tok::Lt:
      return Op::Lt;
    case Tok::Gt:
      return Op::Gt;
    case Tok::Le:
      return Op::Le;
    case Tok::Ge:
      return Op::Ge;
    case Tok::KwInstanceof:
      return Op::Instanceof;
    case Tok::KwIn:
      return Op::In;
    case Tok::Shl:
      return Op::Shl;
    case Tok::Shr:
      return Op::Shr;
    case Tok::UShr:
      return Op::UShr;
    case Tok::Plus:
      return Op::Plus;
    case Tok::Minus:
      return Op::Minus;
    case Tok::Star:
      return Op::Mul;
    case Tok::Slash:
      return Op::Div;
    case Tok::Percent:
      return Op::Mod;
    case Tok::StarStar:
      return Op::Exp;
    default:
      return Op::None;
  }
}

// Op::None doubles as the answer "no assignment here": parseMaybeAssign asks this for whatever
// token follows its left side, and returns that side as it is when the answer is None.
Op assignOp(Tok t) {
  switch (t) {
    case Tok::Assign:
      return Op::Assign;
    case Tok::PlusEq:
      return Op::AddAssign;
    case Tok::MinusEq:
      return Op::SubAssign;
    case Tok::StarEq:
      return Op::MulAssign;
    case Tok::SlashEq:
      return Op::DivAssign;
    case Tok::PercentEq:
      return Op::ModAssign;
    case Tok::StarStarEq:
      return Op::ExpAssign;
    case Tok::ShlEq:
      return Op::ShlAssign;
    case Tok::ShrEq:
      return Op::ShrAssign;
    case Tok::UShrEq:
      return Op::UShrAssign;
    case Tok::AmpEq:
      return Op::BitAndAssign;
    case Tok::PipeEq:
      return Op::BitOrAssign;
    case Tok::CaretEq:
      return Op::BitXorAssign;
    case Tok::AndAndEq:
      return Op::AndAssign;
    case Tok::OrOrEq:
      return Op::OrAssign;
    case Tok::CoalesceEq:
      return Op::CoalesceAssign;
    default:
      return Op::None;
  }
}

// Plus and Minus give the same Op values as in binaryOp, so the node kind, unary or binary, tells
// the two uses apart. `++` and `--` are in the table as well, and parseMaybeUnary has to separate
// them because they build an UpdateExpression. `await` is missing because it arrives as a name
// token.
Op prefixOp(Tok t) {
  switch (t) {
    case Tok::Plus:
      return Op::Plus;
    case Tok::Minus:
      return Op::Minus;
    case Tok::Bang:
      return Op::Not;
    case Tok::Tilde:
      return Op::BitNot;
    case Tok::KwTypeof:
      return Op::Typeof;
    case Tok::KwVoid:
      return Op::Void;
    case Tok::KwDelete:
      return Op::Delete;
    case Tok::Inc:
      return Op::Increment;
    case Tok::Dec:
      return Op::Decrement;
    default:
      return Op::None;
  }
}

// Tokens after which no operator, postfix or assignment can continue an expression.
// Tokens that start an operand parsePlainOperand reads.
bool startsPlainOperand(Tok t) {
  // Other literals, such as regular expressions, BigInts and `null`, take the longer way through
  // parseExprAtom. Tok::Name also covers words with a meaning of their own, such as `async` and
  // `await`; parseMaybeAssign rules out `await` itself.
  return t == Tok::Name || t == Tok::String || t == Tok::Number;
}

// These are the tokens after which no operator, postfix or assignment can go on, which lets
// parseMaybeAssign return at once. `?` must stay out of the list because it starts a conditional,
// and so must `=>` and the operators.
bool endsOperand(Tok t) {
  return t == Tok::Comma || t == Tok::RParen || t == Tok::RBrace || t == Tok::RBracket || t == Tok::Semi ||
         t == Tok::Colon || t == Tok::EndOfFile;
}

// Parentheses are looked through so that `delete (x)` is refused in strict mode just like `delete
// x`. A member access such as `x.y` gives false.
bool isLocalVariableAccess(const Node* n) {
  if (n->type == NodeKind::Identifier) return true;
  if (auto* p = as<NodeKind::ParenthesizedExpression>(n)) return isLocalVariableAccess(p->expression);
  return false;
}

// A member access or call written with `?.`: the chain that holds it becomes a ChainExpression.
bool isOptionalLink(const Node* n) {
  if (auto* m = as<NodeKind::MemberExpression>(n)) return m->optional;
  if (auto* c = as<NodeKind::CallExpression>(n)) return c->optional;
  return false;
}

// Looks through optional chains and parentheses, so `delete a?.#b` and `delete (a.#b)` are caught
// as well as `delete a.#b`. The outermost member decides: `a.#b.c` ends in a plain property and
// gives false.
bool isPrivateFieldAccess(const Node* n) {
  if (auto* m = as<NodeKind::MemberExpression>(n)) return m->property->type == NodeKind::PrivateIdentifier;
  if (auto* c = as<NodeKind::ChainExpression>(n)) return isPrivateFieldAccess(c->expression);
  if (auto* p = as<NodeKind::ParenthesizedExpression>(n)) return isPrivateFieldAccess(p->expression);
  return false;
}

// Bit 0 stands for 'a' and bit 25 for 'z'. The argument must be a lowercase letter, or the shift
// count leaves that range.
constexpr uint32_t letterBit(char c) {
  return uint32_t(1) << (c - 'a');
}

// First letters of the names checkUnreserved restricts (yield, await, arguments, enum and the
// strict-mode reserved words), by length: most identifiers are let through on this test alone.
constexpr uint32_t kRestrictedFirst[11] = {
    0,
    0,
    0,
    letterBit('l'),                   // let
    letterBit('e'),                   // enum
    letterBit('y') | letterBit('a'),  // yield, await
    letterBit('p') | letterBit('s'),  // public, static
    letterBit('p'),                   // package, private
    0,
    letterBit('a') | letterBit('i') | letterBit('p'),  // arguments, interface, protected
    letterBit('i'),                                    // implements
};

// The length test keeps the index within the table's 11 entries. A first character below 'a' makes
// the subtraction negative, which turns into a huge unsigned value and fails `c < 26`, so `Foo`,
// `_x` and `$` are rejected there. Example: `styles` has length 6 and 's' is bit 18, which is set,
// so it passes on to the exact comparison; `foo` has length 3, where only 'l' is set, and stops
// here.
[[gnu::always_inline]] inline bool mayBeRestricted(std::string_view name) {
  if (name.empty() || name.size() > 10) return false;
  unsigned c = static_cast<unsigned char>(name[0]) - 'a';
  return c < 26 && (kRestrictedFirst[name.size()] >> c & 1);
}

// Exactly the names checkUnreserved acts on when the token is no keyword, among those the
// first-letter test lets through (mostly others: `styles`, `array`, `select`).
bool restrictedAmongLetThrough(std::string_view name) {
  // Must stay in step with kRestrictedFirst: a name added here is not reached unless its first
  // letter is set for its length, and a name missing here skips checkUnreserved when its token is
  // no keyword.
  switch (name.size()) {
    case 3:
      return name == "let";
    case 4:
      return spells(name, "enum");
    case 5:
      return spells(name, "yield") || spells(name, "await");
    case 6:
      return spells(name, "public") || spells(name, "static");
    case 7:
      return spells(name, "package") || spells(name, "private");
    case 9:
      return name == "arguments" || name == "interface" || name == "protected";
    case 10:
      return name == "implements";
    default:
      return false;
  }
}

[[gnu::always_inline]] inline bool restrictedName(std::string_view name) {
  return mayBeRestricted(name) && restrictedAmongLetThrough(name);
}

// Holds just the words whose reservation depends on strict mode, so callers test strict_ first.
// `enum` and `await` follow other rules and are tested next to the calls.
bool isStrictReserved(std::string_view name) {
  switch (name.size()) {
    case 3:
      return name == "let";
    case 5:
      return name == "yield";
    case 6:
      return name == "public" || name == "static";
    case 7:
      return name == "package" || name == "private";
    case 9:
      return name == "interface" || name == "protected";
    case 10:
      return name == "implements";
    default:
      return false;
  }
}

}  // namespace

bool Parser::isSimpleAssignTarget(const Node* expr) {
  // Peels off parentheses and TypeScript assertions until something else is left. `(a.b)` ends at
  // a member expression and is a valid target; `({a})` ends at an object literal and is not, which
  // makes parseExprAtom record it in parenthesizedAssign.
  while (true) {
    if (auto* p = as<NodeKind::ParenthesizedExpression>(expr))
      expr = p->expression;
    else if (auto* a = as<NodeKind::TSAsExpression>(expr))
      expr = a->expression;
    else if (auto* s = as<NodeKind::TSSatisfiesExpression>(expr))
      expr = s->expression;
    else if (auto* t = as<NodeKind::TSTypeAssertion>(expr))
      expr = t->expression;
    else if (auto* n = as<NodeKind::TSNonNullExpression>(expr))
      expr = n->expression;
    else
      break;
  }
  return expr->type == NodeKind::Identifier || expr->type == NodeKind::MemberExpression;
}

// A default value, a destructuring pattern or a rest element makes the list non-simple; an empty
// list counts as simple. parseFunctionBody relies on this for both the "use strict" rule and the
// duplicate parameter rule.
bool Parser::isSimpleParamList(const NodeList& params) {
  for (const Node* p : params)
    if (p->type != NodeKind::Identifier) return false;
  return true;
}

// ---- destructuring error bookkeeping --------------------------------------------------------

bool Parser::checkPatternErrors(DestructuringErrors* refErrors, bool isAssign) {
  // Called once the tokens have turned out to be a pattern, to report what was legal only as an
  // expression. Positions are 64-bit so that -1 can mean "none" beside any 32-bit offset.
  // Assignment and binding differ: `[(a)] = b` is fine, while `([(a)]) => b` is not, so each has
  // its own recorded position.
  if (!refErrors) return false;
  if (refErrors->trailingComma > -1)
    raiseRecoverable(static_cast<uint32_t>(refErrors->trailingComma),
                     "A rest element may not have a trailing comma");
  int64_t parens = isAssign ? refErrors->parenthesizedAssign : refErrors->parenthesizedBind;
  if (parens > -1)
    raiseRecoverable(static_cast<uint32_t>(parens),
                     isAssign ? "Invalid assignment target"
                              : "Invalid destructuring target: a pattern may not be parenthesized");
  return false;
}

// The counterpart of checkPatternErrors, for tokens that stayed an expression. `{a = 1}` has no
// meaning as an object literal, and a second `__proto__: v` is legal only in a pattern, so both
// are held back until that is known.
void Parser::reportExpressionErrors(const DestructuringErrors& refErrors) {
  if (refErrors.shorthandAssign >= 0)
    raise(static_cast<uint32_t>(refErrors.shorthandAssign),
          "Shorthand property assignments are valid only in destructuring patterns");
  if (refErrors.doubleProto >= 0)
    raiseRecoverable(static_cast<uint32_t>(refErrors.doubleProto),
                     "Duplicate `__proto__` property in object literal");
}

// A position of 0 means that none was seen. Callers zero both fields before reading the parameters
// and call this before the body, so a `yield` or `await` inside the body does not count. When both
// occur, the earlier one is reported.
void Parser::checkYieldAwaitInDefaultParams() {
  if (yieldPos_ && (!awaitPos_ || yieldPos_ < awaitPos_))
    raise(yieldPos_, "A `yield` expression may not appear in a parameter default value");
  if (awaitPos_) raise(awaitPos_, "An `await` expression may not appear in a parameter default value");
}

// ---- expressions ----------------------------------------------------------------------------

// The body of parseIdent, inlined where names are read most (operands, member properties).
[[gnu::always_inline]] inline Node* Parser::parseIdentInline(bool liberal) {
  // Reads a name and moves past it. With `liberal` set, as after a dot or for a property key,
  // keywords are accepted and no reserved-word check is made. If the token is neither a name nor a
  // keyword, readNameText reports it and the node comes back unfinished, with the token still in
  // place.
  uint32_t startPos = start();
  auto* node = startNode<NodeKind::Identifier>(startPos);
  // The lexer gives keywords (escaped ones too) their own token types: a name token spells none.
  bool keywordToken = type() != Tok::Name;
  if (!keywordToken)
    node->name = tok().value;
  else if (!readNameText(node->name))
    return node;
  next(liberal);
  finish(node);
  if (!liberal) {
    // A keyword token goes to the full check regardless of its text, since the restricted-name
    // filter knows only the words that are not keyword tokens.
    if (keywordToken || restrictedName(node->name)) checkUnreserved(node, keywordToken);
    // Records the first `await` read as a plain name. In `async (await) => 1` the parameters are
    // read as call arguments before the arrow is seen, and parseSubscript uses this position to
    // refuse the name afterwards.
    if (spells(node->name, "await") && !awaitIdentPos_) awaitIdentPos_ = startPos;
  }
  return node;
}

// A name in an expression: an identifier, or the start of an arrow or async function. Inlined
// where operands are read; the calls it makes for functions guard their own depth.
[[gnu::always_inline]] inline Node* Parser::parseNameAtom(bool canBeArrow, ForInit forInit) {
  uint32_t startPos = start();
  // The escape flag belongs to the current token, so it has to be read before parseIdentInline
  // moves on. An escaped spelling of `async` or `await` is an ordinary name and must not start a
  // function or draw the `await` error.
  bool containsEsc = tok().escaped;
  Node* id = parseIdentInline(false);
  std::string_view name = as<NodeKind::Identifier>(id)->name;
  // `function` has to follow on the same line. With a line break, `async` is a variable ending its
  // own statement and the function is a separate one.
  if (!containsEsc && spells(name, "async") && !canInsertSemicolon() && type() == Tok::KwFunction) {
    next();
    return parseFunction(startPos, 0, true, forInit);
  }
  if (canBeArrow && !canInsertSemicolon()) {
    // The single-parameter arrow `x => body`. The name becomes a parameter list of one, which
    // parseArrowExpression converts and checks as a binding.
    if (type() == Tok::Arrow) {
      next();
      return parseArrowExpression(startPos, NodeList::copyOf(arena_, &id, 1), false, forInit);
    }
    // The arrow `async x => body`. In the head of a `for await` loop, `async of` is the loop
    // variable followed by the keyword `of`, so an unescaped `of` there is not taken as the
    // parameter.
    if (spells(name, "async") && type() == Tok::Name && !containsEsc &&
        (!potentialArrowInForAwait_ || tok().value != "of" || tok().escaped)) {
      id = parseIdent(false);
      if (canInsertSemicolon() || !eat(Tok::Arrow)) {
        unexpected();
        return id;
      }
      return parseArrowExpression(startPos, NodeList::copyOf(arena_, &id, 1), true, forInit);
    }
  }
  // Here `await` was read as a name, yet an operand follows on the same line, so the code meant an
  // await expression and gets a clearer error. Tokens such as `(`, `[`, `+` and `/` are left out
  // because they can rightly follow a variable called `await`; `of` is left out for `for (await of
  // xs)`.
  if (spells(name, "await") && !containsEsc && !canInsertSemicolon() &&
      ((type() == Tok::Name && !isContextual("of")) || type() == Tok::Number || type() == Tok::String ||
       type() == Tok::KwThis || type() == Tok::KwNew || type() == Tok::KwFunction || type() == Tok::BigInt)) {
    raise(startPos, "Cannot use `await` outside an async function");
  }
  return id;
}

// A name or a string or number literal and the subscripts after it: the operands that leave a
// caller's DestructuringErrors as they found them (neither the atom nor a chain of links reads or
// records any), so they skip its bookkeeping. Inlined where operands are read.
[[gnu::always_inline]] inline Node* Parser::parsePlainOperand(uint32_t startPos, ForInit forInit) {
  // A name may start an arrow only at the position parseMaybeAssign marked. In `a + b => c` the
  // mark is at `a`, so `b` is read as a plain operand and the `=>` is left for the caller to
  // refuse.
  Node* expr = type() == Tok::Name ? parseNameAtom(potentialArrowAt_ == startPos, forInit) : parseLiteral();
  // An arrow takes no subscripts.
  if (expr->type != NodeKind::ArrowFunctionExpression && atSubscript())
    return parseSubscripts(expr, startPos, false, forInit);
  return expr;
}

// The body of parseExprSubscripts, also inlined where most operands are read (parseMaybeAssign).
[[gnu::always_inline]] inline Node* Parser::parseOperand(DestructuringErrors* refErrors, ForInit forInit) {
  uint32_t startPos = start();
  if (startsPlainOperand(type())) return parsePlainOperand(startPos, forInit);
  int64_t oldDoubleProto = -1, oldShorthandAssign = -1;
  // The two fields are emptied so that what this operand records can be told from what earlier
  // siblings left, and the old values are put back at the end.
  if (refErrors) {
    oldDoubleProto = refErrors->doubleProto;
    oldShorthandAssign = refErrors->shorthandAssign;
    refErrors->doubleProto = refErrors->shorthandAssign = -1;
  }
  Node* expr = parseExprAtom(refErrors, forInit);
  Node* result = expr;
  // An arrow takes no subscripts; a property before it may still hold a pending error, which
  // is put back below like any other.
  if (expr->type != NodeKind::ArrowFunctionExpression && atSubscript())
    result = parseSubscripts(expr, startPos, false, forInit);
  if (refErrors) {
    // Subscripts were read after the atom, so the atom itself can no longer be a pattern: `({a =
    // 1}).b` is an error now. Marks set inside it no longer matter for the whole. In `[({a}).b] =
    // x` the parenthesis at offset 1 is recorded, then cleared because the member expression also
    // starts at 1, and the assignment is accepted.
    if (result->span.end > expr->span.end) {
      checkExpressionErrors(refErrors, true);
      if (refErrors->parenthesizedAssign >= result->span.start) refErrors->parenthesizedAssign = -1;
      if (refErrors->parenthesizedBind >= result->span.start) refErrors->parenthesizedBind = -1;
      if (refErrors->trailingComma >= result->span.start) refErrors->trailingComma = -1;
    }
    // An older position wins over one recorded by this operand, so the first problem in the source
    // is the one reported. If there was none before, the new one stays for the caller.
    if (oldDoubleProto > -1) refErrors->doubleProto = oldDoubleProto;
    if (oldShorthandAssign > -1) refErrors->shorthandAssign = oldShorthandAssign;
  }
  return result;
}

// The first expression has already been read by the caller and startPos is its start. The items
// share one refErrors, so a problem held back in an early item is still known after the last.
Node* Parser::parseSequence(uint32_t startPos, Node* first, ForInit forInit, DestructuringErrors* refErrors) {
  auto* node = startNode<NodeKind::SequenceExpression>(startPos);
  ListBuilder expressions(*this);
  expressions.push(first);
  while (eat(Tok::Comma)) expressions.push(parseMaybeAssign(forInit, refErrors));
  node->expressions = expressions.finish();
  return finish(node);
}

Node* Parser::parseMaybeAssign(ForInit forInit, DestructuringErrors* refErrors, bool parenItem) {
  // Nested input recurses through here, so the depth is bounded. Past the bound the lexer is
  // stopped and a placeholder node returned, which lets the callers unwind without reading further
  // tokens.
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  // The flag applies to one expression only: it is read and cleared at once so that expressions
  // nested inside brackets or arguments do not inherit it. Code further down sets it again where
  // the ban has to carry on.
  bool allowArrowReturnType = !arrowNoReturnType_;
  arrowNoReturnType_ = false;
  // `yield` binds as loosely as an assignment, so it is recognised here and not among the unary
  // operators. Outside a generator the word goes on as an ordinary name.
  if (inGenerator() && isContextual("yield")) return parseYield(forInit);
  // Type parameters, parameter types and return types cannot be read as an expression first, so a
  // typed arrow is tried before anything else. A null result means that this was no arrow and the
  // ordinary path goes on.
  if (ts_ && (type() == Tok::LParen || type() == Tok::Lt || tsIs("async"))) {
    if (Node* arrow = tsTryParseArrow(forInit, allowArrowReturnType)) return arrow;
  }

  uint32_t startPos = start();
  Tok t = type();
  // An arrow can start only where an assignment expression starts. Storing the position instead of
  // a flag means nothing needs resetting: an operand further on begins at another offset and does
  // not match.
  if (t == Tok::LParen || t == Tok::Name) {
    potentialArrowAt_ = startPos;
    potentialArrowInForAwait_ = forInit == ForInit::Await;
  }
  // Most expressions are one operand (a name, a literal, a call or member chain) that a `,`,
  // `)`, `]`, `}`, `;` or `:` ends: parse it as parseMaybeUnary would and stop there instead of
  // passing it back up through every level. Prefix operators, `await` and TypeScript's `<T>x`
  // take the walk down. A plain operand leaves refErrors as it was, so it is set up only when
  // more follows.
  Node* left = nullptr;
  // `await` is held back even where it is a plain name, because parseMaybeUnary is the place that
  // decides between the operator and the name.
  bool plainOperand = startsPlainOperand(t) && !isContextual("await");
  if (plainOperand) {
    left = parsePlainOperand(startPos, forInit);
    if (endsOperand(type())) return left;
  }
  bool ownErrors = false;
  int64_t oldParenAssign = -1, oldTrailingComma = -1, oldDoubleProto = -1;
  DestructuringErrors local;
  // A caller that passes refErrors takes over the duty to report what is pending, since its own
  // literal may still become a pattern. Without one, a local record is used and has to be settled
  // before returning. The saved values keep what earlier siblings of the same literal recorded.
  if (refErrors) {
    oldParenAssign = refErrors->parenthesizedAssign;
    oldTrailingComma = refErrors->trailingComma;
    oldDoubleProto = refErrors->doubleProto;
    refErrors->parenthesizedAssign = refErrors->trailingComma = -1;
  } else {
    refErrors = &local;
    ownErrors = true;
  }
  if (plainOperand || (prefixOp(t) == Op::None && t != Tok::PrivateName && !(t == Tok::Lt && ts_ && !jsx_) &&
                       !isContextual("await"))) {
    if (!plainOperand) left = parseOperand(refErrors, forInit);
    if (endsOperand(type())) {
      // No assignment operator stands there either.
      if (ownErrors) checkExpressionErrors(refErrors, true);
      if (oldParenAssign > -1) refErrors->parenthesizedAssign = oldParenAssign;
      if (oldTrailingComma > -1) refErrors->trailingComma = oldTrailingComma;
      return left;
    }
    // Pending errors mean that the operand makes sense only as a pattern, as `{a = 1}` does in
    // `({a = 1} = b)`. No operator may follow it then, so control goes straight to the assignment
    // test below.
    if (!checkExpressionErrors(refErrors)) {
      // The operand was read without parseMaybeUnary, so the postfix and `**` steps that it would
      // have run are made up for here, before binary operators are tried.
      if (type() == Tok::Inc || type() == Tok::Dec || type() == Tok::StarStar)
        left = parsePostfix(left, startPos, false, false, forInit);
      left = parseMaybeConditional(forInit, refErrors, allowArrowReturnType, left, startPos);
    }
  } else {
    left = parseMaybeConditional(forInit, refErrors, allowArrowReturnType, nullptr, startPos);
  }
  (void)parenItem;
  Op op = assignOp(type());
  if (op != Op::None) {
    // `x as T = v` is no assignment for TypeScript: the target needs parentheses.
    if (ts_ && (left->type == NodeKind::TSAsExpression || left->type == NodeKind::TSSatisfiesExpression ||
                left->type == NodeKind::TSTypeAssertion))
      raiseRecoverable(
          left->span.start,
          "The left-hand side of an assignment expression must be a variable or a property access");
    // Sloppy code may assign to a call (`f() = 1` throws at run time, for the web's sake).
    bool logicalOp = op == Op::AndAssign || op == Op::OrAssign || op == Op::CoalesceAssign;
    // Logical assignments are left out of this leniency, so `f() ||= 1` is refused in sloppy code
    // as well; the loop below finds the call through parentheses too.
    bool webCompatCall = !strict_ && !ts_ && !logicalOp && left->type == NodeKind::CallExpression;
    if (logicalOp) {
      const Node* target = left;
      while (auto* p = as<NodeKind::ParenthesizedExpression>(target)) target = p->expression;
      if (target->type == NodeKind::CallExpression) raise(left->span.start, "Invalid assignment target");
    }
    // Plain `=` alone can take a pattern, so only it converts the left side. `[a] += 1` keeps its
    // array literal, and checkLValSimple refuses that below.
    if (op == Op::Assign && !webCompatCall) left = toAssignable(left, false, refErrors);
    // The left side is now known to be a target, so problems recorded inside it are settled. In
    // `[{a = 1} = {}]` the inner object starts at 1 and its shorthand default is recorded at 4;
    // since 4 >= 1 it is cleared and the array literal is valid. Positions before the left side
    // belong to earlier siblings and stay.
    if (!ownErrors) {
      refErrors->parenthesizedAssign = refErrors->trailingComma = -1;
      if (refErrors->shorthandAssign >= left->span.start) refErrors->shorthandAssign = -1;
      if (refErrors->doubleProto >= left->span.start) refErrors->doubleProto = -1;
    }
    // A call accepted for sloppy code is neither converted nor checked as a target; it goes into
    // the node as it stands.
    if (webCompatCall) {
    } else if (op == Op::Assign) {
      checkLValPattern(left);
    } else {
      checkLValSimple(left);
    }
    auto* node = startNode<NodeKind::AssignmentExpression>(startPos);
    node->op = op;
    node->left = left;
    next();
    // The flag was cleared on entry, so a ban on arrow return types has to be handed on to the
    // right side. In `a ? b = (c) : d => e` the colon still belongs to the conditional.
    if (ts_) arrowNoReturnType_ = !allowArrowReturnType;
    // Recursing for the right side makes assignment right-associative: `a = b = c` is `a = (b =
    // c)`. No refErrors is passed, because the value cannot become part of a pattern's target, so
    // it reports its own problems.
    node->right = parseMaybeAssign(forInit);
    if (oldDoubleProto > -1) refErrors->doubleProto = oldDoubleProto;
    if (oldTrailingComma > -1) refErrors->trailingComma = oldTrailingComma;
    if (oldParenAssign > -1) refErrors->parenthesizedAssign = oldParenAssign;
    return finish(node);
  }
  if (ownErrors) checkExpressionErrors(refErrors, true);
  if (oldParenAssign > -1) refErrors->parenthesizedAssign = oldParenAssign;
  if (oldTrailingComma > -1) refErrors->trailingComma = oldTrailingComma;
  return left;
}

// Only parseMaybeAssign calls this and parseExprOps (both here): inline, they cost no call per level.
inline Node* Parser::parseMaybeConditional(ForInit forInit, DestructuringErrors* refErrors,
                                           bool allowArrowReturnType, Node* operand, uint32_t startPos) {
  // With an operand given, parseExprOps goes on from it; without one it reads the operand itself.
  // startPos must be the start of that operand, since the nodes built here begin there.
  Node* expr = parseExprOps(forInit, refErrors, operand, startPos);
  if (checkExpressionErrors(refErrors)) return expr;
  // An arrow function cannot be the condition without parentheses. A parenthesized one has another
  // node type and passes this test.
  if (type() == Tok::Question &&
      !(expr->type == NodeKind::ArrowFunctionExpression && expr->span.start == startPos)) {
    next();
    auto* node = startNode<NodeKind::ConditionalExpression>(startPos);
    node->test = expr;
    // In `a ? (b) : c => d` the text `(b) : c => d` could also be read as an arrow with return
    // type `c`. Barring return types in the middle part keeps the colon for the conditional.
    if (ts_) arrowNoReturnType_ = true;
    // The middle part is closed in by `?` and `:`, so `in` is an ordinary operator there even
    // inside a `for` head. The last part is open to the right and gets forInit passed on.
    node->consequent = parseMaybeAssign();
    expect(Tok::Colon);
    if (ts_) arrowNoReturnType_ = !allowArrowReturnType;
    node->alternate = parseMaybeAssign(forInit);
    return finish(node);
  }
  return expr;
}

inline Node* Parser::parseExprOps(ForInit forInit, DestructuringErrors* refErrors, Node* operand,
                                  uint32_t startPos) {
  Node* expr = operand ? operand : parseMaybeUnary(refErrors, false, false, forInit);
  if (checkExpressionErrors(refErrors)) return expr;
  // An arrow's body has already taken what may belong to it, so a binary operator after the arrow
  // is not joined to it.
  if (expr->span.start == startPos && expr->type == NodeKind::ArrowFunctionExpression) return expr;
  // Most operands stand alone: no operator (nor TypeScript's `as`/`satisfies`) follows.
  if (binopPrec(type()) < 0 && !(ts_ && type() == Tok::Name)) return expr;
  // A minimum of -1 lies below the precedence of any operator, since binopPrec marks other tokens
  // with a negative number, so the first call takes operators of all levels.
  return parseExprOp(expr, startPos, -1, forInit);
}

// Left-associative chains loop here instead of recursing per operator; the recursion for a
// tighter right operand is bounded by the number of precedence levels.
Node* Parser::parseExprOp(Node* left, uint32_t leftStart, int minPrec, ForInit forInit) {
  while (true) {
    if (ts_) {
      // `as` and `satisfies` come as name tokens and take a type on the right, so the ordinary
      // precedence test does not cover them. The loop then goes round again because more can
      // follow, as in `x as A as B` or `x as A < y`.
      if (Node* cast = tsTryParseAsExpression(left, leftStart, minPrec)) {
        left = cast;
        if (failed()) return left;
        continue;
      }
    }
    int prec = binopPrec(type());
    // Stopping at an equal precedence gives left association. In `a - b * c - d` the right side of
    // the first `-` starts at `b` and takes `*`, which binds tighter, then stops at the second
    // `-`; this loop builds `a - (b * c)` and then subtracts `d`. In a `for` head `in` is left
    // alone, because it may separate the variable from the object.
    if (prec < 0 || (forInit != ForInit::No && type() == Tok::KwIn) || prec <= minPrec) return left;
    Tok opTok = type();
    bool logical = opTok == Tok::OrOr || opTok == Tok::AndAnd;
    bool coalesce = opTok == Tok::Coalesce;
    // `??` binds like `||` but its operands may not hold unparenthesized `||`/`&&`.
    if (coalesce) prec = 2;
    next();
    uint32_t rightStart = start();
    Node* right = parseExprOp(parseMaybeUnary(nullptr, false, false, forInit), rightStart, prec, forInit);
    left = buildBinary(leftStart, left, right, opTok);
    if ((logical && type() == Tok::Coalesce) ||
        (coalesce && (type() == Tok::OrOr || type() == Tok::AndAnd))) {
      raiseRecoverable(start(), "Cannot mix `??` with `||` or `&&` without parentheses");
    }
    if (failed()) return left;
  }
}

Node* Parser::buildBinary(uint32_t startPos, Node* left, Node* right, Tok opTok) {
  // parseMaybeUnary accepts a private name when `in` follows it, so in `a + #x in b` the name
  // could land on the right of `+`. It is turned down here, where both sides are known.
  if (right->type == NodeKind::PrivateIdentifier)
    raise(right->span.start, "A private name may only appear on the left of `in`");
  // Logical and binary expressions are filled in through the same Binary type and differ only in
  // node kind, so the fields below are set once for both.
  Binary* node;
  if (opTok == Tok::OrOr || opTok == Tok::AndAnd || opTok == Tok::Coalesce)
    node = startNode<NodeKind::LogicalExpression>(startPos);
  else
    node = startNode<NodeKind::BinaryExpression>(startPos);
  node->left = left;
  node->op = binaryOp(opTok);
  node->right = right;
  return finish(node);
}

Node* Parser::parseMaybeUnary(DestructuringErrors* refErrors, bool sawUnary, bool incDec, ForInit forInit) {
  // sawUnary says that a unary operator stands before this operand, which forbids `**` after it.
  // incDec says that the operator was `++` or `--`, in which case `**` is left for the caller.
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  uint32_t startPos = start();
  Node* expr;
  Op pre = prefixOp(type());
  // Tested before the prefix operators because `await` is a name token, which canAwait allows as
  // an operator or not depending on where it stands. Otherwise it goes on as an identifier.
  if (isContextual("await") && canAwait()) {
    expr = parseAwait(forInit);
    sawUnary = true;
  } else if (pre != Op::None) {
    bool update = type() == Tok::Inc || type() == Tok::Dec;
    next();
    // In `++a ** 2` the inner call gets incDec and leaves `**` alone; the update node is finished
    // here and then becomes the left operand of `**`. In `-a ** 2` incDec is false, so the inner
    // call meets `**` with sawUnary set and reports it.
    Node* argument = parseMaybeUnary(nullptr, true, update, forInit);
    // An expression with a prefix operator cannot be a pattern, so whatever the caller's record
    // holds is reported now.
    checkExpressionErrors(refErrors, true);
    if (update) {
      checkLValSimple(argument);
      auto* node = startNode<NodeKind::UpdateExpression>(startPos);
      node->op = pre;
      node->prefix = true;
      node->argument = argument;
      expr = finish(node);
    } else {
      // A bare name cannot be deleted in strict mode, and a private field cannot be deleted in
      // either mode. Deleting an ordinary property passes both tests.
      if (strict_ && pre == Op::Delete && isLocalVariableAccess(argument))
        raiseRecoverable(startPos, "Deleting a local variable is not allowed in strict mode");
      else if (pre == Op::Delete && isPrivateFieldAccess(argument))
        raiseRecoverable(startPos, "Private fields cannot be deleted");
      else
        sawUnary = true;
      auto* node = startNode<NodeKind::UnaryExpression>(startPos);
      node->op = pre;
      node->argument = argument;
      expr = finish(node);
    }
  } else if (ts_ && !jsx_ && type() == Tok::Lt) {
    // An assertion counts as a unary operator, so `<T>x ** y` needs parentheses just like `-x **
    // y`.
    expr = tsParseTypeAssertion();
    sawUnary = true;
  } else if (!sawUnary && type() == Tok::PrivateName) {
    // A private name on its own is allowed as the left side of `#x in obj` and nowhere else. An
    // empty privateFrames_ means that there is no class around it, and in a `for` head the `in`
    // would be taken for the loop's.
    if (forInit != ForInit::No || privateFrames_.empty()) {
      unexpected();
      return dummy();
    }
    expr = parsePrivateIdent();
    if (type() != Tok::KwIn) unexpected();
  } else {
    expr = parseExprSubscripts(refErrors, forInit);
    // While an error is pending the operand may still become a pattern, so it goes back without
    // looking at postfix operators.
    if (checkExpressionErrors(refErrors)) return expr;
    return parsePostfix(expr, startPos, sawUnary, incDec, forInit);
  }
  return parseExponent(expr, startPos, sawUnary, incDec, forInit);
}

Node* Parser::parsePostfix(Node* expr, uint32_t startPos, bool sawUnary, bool incDec, ForInit forInit) {
  // A line break before `++` ends the expression: in `a` newline `++b` the operator belongs to
  // `b`. The loop runs again for `a++ ++`, where the second check finds an update expression as
  // target and refuses it.
  while ((type() == Tok::Inc || type() == Tok::Dec) && !canInsertSemicolon()) {
    checkLValSimple(expr);
    auto* node = startNode<NodeKind::UpdateExpression>(startPos);
    node->op = type() == Tok::Inc ? Op::Increment : Op::Decrement;
    node->prefix = false;
    node->argument = expr;
    next();
    expr = finish(node);
  }
  return parseExponent(expr, startPos, sawUnary, incDec, forInit);
}

// Inlined into both callers: a `**` rarely follows.
[[gnu::always_inline]] inline Node* Parser::parseExponent(Node* expr, uint32_t startPos, bool sawUnary,
                                                          bool incDec, ForInit forInit) {
  // Reading the right side through parseMaybeUnary makes `**` right-associative, since that call
  // takes a following `**` first: `2 ** 3 ** 2` is `2 ** 9`, or 512. It also allows a sign on the
  // right, as in `2 ** -1`.
  if (!incDec && !(expr->type == NodeKind::ArrowFunctionExpression && expr->span.start == startPos) &&
      type() == Tok::StarStar) {
    if (sawUnary) {
      raise(start(), tok().end, "An unary expression may not be the left operand of `**`: add parentheses");
      return expr;
    }
    next();
    Node* right = parseMaybeUnary(nullptr, false, false, forInit);
    return buildBinary(startPos, expr, right, Tok::StarStar);
  }
  return expr;
}

Node* Parser::parseExprSubscripts(DestructuringErrors* refErrors, ForInit forInit) {
  return parseOperand(refErrors, forInit);
}

Node* Parser::parseSubscripts(Node* base, uint32_t startPos, bool noCalls, ForInit forInit) {
  // True when `async (x) => y` may be starting: an identifier of five characters, where an arrow
  // is allowed, just read, with no line break after it. An escaped spelling takes more than five
  // characters in the source, so the width rules it out before the name is compared.
  bool maybeAsyncArrow = base->span.end - base->span.start == 5 && potentialArrowAt_ == base->span.start &&
                         base->type == NodeKind::Identifier &&
                         static_cast<LayoutOf<NodeKind::Identifier>::type*>(base)->name == "async" &&
                         lastTokEnd_ == base->span.end && !canInsertSemicolon();
  bool optionalChained = isOptionalLink(base);
  Node* element = base;
  while (true) {
    // `.name`, the most common link, is read here as parseSubscript reads it; its node is never
    // optional.
    if (type() == Tok::Dot) {
      next();
      auto* node = startNode<NodeKind::MemberExpression>(startPos);
      // The test for Super keeps `super.#x` from being read as a private member; there the token
      // goes to the identifier reader instead.
      node->object = element;
      node->property = type() == Tok::PrivateName && element->type != NodeKind::Super
                           ? parsePrivateIdent()
                           : parseIdentInline(true);
      node->computed = false;
      node->optional = false;
      element = finish(node);
      if (failed()) break;
    } else if (atSubscript()) {
      bool stop = false;
      Node* link =
          parseSubscript(element, startPos, noCalls, maybeAsyncArrow, optionalChained, forInit, stop);
      if (isOptionalLink(link)) optionalChained = true;
      element = link;
      // stop means that no further link may be read. An arrow goes back at once, without a
      // ChainExpression around it, as it takes no subscripts.
      if (stop || link->type == NodeKind::ArrowFunctionExpression || failed()) {
        if (link->type == NodeKind::ArrowFunctionExpression) return link;
        break;
      }
    } else {
      // Most chains end at a token that starts no subscript.
      break;
    }
    // Only the first link can be the parameter list of an async arrow. In `async(x)(y) => z` the
    // second pair of parentheses is a call.
    maybeAsyncArrow = false;
  }
  // One `?.` anywhere wraps the chain once, at its outermost link: `a?.b.c` becomes a
  // ChainExpression holding the `.c` member, whose object is the optional `a?.b`. Skipping the
  // rest when `a` is null depends on that single wrapper.
  if (optionalChained) {
    auto* chain = startNode<NodeKind::ChainExpression>(startPos);
    chain->expression = element;
    chain->span.end = element->span.end;
    element = chain;
  }
  return element;
}

Node* Parser::parseSubscript(Node* base, uint32_t startPos, bool noCalls, bool maybeAsyncArrow,
                             bool optionalChained, ForInit forInit, bool& stop) {
  // TypeScript's non-null `!` and type arguments come first. `<<` is in the list because it may be
  // two opening brackets in a row, as in `f<<T>(x: T) => void>(g)`. A null result leaves the token
  // to the ordinary links below.
  if (ts_ && (type() == Tok::QuestionDot || type() == Tok::Bang || type() == Tok::Lt || type() == Tok::Shl)) {
    if (Node* node = tsTryParseSubscript(base, startPos, noCalls, stop)) return node;
  }
  // Tokens are tested before they are consumed: this runs for every link of every chain.
  bool optional = false;
  if (type() == Tok::QuestionDot) {
    next();
    optional = true;
    // `new a?.b()` is not allowed by the language, and noCalls is set when parseNew reads its
    // callee.
    if (noCalls) {
      raise(lastTokStart_, "Optional chaining cannot appear in the callee of `new`");
      stop = true;
      return base;
    }
  }
  bool computed = false;
  if (type() == Tok::LBracket) {
    next();
    computed = true;
  }
  bool dot = false;
  if (!computed && !(optional && type() != Tok::LParen && type() != Tok::Template) && type() == Tok::Dot) {
    next();
    dot = true;
  }
  // Covers `a[b]`, `a.b` and `a?.b`. After `?.` a name follows without a further dot, while `(` or
  // a template means `a?.(x)` or an optional tag and goes on to the branches below.
  if (computed || dot || (optional && type() != Tok::LParen && type() != Tok::Template)) {
    auto* node = startNode<NodeKind::MemberExpression>(startPos);
    node->object = base;
    if (computed) {
      // Between brackets a full expression is read, so a comma is allowed: `a[b, c]` looks up `c`.
      node->property = parseExpression();
      expect(Tok::RBracket);
    } else if (type() == Tok::PrivateName && base->type != NodeKind::Super) {
      node->property = parsePrivateIdent();
    } else {
      node->property = parseIdentInline(true);
    }
    node->computed = computed;
    node->optional = optional;
    return finish(node);
  }
  if (!noCalls && type() == Tok::LParen) {
    next();
    DestructuringErrors refErrors;
    uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_, oldAwaitIdentPos = awaitIdentPos_;
    // The arguments may turn out to be async arrow parameters, so the positions are counted
    // afresh. What was recorded outside must not be mistaken for a `yield` or `await` inside them.
    yieldPos_ = awaitPos_ = awaitIdentPos_ = 0;
    NodeList args;
    parseExprList(args, Tok::RParen, true, false, &refErrors);
    // With `=>` on the same line, what was read as call arguments is a parameter list. The checks
    // that were held back run now, and the outer positions return unchanged because those of the
    // parameters have been dealt with. The callee `async` is dropped: the arrow starts at
    // startPos.
    if (maybeAsyncArrow && !optional && !canInsertSemicolon() && type() == Tok::Arrow) {
      next();
      checkPatternErrors(&refErrors, false);
      checkYieldAwaitInDefaultParams();
      if (awaitIdentPos_ > 0)
        raise(awaitIdentPos_, "Cannot use `await` as an identifier inside an async function");
      yieldPos_ = oldYieldPos;
      awaitPos_ = oldAwaitPos;
      awaitIdentPos_ = oldAwaitIdentPos;
      stop = true;
      return parseArrowExpression(startPos, args, true, forInit);
    }
    // It was a call after all, so `f({a = 1})` is an error at this point.
    checkExpressionErrors(&refErrors, true);
    // The arguments may themselves stand in a default value of an outer parameter list. The
    // earlier position is kept, and if there was none, the one found in the arguments is passed
    // outward so that the outer check sees it.
    yieldPos_ = oldYieldPos ? oldYieldPos : yieldPos_;
    awaitPos_ = oldAwaitPos ? oldAwaitPos : awaitPos_;
    awaitIdentPos_ = oldAwaitIdentPos ? oldAwaitIdentPos : awaitIdentPos_;
    auto* node = startNode<NodeKind::CallExpression>(startPos);
    node->callee = base;
    node->arguments = args;
    node->optional = optional;
    return finish(node);
  }
  if (type() == Tok::Template) {
    // A tag may not contain `?.` at any earlier link, so both this link and the chain so far are
    // tested: neither a?.`x` nor a?.b`x` is accepted.
    if (optional || optionalChained) {
      raise(start(), "Optional chaining cannot appear in the tag of a tagged template");
      stop = true;
      return base;
    }
    auto* node = startNode<NodeKind::TaggedTemplateExpression>(startPos);
    node->tag = base;
    node->quasi = parseTemplate(true);
    return finish(node);
  }
  if (optional) unexpected();
  // Nothing was consumed as a link, so the base goes back unchanged and stop ends the loop in
  // parseSubscripts.
  stop = true;
  return base;
}

Node* Parser::parseExprAtom(DestructuringErrors* refErrors, ForInit forInit, bool forNew) {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  // Where an operand is due, `/` starts a regular expression and not a division. The token has to
  // be read again before the switch looks at its type.
  if (type() == Tok::Slash || type() == Tok::SlashEq) lex_.rescanRegExp();
  bool canBeArrow = potentialArrowAt_ == start();
  uint32_t startPos = start();
  switch (type()) {
    case Tok::KwSuper: {
      // A method gives access to `super.x`, while `super()` needs the separate right that a
      // derived class constructor has. `super` is no value by itself, so one of `.`, `[` or `(`
      // has to follow.
      if (!allowSuper()) raise(startPos, "`super` may only be used inside a method");
      auto* node = startNode<NodeKind::Super>(startPos);
      next();
      if (type() == Tok::LParen && !allowDirectSuper())
        raise(startPos, "A `super()` call may only appear in the constructor of a derived class");
      if (type() != Tok::Dot && type() != Tok::LBracket && type() != Tok::LParen) unexpected();
      return finish(node);
    }
    case Tok::KwThis: {
      auto* node = startNode<NodeKind::ThisExpression>(startPos);
      next();
      return finish(node);
    }
    case Tok::Name:
      return parseNameAtom(canBeArrow, forInit);
    case Tok::RegExp:
    case Tok::Number:
    case Tok::BigInt:
    case Tok::String:
    case Tok::KwNull:
    case Tok::KwTrue:
    case Tok::KwFalse:
      return parseLiteral();
    case Tok::LParen: {
      Node* expr = parseParenAndDistinguishExpression(canBeArrow, forInit);
      // Parentheses matter only if the surrounding literal becomes a pattern. For a binding they
      // are wrong in any case, and for an assignment only around something that is no simple
      // target: `[(a)] = x` passes and `[({a})] = x` does not. The first position found is kept.
      if (refErrors) {
        if (refErrors->parenthesizedAssign < 0 && !isSimpleAssignTarget(expr))
          refErrors->parenthesizedAssign = startPos;
        if (refErrors->parenthesizedBind < 0) refErrors->parenthesizedBind = startPos;
      }
      return expr;
    }
    case Tok::LBracket: {
      auto* node = startNode<NodeKind::ArrayExpression>(startPos);
      next();
      parseExprList(node->elements, Tok::RBracket, true, true, refErrors);
      return finish(node);
    }
    case Tok::LBrace:
      return parseObj(false, refErrors);
    case Tok::KwFunction:
      next();
      return parseFunction(startPos, 0, false, ForInit::No);
    case Tok::KwClass:
      return parseClass(startPos, false, false, NodeList{});
    case Tok::At: {
      // In an expression, decorators can belong only to a class expression, so another token after
      // them is refused before parseClass is called.
      NodeList decorators;
      parseDecorators(decorators);
      if (type() != Tok::KwClass) {
        unexpected();
        return dummy();
      }
      return parseClass(startPos, false, false, decorators);
    }
    case Tok::KwNew:
      return parseNew();
    case Tok::Template:
      return parseTemplate(false);
    case Tok::KwImport:
      // forNew makes parseExprImport refuse `new import(x)`, while `new import.meta.C()` remains
      // possible.
      return parseExprImport(forNew);
    case Tok::Lt:
      if (jsx_) return parseJsxElementAt(startPos);
      if (looksLikeJsx()) {
        raise(startPos, "JSX syntax is not enabled for this file: use a .jsx or .tsx file name");
        return dummy();
      }
      unexpected();
      return dummy();
    default:
      unexpected();
      return dummy();
  }
}

Node* Parser::parseExprImport(bool forNew) {
  uint32_t startPos = start();
  if (tok().escaped) raiseRecoverable(startPos, "Keyword `import` must not contain escaped characters");
  next(true);
  if (type() == Tok::LParen && !forNew) {
    auto* node = startNode<NodeKind::ImportExpression>(startPos);
    next();
    node->source = parseMaybeAssign();
    // Accepts `import(a)`, `import(a,)`, `import(a, b)` and `import(a, b,)`. Something after the
    // second comma other than the closing parenthesis is an error.
    if (!eat(Tok::RParen)) {
      expect(Tok::Comma);
      if (!afterTrailingComma(Tok::RParen)) {
        node->options = parseMaybeAssign();
        if (!eat(Tok::RParen)) {
          expect(Tok::Comma);
          if (!afterTrailingComma(Tok::RParen)) unexpected();
        }
      }
    }
    return finish(node);
  }
  if (type() == Tok::Dot) {
    auto* node = startMetaProperty(startPos, "import");
    if (type() == Tok::Name && !tok().escaped && (tok().value == "source" || tok().value == "defer")) {
      // Phase imports: `import.source(x)`, `import.defer(x)`.
      Token n = lex_.peek();
      if (n.type == Tok::LParen && !forNew && !(ts_ && tok().value == "source")) {
        auto* imp = startNode<NodeKind::ImportExpression>(startPos);
        imp->phase = tok().value;
        // Two tokens are passed over, the phase name and the `(`. The phase text has to be taken
        // from the token before that.
        next();
        next();
        imp->source = parseMaybeAssign();
        eat(Tok::Comma);
        expect(Tok::RParen);
        return finish(imp);
      }
    }
    parseMetaPropertyName(node, startPos, "import", "meta");
    sawModuleSyntax_ = sawModuleDeclarations_ = tsSawImportMeta_ = true;
    if (!inModule_) raiseRecoverable(startPos, "Cannot use `import.meta` outside a module");
    return finish(node);
  }
  unexpected();
  return dummy();
}

Node* Parser::parseLiteral() {
  // `t` refers to the current token and not to a copy, so its fields are read before next() moves
  // on in each branch.
  const Token& t = tok();
  auto* node = startNode<NodeKind::Literal>(t.start);
  // The token lies within the source: no bounds check.
  node->raw = std::string_view(src_.data() + t.start, t.end - t.start);
  // Strings and numbers, most literals, are tested before the switch.
  if (t.type == Tok::String) {
    node->literalKind = LiteralKind::String;
    node->value = t.value;
    // A string such as "\01" may be read before its strictness is enforced by the parser, so the
    // lexer notes the octal escape and the mode is applied here. escapePos points at the escape
    // itself and not at the start of the string.
    if (t.legacyOctal && strict_)
      raiseRecoverable(t.escapePos, "Octal escape sequences are not allowed in strict mode");
    next();
    return finish(node);
  }
  if (t.type == Tok::Number) {
    node->literalKind = LiteralKind::Number;
    node->number = t.number;
    if (t.legacyOctal && strict_) raiseRecoverable(t.start, "Octal literals are not allowed in strict mode");
    next();
    return finish(node);
  }
  switch (t.type) {
    case Tok::BigInt:
      node->literalKind = LiteralKind::BigInt;
      node->value = t.value;
      break;
    case Tok::RegExp:
      node->literalKind = LiteralKind::RegExp;
      node->value = t.value;
      validateRegExp(t.start, t.value, t.raw);
      break;
    case Tok::KwNull:
      node->literalKind = LiteralKind::Null;
      break;
    case Tok::KwTrue:
    case Tok::KwFalse:
      node->literalKind = LiteralKind::Boolean;
      node->boolean = t.type == Tok::KwTrue;
      break;
    default:
      unexpected();
      return dummy();
  }
  next();
  return finish(node);
}

// Makes no ParenthesizedExpression node, unlike the parentheses read by
// parseParenAndDistinguishExpression: the result is the inner expression alone.
Node* Parser::parseParenExpression() {
  expect(Tok::LParen);
  Node* val = parseExpression();
  expect(Tok::RParen);
  return val;
}

// Reads `(…)` once as a list of expressions and decides afterwards, by whether `=>` follows, if it
// was a parameter list. Until then, problems that depend on the answer stay in a local
// DestructuringErrors.
Node* Parser::parseParenAndDistinguishExpression(bool canBeArrow, ForInit forInit) {
  uint32_t startPos = start();
  next();
  uint32_t innerStart = start();
  ListBuilder items(*this);
  bool first = true, lastIsComma = false;
  DestructuringErrors refErrors;
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_;
  int64_t spreadStart = -1;
  yieldPos_ = awaitPos_ = 0;
  while (type() != Tok::RParen && !failed()) {
    if (type() == Tok::EndOfFile) {
      expect(Tok::RParen);
      break;
    }
    if (first)
      first = false;
    else
      expect(Tok::Comma);
    // The closing parenthesis is left in place here, because the expect after the loop reads it
    // for the other ways out too. A trailing comma is noted since it is valid only in a parameter
    // list.
    if (afterTrailingComma(Tok::RParen, true)) {
      lastIsComma = true;
      break;
    }
    // `...` directly within parentheses can only be an arrow's rest parameter. It is read as a
    // binding at once, and its position is kept for the error in case no arrow follows.
    if (type() == Tok::Ellipsis) {
      spreadStart = start();
      items.push(parseRestBinding());
      if (type() == Tok::Comma)
        raiseRecoverable(start(), "A rest parameter must be last in a parameter list");
      break;
    }
    items.push(parseMaybeAssign(ForInit::No, &refErrors, true));
  }
  NodeList exprList = items.finish();
  // Has to be taken before the closing parenthesis is read, which moves lastTokEnd_ past it.
  uint32_t innerEnd = lastTokEnd_;
  expect(Tok::RParen);
  // A line break before `=>` is not allowed, so the list is then treated as an expression. As
  // parameters, the list has its own `yield` and `await` positions checked and the outer ones
  // restored.
  if (canBeArrow && !canInsertSemicolon() && type() == Tok::Arrow) {
    next();
    checkPatternErrors(&refErrors, false);
    checkYieldAwaitInDefaultParams();
    yieldPos_ = oldYieldPos;
    awaitPos_ = oldAwaitPos;
    return parseArrowExpression(startPos, exprList, false, forInit);
  }
  // `()` and `(a,)` mean something only in front of `=>`, as does the rest element tested next.
  if (exprList.empty() || lastIsComma) {
    unexpectedAt(lastTokStart_);
    return dummy();
  }
  if (spreadStart >= 0) {
    unexpectedAt(static_cast<uint32_t>(spreadStart));
    return dummy();
  }
  checkExpressionErrors(&refErrors, true);
  // These parentheses may lie within an outer parameter default, so positions found inside are
  // handed outward unless an earlier one is already known.
  yieldPos_ = oldYieldPos ? oldYieldPos : yieldPos_;
  awaitPos_ = oldAwaitPos ? oldAwaitPos : awaitPos_;
  Node* val;
  if (exprList.size() > 1) {
    // The sequence covers the text without the parentheses: for `(a, b)` starting at 0 it spans 1
    // to 5, and the node around it spans 0 to 6.
    auto* seq = startNode<NodeKind::SequenceExpression>(innerStart);
    seq->expressions = exprList;
    val = finishAt(seq, innerEnd);
  } else {
    val = exprList[0];
  }
  auto* par = startNode<NodeKind::ParenthesizedExpression>(startPos);
  par->expression = val;
  return finish(par);
}

LayoutOf<NodeKind::MetaProperty>::type* Parser::startMetaProperty(uint32_t startPos,
                                                                  std::string_view keyword) {
  // The keyword token has already been consumed, so its identifier is built from the start
  // position and the keyword's length: `new` at 10 ends at 13. The returned node still lacks its
  // property and is finished by the caller.
  auto* meta = startNode<NodeKind::Identifier>(startPos);
  meta->name = keyword;
  meta->span.end = startPos + static_cast<uint32_t>(keyword.size());
  auto* node = startNode<NodeKind::MetaProperty>(startPos);
  node->meta = meta;
  next();  // .
  return node;
}

void Parser::parseMetaPropertyName(LayoutOf<NodeKind::MetaProperty>::type* node, uint32_t startPos,
                                   std::string_view keyword, std::string_view property) {
  // The flag has to be saved before parseIdent moves past the token. The name is read liberally so
  // that `new.class`, for instance, gets the message about the valid property and not one about a
  // reserved word.
  bool containsEsc = tok().escaped;
  uint32_t propStart = start();
  node->property = parseIdent(true);
  if (as<NodeKind::Identifier>(node->property)->name != property)
    raiseRecoverable(propStart, concat({"The only valid meta property for `", keyword, "` is `", keyword, ".",
                                        property, "`"}));
  if (containsEsc)
    raiseRecoverable(startPos,
                     concat({"`", keyword, ".", property, "` must not contain escaped characters"}));
}

Node* Parser::parseNew() {
  uint32_t startPos = start();
  if (tok().escaped) raiseRecoverable(startPos, "Keyword `new` must not contain escaped characters");
  next(true);
  if (type() == Tok::Dot) {
    auto* node = startMetaProperty(startPos, "new");
    parseMetaPropertyName(node, startPos, "new", "target");
    if (!allowNewDotTarget())
      raiseRecoverable(startPos, "`new.target` may only be used in functions and class static blocks");
    return finish(node);
  }
  auto* node = startNode<NodeKind::NewExpression>(startPos);
  uint32_t calleeStart = start();
  // The callee is read with noCalls, so the first argument list belongs to `new`: in `new
  // a.b(c).d` the callee is `a.b`, and `.d` is read later by parseOperand as a subscript of the
  // finished node.
  node->callee = parseSubscripts(parseExprAtom(nullptr, ForInit::No, true), calleeStart, true, ForInit::No);
  if (node->callee->type == NodeKind::Super) raiseRecoverable(calleeStart, "Invalid use of `super`");
  if (auto* inst = as<NodeKind::TSInstantiationExpression>(node->callee)) {
    // `new C<T>()`: the type arguments belong to the `new`.
    node->callee = inst->expression;
    // The returned pointer replaces node, and the code below must go on with that one.
    node = withTrailingNode(arena_, node, inst->typeArguments);
  }
  // The argument list is optional: `new C` leaves it empty.
  if (eat(Tok::LParen)) parseExprList(node->arguments, Tok::RParen, true, false, nullptr);
  return finish(node);
}

Node* Parser::parseTemplateElement(bool isTagged) {
  const Token& t = tok();
  // The token includes its delimiters: one character in front, a backtick or `}`, and behind it
  // either one backtick or the two characters `${`. For a token from 4 to 10 that is not the tail,
  // the content spans 5 to 8.
  uint32_t contentStart = t.start + 1;
  uint32_t contentEnd = t.end - (t.templateTail ? 1 : 2);
  auto* elem = startNode<NodeKind::TemplateElement>(contentStart);
  elem->raw = t.raw;
  elem->tail = t.templateTail;
  // A tagged template may hold an escape that cannot be decoded, since the tag can still use the
  // raw text. cookedValid then says that there is no decoded value, which differs from an empty
  // one.
  if (t.invalidEscape) {
    if (!isTagged) raiseRecoverable(t.escapePos, "Invalid escape sequence in template");
    elem->cookedValid = false;
  } else {
    elem->cooked = t.value;
    elem->cookedValid = true;
  }
  elem->span.end = contentEnd;
  return elem;
}

Node* Parser::parseTemplate(bool isTagged) {
  auto* node = startNode<NodeKind::TemplateLiteral>(start());
  // Quasis and expressions alternate on one list, split when the literal ends.
  ListBuilder parts(*this);
  // The list starts and ends with a text element in a complete literal, so text sits at the even
  // places. splitAlternating depends on that order.
  parseTemplateParts(parts, isTagged, false);
  splitAlternating(parts, node->quasis, node->expressions);
  return finish(node);
}

// The same loop reads template literals and, with `types` set, TypeScript's template literal
// types, where a type stands between the braces.
void Parser::parseTemplateParts(ListBuilder& parts, bool isTagged, bool types) {
  while (true) {
    if (type() != Tok::Template) {
      unexpected();
      break;
    }
    Node* elem = parseTemplateElement(isTagged);
    parts.push(elem);
    if (as<NodeKind::TemplateElement>(elem)->tail) {
      next();
      break;
    }
    next();
    parts.push(types ? tsParseType() : parseExpression());
    if (failed()) break;
    // After the inner expression the `}` has been read as an ordinary brace. It must not be
    // consumed: the lexer reads it again as the start of the next piece of text.
    if (type() != Tok::RBrace) {
      expect(Tok::RBrace);
      break;
    }
    lex_.rescanTemplateContinuation();
  }
}

void Parser::splitAlternating(ListBuilder& parts, NodeList& even, NodeList& odd) {
  uint32_t n = parts.size();
  // With text on both ends there is one more text than expression. For n = 3 the sizes are 2 and
  // 1: items 0 and 2 go to even[0] and even[1], and item 1 goes to odd[0].
  even = NodeList::ofSize(arena_, (n + 1) / 2);
  odd = NodeList::ofSize(arena_, n / 2);
  Node** a = even.data();
  Node** b = odd.data();
  for (uint32_t i = 0; i < n; ++i) (i % 2 ? b[i / 2] : a[i / 2]) = parts[i];
}

// Inlined into parseProperty, its one caller: most keys are no `async`.
[[gnu::always_inline]] inline bool Parser::isAsyncProp(Property* prop) const {
  // The key `async` has been read already, and the next token decides what it was. In `{async:
  // 1}`, `{async}` and `{async() {}}` it is the property's own name. If the start of another key
  // or `*` follows on the same line, it is a modifier.
  auto* id = as<NodeKind::Identifier>(prop->key);
  if (prop->computed || !id || id->name != "async") return false;
  Tok t = type();
  return (t == Tok::Name || t == Tok::Number || t == Tok::String || t == Tok::BigInt || t == Tok::LBracket ||
          isKeyword(t) || t == Tok::Star || t == Tok::PrivateName) &&
         !tok().newlineBefore;
}

Node* Parser::parseObj(bool isPattern, DestructuringErrors* refErrors) {
  uint32_t startPos = start();
  next();
  ListBuilder list(*this);
  bool first = true;
  // Remembers a `__proto__: v` property across the whole literal, so a duplicate is found wherever
  // it stands. Patterns skip the check, since a name may be repeated there.
  bool hasProto = false;
  while (!eat(Tok::RBrace)) {
    if (failed()) break;
    if (type() == Tok::EndOfFile) {
      expect(Tok::RBrace);
      break;
    }
    if (listCommaEnds(first, Tok::RBrace)) break;
    Node* prop = parseProperty(isPattern, refErrors);
    if (!isPattern) checkPropClash(prop, hasProto, refErrors);
    list.push(prop);
  }
  NodeList properties = list.finish();
  if (isPattern) {
    auto* node = startNode<NodeKind::ObjectPattern>(startPos);
    node->properties = properties;
    return finish(node);
  }
  auto* node = startNode<NodeKind::ObjectExpression>(startPos);
  node->properties = properties;
  return finish(node);
}

// Inlined into parseObj, its one caller: most properties are no `__proto__`.
[[gnu::always_inline]] inline void Parser::checkPropClash(Node* node, bool& hasProto,
                                                          DestructuringErrors* refErrors) {
  auto* prop = as<NodeKind::Property>(node);
  // Shorthand, computed and method forms define an ordinary property of that name and do not set
  // the prototype, so they do not count. `{__proto__: a, "__proto__": b}` is a duplicate, because
  // both forms of key do set it.
  if (!prop || prop->computed || prop->method || prop->shorthand) return;
  std::string_view name;
  if (auto* id = as<NodeKind::Identifier>(prop->key))
    name = id->name;
  else if (auto* lit = as<NodeKind::Literal>(prop->key); lit && lit->literalKind == LiteralKind::String)
    name = lit->value;
  else
    return;
  if (name == "__proto__" && prop->kind == "init") {
    if (hasProto) {
      // The literal may still become a pattern, where the repetition is legal, so the first
      // duplicate is recorded and not reported. Without a record there is no one to settle it
      // later.
      if (refErrors) {
        if (refErrors->doubleProto < 0) refErrors->doubleProto = prop->key->span.start;
      } else {
        raiseRecoverable(prop->key->span.start, "Duplicate `__proto__` property in object literal");
      }
    }
    hasProto = true;
  }
}

Node* Parser::parseProperty(bool isPattern, DestructuringErrors* refErrors) {
  uint32_t startPos = start();
  if (eat(Tok::Ellipsis)) {
    if (isPattern) {
      auto* rest = startNode<NodeKind::RestElement>(startPos);
      // Rest in an object pattern that is read directly as a binding takes a plain name; a nested
      // pattern is not allowed there.
      rest->argument = parseIdent(false);
      if (type() == Tok::Comma) raiseRecoverable(start(), "A rest element must be last in an object pattern");
      return finish(rest);
    }
    auto* spread = startNode<NodeKind::SpreadElement>(startPos);
    spread->argument = parseMaybeAssign(ForInit::No, refErrors);
    // `{...a, b}` is a valid object literal, but as a pattern nothing may follow the rest element.
    // The comma is noted for checkPatternErrors.
    if (type() == Tok::Comma && refErrors && refErrors->trailingComma < 0) refErrors->trailingComma = start();
    return finish(spread);
  }
  auto* prop = startNode<NodeKind::Property>(startPos);
  bool isGenerator = false, isAsync = false;
  if (!isPattern) isGenerator = eat(Tok::Star);
  bool containsEsc = tok().escaped;
  prop->key = parsePropertyName(prop->computed);
  // The key read so far was the `async` modifier, so an optional `*` and the real key follow.
  // containsEsc was saved before that first key was consumed, as an escaped `async` is an ordinary
  // name.
  if (!isPattern && !containsEsc && !isGenerator && isAsyncProp(prop)) {
    isAsync = true;
    isGenerator = eat(Tok::Star);
    prop->key = parsePropertyName(prop->computed);
  }
  parsePropertyValue(prop, isPattern, isGenerator, isAsync, startPos, refErrors, containsEsc);
  return finish(prop);
}

void Parser::parseGetterSetter(Property* prop) {
  // The key holds the word `get` or `set` at this point. It is saved because the next line
  // replaces the key with the accessor's real name.
  std::string_view kind = as<NodeKind::Identifier>(prop->key)->name;
  prop->key = parsePropertyName(prop->computed);
  prop->value = parseMethod(false, false, false, start());
  prop->kind = kind == "get" ? Keyword("get") : Keyword("set");
  auto* fn = cast<Function>(prop->value);
  uint32_t paramCount = prop->kind == "get" ? 0 : 1;
  // A getter takes no parameter and a setter one. The else branch may use back() because the count
  // has just been found to be one.
  if (tsParamCount(fn->params) != paramCount) {
    raiseRecoverable(fn->span.start, prop->kind == "get" ? "A getter must not have parameters"
                                                         : "A setter must have exactly one parameter");
  } else if (prop->kind == "set" && fn->params.back()->type == NodeKind::RestElement) {
    raiseRecoverable(fn->params.back()->span.start, "A setter parameter may not be a rest parameter");
  }
}

void Parser::parsePropertyValue(Property* prop, bool isPattern, bool isGenerator, bool isAsync,
                                uint32_t startPos, DestructuringErrors* refErrors, bool containsEsc) {
  if ((isGenerator || isAsync) && type() == Tok::Colon) unexpected();
  auto* keyId = as<NodeKind::Identifier>(prop->key);
  // The order of the tests decides what `get` and `set` mean. `{get: 1}` is taken by the colon,
  // `{get() {}}` by the parenthesis, and `{get}`, `{get, a}` and `{get = 1}` end up as shorthand.
  // Whatever remains, as in `{get x() {}}`, is an accessor.
  if (eat(Tok::Colon)) {
    prop->value = isPattern ? parseMaybeDefault(start()) : parseMaybeAssign(ForInit::No, refErrors);
    prop->kind = "init";
  } else if (type() == Tok::LParen || (ts_ && type() == Tok::Lt)) {
    if (isPattern) unexpected();
    prop->method = true;
    prop->value = parseMethod(isGenerator, isAsync, false, start());
    prop->kind = "init";
  } else if (!isPattern && !containsEsc && !prop->computed && keyId &&
             (keyId->name == "get" || keyId->name == "set") && type() != Tok::Comma &&
             type() != Tok::RBrace && type() != Tok::Assign) {
    if (isGenerator || isAsync) unexpected();
    parseGetterSetter(prop);
  } else if (!prop->computed && keyId) {
    if (isGenerator || isAsync) unexpected();
    // The key was read liberally, so reserved words passed. In shorthand form it is also a
    // variable, and `{class}` has to be refused here.
    checkUnreserved(prop->key);
    if (keyId->name == "await" && !awaitIdentPos_) awaitIdentPos_ = startPos;
    if (isPattern) {
      prop->value = parseMaybeDefault(startPos, copyIdentifier(prop->key));
    } else if (type() == Tok::Assign && refErrors) {
      // `{a = 1}` is valid only as a pattern. The first such `=` is recorded, and the value is
      // built as a pattern with a default right away, which toAssignable later accepts unchanged.
      if (refErrors->shorthandAssign < 0) refErrors->shorthandAssign = start();
      prop->value = parseMaybeDefault(startPos, copyIdentifier(prop->key));
    } else {
      // The value is a node of its own, so a change made to it later does not alter the key.
      prop->value = copyIdentifier(prop->key);
    }
    prop->kind = "init";
    prop->shorthand = true;
  } else {
    // Reached by a key that cannot stand alone, such as a number, a string or a computed name in
    // `{1}` or `{[a]}`. A placeholder keeps value from being left unset.
    unexpected();
    prop->value = dummy();
    prop->kind = "init";
  }
}

// `computed` is an output and is set on both paths. Keywords are accepted as keys, as in `{class:
// 1}`.
Node* Parser::parsePropertyName(bool& computed) {
  if (eat(Tok::LBracket)) {
    computed = true;
    Node* key = parseMaybeAssign();
    expect(Tok::RBracket);
    return key;
  }
  computed = false;
  if (type() == Tok::Number || type() == Tok::String || type() == Tok::BigInt) return parseLiteral();
  return parseIdentInline(true);
}

Node* Parser::parseMethod(bool isGenerator, bool isAsync, bool allowDirectSuper, uint32_t startPos) {
  bool bodyOptional = methodBodyOptional_;  // for this method only, not the ones in its body
  methodBodyOptional_ = false;
  auto* node = startNode<NodeKind::FunctionExpression>(startPos);
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_, oldAwaitIdentPos = awaitIdentPos_;
  node->generator = isGenerator;
  node->async = isAsync;
  yieldPos_ = awaitPos_ = awaitIdentPos_ = 0;
  // Methods of object literals and classes may both use `super.x`, so Super is set for each;
  // `super()` is added only when the caller allows it. The scope has to be open before the
  // parameters are read, because they are declared in it.
  enterScope(ScopeFlag::Function | (isAsync ? ScopeFlag::Async : 0) |
             (isGenerator ? ScopeFlag::Generator : 0) | ScopeFlag::Super |
             (allowDirectSuper ? ScopeFlag::DirectSuper : 0));
  node->typeParameters = tryParseTypeParameters();
  expect(Tok::LParen);
  parseBindingList(node->params, Tok::RParen, false, true, true);
  // Has to come before the body is read, since a `yield` in a generator's body is recorded in the
  // same fields and is legal there.
  checkYieldAwaitInDefaultParams();
  node->returnType = tryParseReturnType();
  if (ts_ && bodyOptional && type() != Tok::LBrace) {
    // An overload or abstract method: no body.
    node->type = NodeKind::TSEmptyBodyFunctionExpression;
    exitScope();
  } else {
    parseFunctionBody(node, node->params, false, true, ForInit::No);
  }
  yieldPos_ = oldYieldPos;
  awaitPos_ = oldAwaitPos;
  awaitIdentPos_ = oldAwaitIdentPos;
  return finish(node);
}

Node* Parser::parseArrowExpression(uint32_t startPos, NodeList params, bool isAsync, ForInit forInit) {
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_, oldAwaitIdentPos = awaitIdentPos_;
  // The scope is entered before the parameters are converted, because toAssignable asks inAsync().
  // That is how `async await => 1` is refused: its name was read in the outer scope, where it may
  // be legal.
  enterScope(ScopeFlag::Function | (isAsync ? ScopeFlag::Async : 0) | ScopeFlag::Arrow);
  auto* node = startNode<NodeKind::ArrowFunctionExpression>(startPos);
  node->async = isAsync;
  yieldPos_ = awaitPos_ = awaitIdentPos_ = 0;
  // Up to here the parameters are expressions, such as object literals and assignments. The
  // conversion as bindings refuses targets like `a.b`, which an assignment would accept.
  toAssignableList(params, true);
  node->params = params;
  parseFunctionBody(node, node->params, true, false, forInit);
  yieldPos_ = oldYieldPos;
  awaitPos_ = oldAwaitPos;
  awaitIdentPos_ = oldAwaitIdentPos;
  return finish(node);
}

void Parser::parseFunctionBody(Node* fn, NodeList& params, bool isArrow, bool isMethod, ForInit forInit) {
  bool isExpression = isArrow && type() != Tok::LBrace;
  // On entry the caller has opened the function's scope and read the parameters; both body forms
  // leave that scope at the end, so callers must not do it again.
  if (ts_) tsCheckImplementationParams(params);
  bool oldStrict = strict_;
  bool useStrict = false;
  if (isExpression) {
    auto* arrow = as<NodeKind::ArrowFunctionExpression>(fn);
    // The body takes forInit along, so in a `for` head an `in` after it is left for the loop.
    // Parentheses or brackets inside the body allow `in` again.
    arrow->body = parseMaybeAssign(forInit);
    arrow->expression = true;
    checkParams(params, false);
  } else {
    bool nonSimple = !isSimpleParamList(params);
    // A "use strict" directive also governs the parameters and the name in front of it, so it is
    // looked for ahead of reading the body. A function that is strict already and has simple
    // parameters has nothing to gain from the search.
    if (!oldStrict || nonSimple) {
      useStrict = strictDirective(tok().end);
      if (useStrict && nonSimple)
        raiseRecoverable(fn->span.start,
                         "A function with non-simple parameters may not contain a \"use strict\" directive");
    }
    // Labels do not reach into a nested function. Moving the base up to the current size hides the
    // outer ones while the body is read; afterwards the body's own labels are cut off and the base
    // is put back.
    size_t oldLabelBase = labelBase_;
    labelBase_ = labels_.size();
    if (useStrict) strict_ = true;
    // The parameters are declared before the body, because the body's own `var` names go into the
    // same scope and would look like duplicate parameters. Repeated names are let through only in
    // a sloppy plain function with simple parameters, as in `function f(a, a) {}`.
    checkParams(params, !oldStrict && !useStrict && !isArrow && !isMethod && isSimpleParamList(params));
    // The name was read before strictness was known, so `function eval() { "use strict"; }` is
    // refused at this point. Bind::Outside checks the name without declaring it again.
    if (strict_ && !isArrow) {
      if (Node* id = cast<Function>(fn)->id) checkLValSimple(id, Bind::Outside);
    }
    // The second argument is true only when the directive in this body turned strict mode on, and
    // false when the function was strict already.
    BlockStatement* body = parseBlock(false, useStrict && !oldStrict);
    adaptDirectivePrologue(body->body);
    labels_.resize(labelBase_);
    labelBase_ = oldLabelBase;
    if (isArrow) {
      auto* arrow = as<NodeKind::ArrowFunctionExpression>(fn);
      arrow->body = body;
      arrow->expression = false;
    } else {
      cast<Function>(fn)->body = body;
    }
  }
  exitScope();
}

Node* Parser::parseFunction(uint32_t startPos, int flags, bool isAsync, ForInit forInit) {
  // The flags are bits that may be combined. Without kStatement the function is an expression.
  // With kHanging a `*` is refused and the name is not declared, and kNullableId lets a
  // declaration go without a name.
  constexpr int kStatement = 1, kHanging = 2, kNullableId = 4;
  Function* node = (flags & kStatement)
                       ? static_cast<Function*>(startNode<NodeKind::FunctionDeclaration>(startPos))
                       : static_cast<Function*>(startNode<NodeKind::FunctionExpression>(startPos));
  if (type() == Tok::Star && (flags & kHanging)) unexpected();
  node->generator = eat(Tok::Star);
  node->async = isAsync;
  // TypeScript overloads repeat the name: it is declared once a body shows up.
  bool declareAfterBody = ts_;
  if (flags & kStatement) {
    // A declaration's name belongs to the surrounding scope, so it is read and declared before the
    // function's own scope is entered.
    node->id = ((flags & kNullableId) && type() != Tok::Name) ? nullptr : parseIdent();
    if (node->id && !(flags & kHanging) && !declareAfterBody) {
      checkLValSimple(node->id, (strict_ || node->generator || node->async)
                                    ? (treatFunctionsAsVar() ? Bind::Var : Bind::Lexical)
                                    : Bind::Function);
    }
  }
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_, oldAwaitIdentPos = awaitIdentPos_;
  yieldPos_ = awaitPos_ = awaitIdentPos_ = 0;
  enterScope(ScopeFlag::Function | (node->async ? ScopeFlag::Async : 0) |
             (node->generator ? ScopeFlag::Generator : 0));
  // An expression's name is visible inside the function only and follows the function's own rules:
  // a generator expression may not be called `yield`. That is why it is read after enterScope,
  // unlike a declaration's.
  if (!(flags & kStatement)) node->id = type() == Tok::Name ? parseIdent() : nullptr;
  node->typeParameters = tryParseTypeParameters();
  parseFunctionParams(node->params);
  node->returnType = tryParseReturnType();
  // Without a body the name is not declared, so the overloads of one function do not clash with
  // each other or with the implementation. The scope is left here because parseFunctionBody is not
  // called.
  if (ts_ && (flags & kStatement) && type() != Tok::LBrace) {
    // An overload or ambient declaration: `function f(): T;`.
    node->type = NodeKind::TSDeclareFunction;
    if (node->generator) raiseRecoverable(startPos, "A function signature cannot be declared as a generator");
    exitScope();
    semicolon();
    yieldPos_ = oldYieldPos;
    awaitPos_ = oldAwaitPos;
    awaitIdentPos_ = oldAwaitIdentPos;
    return finish(node);
  }
  parseFunctionBody(node, node->params, false, false, forInit);
  // parseFunctionBody has left the function's scope, so the name goes into the surrounding one,
  // just as in the earlier branch for JavaScript.
  if (declareAfterBody && node->id && (flags & kStatement) && !(flags & kHanging)) {
    checkLValSimple(node->id, (strict_ || node->generator || node->async)
                                  ? (treatFunctionsAsVar() ? Bind::Var : Bind::Lexical)
                                  : Bind::Function);
  }
  yieldPos_ = oldYieldPos;
  awaitPos_ = oldAwaitPos;
  awaitIdentPos_ = oldAwaitIdentPos;
  return finish(node);
}

void Parser::parseFunctionParams(NodeList& params) {
  expect(Tok::LParen);
  parseBindingList(params, Tok::RParen, false, true, true);
  checkYieldAwaitInDefaultParams();
}

void Parser::parseExprList(NodeList& out, Tok close, bool allowTrailingComma, bool allowEmpty,
                           DestructuringErrors* refErrors) {
  ListBuilder list(*this);
  // Nodes already in `out` are kept in front, because finish() replaces the whole list at the end.
  for (Node* n : out) list.push(n);
  bool first = true;
  while (!eat(close)) {
    if (failed()) break;
    if (type() == Tok::EndOfFile) {
      expect(close);
      break;
    }
    if (!first) {
      expect(Tok::Comma);
      if (allowTrailingComma && afterTrailingComma(close)) break;
    } else {
      first = false;
    }
    Node* elt;
    // A hole is stored as null and its comma is left for the next round. `[a,,b]` gives a, null,
    // b; `[,]` gives a single null, since the comma after it counts as trailing.
    if (allowEmpty && type() == Tok::Comma) {
      elt = nullptr;
    } else if (type() == Tok::Ellipsis) {
      elt = parseSpread(refErrors);
      // A comma after a spread is fine in an array literal or a call but not after a rest element.
      // Only the first is recorded, for use if the list becomes a pattern.
      if (refErrors && type() == Tok::Comma && refErrors->trailingComma < 0)
        refErrors->trailingComma = start();
    } else {
      elt = parseMaybeAssign(ForInit::No, refErrors);
    }
    list.push(elt);
  }
  out = list.finish();
}

Node* Parser::parseSpread(DestructuringErrors* refErrors) {
  auto* node = startNode<NodeKind::SpreadElement>(start());
  next();
  node->argument = parseMaybeAssign(ForInit::No, refErrors);
  return finish(node);
}

void Parser::checkUnreserved(Node* node, bool mayBeKeyword) {
  auto* id = as<NodeKind::Identifier>(node);
  if (!id) return;
  std::string_view name = id->name;
  // Leaves quickly for ordinary names. Callers unsure whether the name came from a keyword token
  // must pass mayBeKeyword as true, or a keyword slips past the test for keywords below.
  if (!mayBeKeyword && !restrictedName(name)) return;
  uint32_t pos = node->span.start;
  if (inGenerator() && name == "yield") {
    raiseRecoverable(pos, "Cannot use `yield` as an identifier inside a generator");
    return;
  }
  if (inAsync() && name == "await") {
    raiseRecoverable(pos, "Cannot use `await` as an identifier inside an async function");
    return;
  }
  // `arguments:` at the start of a statement is a label and not a use of the variable, so it is
  // exempt.
  bool isArgumentsId =
      name == "arguments" && !(static_cast<int64_t>(pos) == statementStart_ && type() == Tok::Colon);
  if (!(scopes_.back().thisFlags & ScopeFlag::Var) && isArgumentsId) {
    raiseRecoverable(pos, "Cannot use `arguments` in a class field initializer");
    return;
  }
  // A static block refuses `await` and `arguments` as names, whatever the surrounding function
  // allows.
  if (inClassStaticBlock() && (isArgumentsId || name == "await")) {
    raise(pos, concat({"Cannot use `", name, "` in a class static initialization block"}));
    return;
  }
  if (mayBeKeyword && keywordTok(name) != Tok::Name) {
    raise(pos, node->span.end, concat({"Unexpected keyword `", name, "`"}));
    return;
  }
  // TypeScript reads `await` as a name outside async functions, modules included.
  bool reserved =
      name == "enum" || (inModule_ && !ts_ && name == "await") || (strict_ && isStrictReserved(name));
  if (reserved) {
    if (!inAsync() && name == "await")
      raiseRecoverable(pos, "Cannot use `await` outside an async function");
    else
      raiseRecoverable(pos, concat({"The keyword `", name, "` is reserved"}));
  }
}

bool Parser::readNameText(std::string_view& out) {
  // Gives the text of a name or keyword token without consuming it. On false the error has been
  // reported and `out` is untouched.
  if (type() == Tok::Name) {
    out = tok().value;
  } else if (isKeyword(type())) {
    out = tokText(type());
  } else {
    unexpected();
    return false;
  }
  return true;
}

Node* Parser::parseIdent(bool liberal) {
  return parseIdentInline(liberal);
}

Node* Parser::parsePrivateIdent() {
  auto* node = startNode<NodeKind::PrivateIdentifier>(start());
  if (type() != Tok::PrivateName) {
    unexpected();
    return node;
  }
  node->name = tok().value;
  next();
  finish(node);
  // A class may declare the field after its use, so the name cannot be looked up yet. The node is
  // queued in privateUsed_; outside a class there is nothing to wait for and the error is raised
  // at once.
  if (privateFrames_.empty()) {
    raise(node->span.start, node->span.end,
          concat({"Private field `#", node->name, "` must be declared in an enclosing class"}));
  } else {
    privateUsed_.push_back(node);
  }
  return node;
}

Node* Parser::parseYield(ForInit forInit) {
  // Keeps the first position only. checkYieldAwaitInDefaultParams uses it if the surrounding text
  // turns out to be a parameter list.
  if (!yieldPos_) yieldPos_ = start();
  auto* node = startNode<NodeKind::YieldExpression>(start());
  next();
  // The argument is optional: a semicolon, a line break or a token that cannot start an expression
  // ends the `yield`. As a result `yield` followed by a line break and `*` is no delegation.
  if (type() == Tok::Semi || canInsertSemicolon() ||
      (type() != Tok::Star && !startsExpression(type(), jsx_))) {
    node->delegate = false;
    node->argument = nullptr;
  } else {
    node->delegate = eat(Tok::Star);
    node->argument = parseMaybeAssign(forInit);
  }
  return finish(node);
}

Node* Parser::parseAwait(ForInit forInit) {
  if (!awaitPos_) awaitPos_ = start();
  // An `await` outside functions exists only in modules, so it counts as proof of module syntax.
  if (inModule_ && !inFunction()) sawModuleSyntax_ = true;
  auto* node = startNode<NodeKind::AwaitExpression>(start());
  next();
  // sawUnary is set, so `await x ** 2` is refused without parentheses.
  node->argument = parseMaybeUnary(nullptr, true, false, forInit);
  return finish(node);
}

// ---- patterns -------------------------------------------------------------------------------

Node* Parser::toAssignable(Node* node, bool isBinding, DestructuringErrors* refErrors) {
  // Turns an expression tree into a pattern once `=` or `=>` shows that it was one. Object, array,
  // spread and assignment nodes are replaced by new ones that take over the children, so callers
  // have to store the returned node. Names, properties and parentheses are returned as the same
  // node. Positions recorded for the whole tree are checked at the outermost literal only, since
  // nested calls pass no refErrors.
  DepthScope depth(*this);
  if (!depth.ok) return node;
  switch (node->type) {
    case NodeKind::Identifier:
      if (inAsync() && as<NodeKind::Identifier>(node)->name == "await")
        raise(node->span.start, "Cannot use `await` as an identifier inside an async function");
      return node;
    // Parts may be patterns already: in `[{a} = {}] = b` the inner object was converted when the
    // inner assignment was read.
    case NodeKind::ObjectPattern:
    case NodeKind::ArrayPattern:
    case NodeKind::AssignmentPattern:
    case NodeKind::RestElement:
      return node;
    case NodeKind::ObjectExpression: {
      auto* obj = as<NodeKind::ObjectExpression>(node);
      auto* pat = make<NodeKind::ObjectPattern>(arena_, node->span);
      pat->properties = obj->properties;
      if (refErrors) checkPatternErrors(refErrors, true);
      // The loop variable is a reference into the list, so a spread is replaced in place by its
      // rest element.
      for (Node*& prop : pat->properties) {
        prop = toAssignable(prop, isBinding);
        if (auto* rest = as<NodeKind::RestElement>(prop)) {
          // `({...{a}} = b)` is refused, while an array pattern may hold a nested pattern in its
          // rest element, as in `[...[a]] = b`.
          if (rest->argument->type == NodeKind::ArrayPattern ||
              rest->argument->type == NodeKind::ObjectPattern)
            raise(rest->argument->span.start, "A rest element in an object pattern must be a simple target");
        }
      }
      return pat;
    }
    case NodeKind::Property: {
      auto* prop = as<NodeKind::Property>(node);
      if (prop->kind != "init" || prop->method) {
        raise(prop->key->span.start, prop->kind != "init"
                                         ? "An object pattern may not contain a getter or setter"
                                         : "An object pattern may not contain a method");
        return node;
      }
      // The property node is kept and only its value changes; the key stays what it is, a property
      // name. For the shorthand `{a = 1}` the value is a pattern with a default already.
      prop->value = toAssignable(prop->value, isBinding);
      return node;
    }
    case NodeKind::ArrayExpression: {
      auto* arr = as<NodeKind::ArrayExpression>(node);
      auto* pat = make<NodeKind::ArrayPattern>(arena_, node->span);
      pat->elements = arr->elements;
      if (refErrors) checkPatternErrors(refErrors, true);
      toAssignableList(pat->elements, isBinding);
      return pat;
    }
    case NodeKind::SpreadElement: {
      auto* spread = as<NodeKind::SpreadElement>(node);
      auto* rest = make<NodeKind::RestElement>(arena_, node->span);
      rest->argument = toAssignable(spread->argument, isBinding);
      // `[...a = 1] = b` reads as a spread of an assignment, which becomes a default value during
      // the conversion, so the test comes after it.
      if (rest->argument->type == NodeKind::AssignmentPattern)
        raise(rest->argument->span.start, "A rest element may not have a default value");
      return rest;
    }
    case NodeKind::AssignmentExpression: {
      auto* assign = cast<Binary>(node);
      if (assign->op != Op::Assign) {
        raise(assign->left->span.end, "Only `=` can give a default value in a pattern");
        return node;
      }
      auto* pat = make<NodeKind::AssignmentPattern>(arena_, node->span);
      // The left side was converted as an assignment target when it was read. For a parameter list
      // it is converted again as a binding, which refuses the member in `([a.b = 1]) => 0`.
      pat->left = toAssignable(assign->left, isBinding);
      pat->right = assign->right;
      return pat;
    }
    case NodeKind::ParenthesizedExpression: {
      auto* par = as<NodeKind::ParenthesizedExpression>(node);
      // Parentheses stay in the tree. Where a binding forbids them, the position recorded as
      // parenthesizedBind reports it.
      par->expression = toAssignable(par->expression, isBinding, refErrors);
      return node;
    }
    case NodeKind::ChainExpression:
      raiseRecoverable(node->span.start, "Optional chaining cannot appear on the left of an assignment");
      return node;
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::TSTypeAssertion:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSParameterProperty:
      // `(x as T) = y`, `x! = y`; parameter properties are checked where they are declared.
      if (!isBinding || node->type == NodeKind::TSParameterProperty) return node;
      raise(node->span.start, "Invalid destructuring target");
      return node;
    case NodeKind::MemberExpression:
      // `[a.b] = c` may assign to a property, but a parameter or a declaration has to introduce a
      // name, so a binding falls through to the error.
      if (!isBinding) return node;
      [[fallthrough]];
    default:
      raise(node->span.start, isBinding ? "Invalid destructuring target" : "Invalid assignment target");
      return node;
  }
}

void Parser::toAssignableList(NodeList& list, bool isBinding) {
  for (Node*& elt : list) {
    // Null entries are the holes of an array and stay as they are.
    if (elt) elt = toAssignable(elt, isBinding);
  }
}

Node* Parser::parseRestBinding() {
  auto* node = startNode<NodeKind::RestElement>(start());
  next();
  node->argument = parseBindingAtom();
  return finish(node);
}

Node* Parser::parseBindingAtom() {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  if (type() == Tok::LBracket) {
    auto* node = startNode<NodeKind::ArrayPattern>(start());
    next();
    parseBindingList(node->elements, Tok::RBracket, true, true);
    return finish(node);
  }
  // Here the text is known to be a pattern from the start, so no errors need holding back and null
  // is passed.
  if (type() == Tok::LBrace) return parseObj(true, nullptr);
  return parseIdentInline(false);
}

void Parser::parseBindingList(NodeList& out, Tok close, bool allowEmpty, bool allowTrailingComma,
                              bool allowModifiers) {
  ListBuilder list(*this);
  for (Node* n : out) list.push(n);
  bool first = true;
  while (!eat(close)) {
    if (failed()) break;
    if (type() == Tok::EndOfFile) {
      expect(close);
      break;
    }
    if (first)
      first = false;
    else
      expect(Tok::Comma);
    // The hole is tested before the trailing comma. In `[a,,b]` the second comma is still the
    // current token when null is pushed, and the next round consumes it.
    if (allowEmpty && type() == Tok::Comma) {
      list.push(nullptr);
    } else if (allowTrailingComma && afterTrailingComma(close)) {
      break;
    } else if (type() == Tok::Ellipsis) {
      Node* rest = ts_ && allowModifiers ? tsParseParameter() : parseRestBinding();
      list.push(rest);
      // A trailing comma after a rest parameter is let through in TypeScript if the closing token
      // comes right after it. The lookahead keeps `(...a, b)` an error.
      if (type() == Tok::Comma && ts_ && allowModifiers && lex_.peek().type == close) next();
      if (type() == Tok::Comma) raiseRecoverable(start(), "A rest element must be last");
      // A rest element has to be last, so the closing token is read here and the loop left,
      // without going back to the eat(close) that ends the other lists.
      expect(close);
      break;
    } else {
      list.push(parseAssignableListItem(allowModifiers));
    }
  }
  out = list.finish();
}

Node* Parser::parseAssignableListItem(bool allowModifiers) {
  if (ts_ && allowModifiers) return tsParseParameter();
  return parseMaybeDefault(start());
}

Node* Parser::parseMaybeDefault(uint32_t startPos, Node* left) {
  // `left` is passed in for shorthand properties, whose name has been read as the key. startPos is
  // where that name starts, so `{a = 1}` gets a default node that covers `a = 1`.
  if (!left) left = parseBindingAtom();
  if (!eat(Tok::Assign)) return left;
  auto* node = startNode<NodeKind::AssignmentPattern>(startPos);
  node->left = left;
  node->right = parseMaybeAssign();
  return finish(node);
}

void Parser::checkLValSimple(Node* expr, Bind binding, uint32_t clashScope) {
  // Bind::None checks an assignment target, and the other kinds check a name being declared.
  // clashScope picks how repeated parameters are found: 0 looks for none, kParamsInScope uses the
  // function's own scope, and another value names a scope in scratch_.
  bool isBind = binding != Bind::None;
  switch (expr->type) {
    case NodeKind::Identifier: {
      std::string_view name = as<NodeKind::Identifier>(expr)->name;
      // mayBeRestricted lets through every name below (`eval` shares `enum`'s length and letter).
      if (strict_ && mayBeRestricted(name) &&
          (name == "eval" || name == "arguments" || isStrictReserved(name) || name == "enum" ||
           (inModule_ && !ts_ && name == "await"))) {
        raiseRecoverable(expr->span.start,
                         concat({isBind ? "Cannot bind `" : "Cannot assign to `", name, "` in strict mode"}));
      }
      if (isBind) {
        // `let let = 1` is refused in sloppy code too, where `var let` remains possible.
        if (binding == Bind::Lexical && name == "let")
          raiseRecoverable(expr->span.start, "`let` cannot be a lexically bound name");
        if (clashScope == kParamsInScope) {
          // The function's scope holds only the parameters declared so far, as `var`s: one
          // there is a duplicate, and declaring a parameter is just this.
          if (names_.add(currentScope().id, name, NameTable::kVar) & NameTable::kVar)
            raiseRecoverable(expr->span.start, concat({"Duplicate parameter name `", name, "`"}));
          return;
        }
        // add() gives a non-zero result when the name is already in the scratch scope, which makes
        // this one a repeat. Marking and testing are a single step.
        if (clashScope) {
          if (scratch_.add(clashScope, name, 1))
            raiseRecoverable(expr->span.start, concat({"Duplicate parameter name `", name, "`"}));
        }
        // Bind::Outside is for a name that needs the checks above but no declaration, such as a
        // function's own name when it is looked at again under strict mode.
        if (binding != Bind::Outside) declareName(name, binding, expr->span.start);
      }
      return;
    }
    case NodeKind::ChainExpression:
      raiseRecoverable(expr->span.start, "Optional chaining cannot appear on the left of an assignment");
      return;
    case NodeKind::MemberExpression:
      if (isBind) raiseRecoverable(expr->span.start, "A member expression cannot be a binding");
      return;
    case NodeKind::ParenthesizedExpression:
      if (isBind) raiseRecoverable(expr->span.start, "A parenthesized expression cannot be a binding");
      // The inside is checked in either case, so `(a) = 1` passes if `a` does, and `(eval) = 1` is
      // refused in strict mode.
      checkLValSimple(as<NodeKind::ParenthesizedExpression>(expr)->expression, binding, clashScope);
      return;
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSTypeAssertion:
      // An assignment looks through the assertion at the real target, so `(x as T) = y` depends on
      // `x`. A declaration cannot contain an assertion at all.
      if (!isBind) {
        Node* inner =
            expr->type == NodeKind::TSTypeAssertion ? as<NodeKind::TSTypeAssertion>(expr)->expression
            : expr->type == NodeKind::TSNonNullExpression
                ? as<NodeKind::TSNonNullExpression>(expr)->expression
            : expr->type == NodeKind::TSAsExpression ? as<NodeKind::TSAsExpression>(expr)->expression
                                                     : as<NodeKind::TSSatisfiesExpression>(expr)->expression;
        checkLValSimple(inner, binding, clashScope);
        return;
      }
      raise(expr->span.start, "Invalid binding target");
      return;
    case NodeKind::CallExpression:
      if (!isBind && !strict_ && !ts_) return;  // `f()++` fails at run time in sloppy code
      [[fallthrough]];
    default:
      raise(expr->span.start, isBind ? "Invalid binding target" : "Invalid assignment target");
      return;
  }
}

// Takes a whole pattern apart down to its names, each of which ends in checkLValSimple. Array
// holes are skipped. The depth is bounded because patterns nest without limit in the source.
void Parser::checkLValPattern(Node* expr, Bind binding, uint32_t clashScope) {
  DepthScope depth(*this);
  if (!depth.ok) return;
  switch (expr->type) {
    case NodeKind::ObjectPattern:
      for (Node* prop : as<NodeKind::ObjectPattern>(expr)->properties)
        checkLValInnerPattern(prop, binding, clashScope);
      return;
    case NodeKind::ArrayPattern:
      for (Node* elem : as<NodeKind::ArrayPattern>(expr)->elements)
        if (elem) checkLValInnerPattern(elem, binding, clashScope);
      return;
    default:
      checkLValSimple(expr, binding, clashScope);
  }
}

void Parser::checkLValInnerPattern(Node* expr, Bind binding, uint32_t clashScope) {
  // Unwraps what may occur only inside a pattern: properties, defaults, rest elements and
  // parameter properties. For `{a: [b = 1]}` the path is the property, then the array pattern,
  // then the default, then `b`. Keys and default values are passed over because they declare
  // nothing.
  switch (expr->type) {
    case NodeKind::Property:
      checkLValInnerPattern(as<NodeKind::Property>(expr)->value, binding, clashScope);
      return;
    case NodeKind::AssignmentPattern:
      checkLValPattern(as<NodeKind::AssignmentPattern>(expr)->left, binding, clashScope);
      return;
    case NodeKind::RestElement:
      checkLValPattern(as<NodeKind::RestElement>(expr)->argument, binding, clashScope);
      return;
    case NodeKind::TSParameterProperty:
      checkLValInnerPattern(as<NodeKind::TSParameterProperty>(expr)->parameter, binding, clashScope);
      return;
    default:
      checkLValPattern(expr, binding, clashScope);
  }
}

void Parser::checkParams(NodeList& params, bool allowDuplicates) {
  // Ambient declarations record no names, so their parameters are compared in scratch_.
  uint32_t clash = allowDuplicates ? 0 : ambient_ ? freshScratchScope() : kParamsInScope;
  // A value of 0 declares the parameters without looking for repeats. With kParamsInScope,
  // declaring and testing are one step in the function's own scope, so that scope must still be
  // the current one.
  for (Node* param : params) checkLValInnerPattern(param, Bind::Var, clash);
}

}  // namespace jsx::syntax
