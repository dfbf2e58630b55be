// Statements, declarations and module items.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {
// Kinds of an entry in labels_. `continue` accepts a loop alone, an unlabelled `break` accepts
// both, and 0 marks a label on any other statement, which can be reached just by a `break` that
// names it.
constexpr uint8_t kLabelLoop = 1;
constexpr uint8_t kLabelSwitch = 2;

// Lets a label take the kind of the statement it stands on before that statement is parsed.
bool isLoopStart(Tok t) {
  return t == Tok::KwFor || t == Tok::KwWhile || t == Tok::KwDo;
}
}  // namespace

// `let` is an ordinary identifier unless the next token shows a declaration, so `let = 5` and
// `let.x` give false. A nonzero context means the statement is the body of another one.
bool Parser::isLet(uint8_t context) {
  if (!isContextual("let")) return false;
  Token n = lex_.peek();
  // `let [` always starts a declaration. In a single-statement position nothing else does
  // (`if (x) let \n y = 1` is the expression `let` followed by `y = 1`).
  if (n.type == Tok::LBracket) return true;
  if (context) return false;
  if (n.type == Tok::LBrace) return true;
  // Keywords pass as well, which leaves it to the binding parser to judge the name. `in` and
  // `instanceof` are the exceptions, since `let in x` is an expression on a variable named `let`.
  if (n.type == Tok::Name || isKeyword(n.type)) {
    if (n.type == Tok::KwIn || n.type == Tok::KwInstanceof) return false;
    return true;
  }
  return false;
}

// The newline test follows the language rule that `async` and `function` must share a line;
// otherwise `async` is an expression statement of its own and a plain function follows.
bool Parser::isAsyncFunction() {
  if (!isContextual("async")) return false;
  Token n = lex_.peek();
  return n.type == Tok::KwFunction && !n.newlineBefore && !n.escaped;
}

// Reads ahead by really advancing the lexer, since up to three tokens may be needed. All exits
// after the snapshot go through result, so the caller finds the lexer on the token it started
// with.
bool Parser::isUsingKeyword(bool isAwaitUsing, bool isFor) {
  if (!isContextual(isAwaitUsing ? "await" : "using")) return false;
  Lexer::Snapshot snap = lex_.snapshot();
  // The argument is evaluated before the restore, so a caller may pass a test on the token reached
  // by the lookahead.
  auto result = [&](bool r) {
    lex_.restore(snap);
    return r;
  };
  lex_.next();
  // With a line break after it, `using` is an expression and the name on the next line begins
  // another statement. The same holds between `await`, `using` and the name.
  if (lex_.token().newlineBefore) return result(false);
  if (isAwaitUsing) {
    const Token& u = lex_.token();
    if (u.type != Tok::Name || u.escaped || u.value != "using") return result(false);
    lex_.next();
    if (lex_.token().newlineBefore) return result(false);
  }
  const Token& id = lex_.token();
  if (id.type != Tok::Name && !isKeyword(id.type)) return result(false);
  // A name written with an escape cannot act as the operator `in`, so it is taken as a binding
  // before the keyword test below.
  if (id.escaped) return result(true);
  if (id.type == Tok::KwIn || id.type == Tok::KwInstanceof) return result(false);
  // The extra look is for plain `using` in a loop head alone. `for (using of xs)` loops with a
  // variable called `using`, whereas after `await using` the word `of` is accepted as the declared
  // name. The colon test covers a TypeScript annotation, as in `using of: T = x`.
  if (isFor && !isAwaitUsing && id.type == Tok::Name && id.value == "of") {
    // `for (using of = ...)` declares `of`; `for (using of x)` iterates.
    lex_.next();
    return result(lex_.token().type == Tok::Assign || (ts_ && lex_.token().type == Tok::Colon));
  }
  return result(true);
}

// Entry point for a statement. Context is zero in a statement list and carries flags when the
// statement is a body; topLevel says whether `import` and `export` may appear. Nesting is bounded
// by DepthScope, and going too deep stops the lexer, so that enclosing loops do not go on reading.
Node* Parser::parseStatement(uint8_t context, bool topLevel) {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  Node* stmt = parseStatementInner(context, topLevel);
  // The statements that declare nothing TypeScript tracks, most of them, skip the call.
  if (ts_ && !context && !failed() && stmt->type != NodeKind::ExpressionStatement &&
      stmt->type != NodeKind::ReturnStatement && stmt->type != NodeKind::IfStatement &&
      stmt->type != NodeKind::BlockStatement)
    tsDeclareStatement(stmt);
  return stmt;
}

// Only parseStatement calls this: inlined there, a statement costs one call.
[[gnu::always_inline]] inline Node* Parser::parseStatementInner(uint8_t context, bool topLevel) {
  Tok starttype = type();
  uint32_t startPos = start();
  statementStart_ = startPos;
  std::string_view kind;
  // `let`, `async`, `using`, `await` and TypeScript's declaration keywords are plain names.
  bool plainName = starttype == Tok::Name && !tok().escaped;
  // The length is compared first, which spares most names the lookahead in isLet.
  if (plainName && tok().value.size() == 3 && isLet(context)) {
    // From here on `let` travels through the `var` case with its kind already set. Clearing
    // plainName keeps the TypeScript and `using` tests below from looking at it again.
    starttype = Tok::KwVar;
    kind = "let";
    plainName = false;
  }
  // `const` is included because of TypeScript's `const enum`. If no declaration comes out of the
  // attempt, the switch below handles the token as usual.
  if (ts_ && (plainName || (starttype == Tok::KwConst && !tok().escaped)) && tsMayBeAtDeclarationKeyword()) {
    if (Node* decl = tsTryParseDeclarationStatement(startPos, topLevel)) {
      if (context) raiseRecoverable(startPos, "A declaration is not allowed as the body of a statement");
      return decl;
    }
  }
  switch (starttype) {
    case Tok::KwBreak:
    case Tok::KwContinue:
      return parseBreakContinue(starttype == Tok::KwBreak);
    case Tok::KwDebugger: {
      auto* node = startNode<NodeKind::DebuggerStatement>(startPos);
      next();
      semicolon();
      return finish(node);
    }
    case Tok::KwDo:
      return parseDoStatement();
    case Tok::KwFor:
      return parseForStatement();
    case Tok::KwFunction:
      // A function as a body is accepted in sloppy mode for exactly `if` or exactly a label.
      // parseLabeledStatement adds kLabel to the context it was given, so `if (x) a: function f()
      // {}` carries both flags, equals neither and is refused.
      if (context && (strict_ || (context != kIf && context != kLabel))) unexpected();
      return parseFunctionStatement(startPos, false, !context);
    case Tok::KwClass:
      if (context) unexpected();
      return parseClass(startPos, true, false, NodeList{});
    case Tok::At: {
      NodeList decorators;
      // Decorators come before it is known what they belong to. What follows them must be a class,
      // an abstract class in TypeScript, or an `export` at the top level.
      parseDecorators(decorators);
      if (type() == Tok::KwClass) {
        if (context) unexpected();
        return parseClass(startPos, true, false, decorators);
      }
      if (ts_ && tsIs("abstract")) return tsParseAbstractClass(startPos, decorators, true, false);
      if (type() == Tok::KwExport && topLevel) {
        // `@dec export class X {}`: the decorators belong to the exported class.
        sawModuleSyntax_ = sawModuleDeclarations_ = true;
        if (!inModule_) {
          raise(start(), "`import` and `export` may only appear in a module");
          return dummy();
        }
        // TypeScript starts the export at `export`, after its decorators.
        Node* exp = parseExport(ts_ ? start() : startPos);
        Node* decl = nullptr;
        // Exports of other forms, such as `export * from "m"`, leave decl null and end in the
        // error below.
        if (auto* named = as<NodeKind::ExportNamedDeclaration>(exp))
          decl = named->declaration;
        else if (auto* def = as<NodeKind::ExportDefaultDeclaration>(exp))
          decl = def->declaration;
        if (decl && isClass(decl)) {
          auto* cls = cast<Class>(decl);
          if (!cls->decorators.empty())
            raise(decl->span.start, "Decorators may not appear both before and after `export`");
          // parseExport knows nothing of decorators read before it, so they are attached to the
          // class afterwards. Had the class brought its own, as in `@a export @b class C {}`, they
          // would be overwritten here; that case is reported first.
          cls->decorators = decorators;
        } else {
          raise(startPos, "Decorators must be attached to a class declaration");
        }
        return exp;
      }
      if (!failed())
        raise(start(), tok().end,
              concat({"Expected `class` after decorators but found `", tokenDescription(), "`"}));
      return dummy();
    }
    case Tok::KwIf:
      return parseIfStatement();
    case Tok::KwReturn:
      return parseReturnStatement();
    case Tok::KwSwitch:
      return parseSwitchStatement();
    case Tok::KwThrow:
      return parseThrowStatement();
    case Tok::KwTry:
      return parseTryStatement();
    case Tok::KwConst:
    case Tok::KwVar:
      if (kind.empty()) kind = starttype == Tok::KwConst ? "const" : "var";
      // `var` alone may be a body: `if (x) var y = 1` passes, while the same with `const` is
      // refused. A `let` gets this far with a context only when `[` follows.
      if (context && kind != "var") unexpected();
      return parseVarStatement(startPos, kind);
    case Tok::KwWhile:
      return parseWhileStatement();
    case Tok::KwWith:
      return parseWithStatement();
    case Tok::LBrace:
      return parseBlock(true);
    case Tok::Semi: {
      auto* node = startNode<NodeKind::EmptyStatement>(startPos);
      next();
      return finish(node);
    }
    case Tok::KwExport:
    case Tok::KwImport: {
      if (starttype == Tok::KwImport) {
        // `import(` and `import.` start expressions; the plain text usually tells at once.
        PlainAhead ahead = plainAhead();
        bool expression = ahead.c == '(';
        // A zero character means the plain text gave no answer. A dot needs the real token too,
        // since it may be the beginning of a longer one such as `...`.
        if (!ahead.c || ahead.c == '.') {
          Token n = lex_.peek();
          expression = n.type == Tok::LParen || n.type == Tok::Dot;
        }
        if (expression) {
          // The `import` token is still current, so the expression parser sees the whole of
          // `import("m")` or `import.meta`.
          Node* expr = parseExpression();
          return parseExpressionStatement(startPos, expr);
        }
      }
      if (ts_ && tsModuleDepth_ > 0) {
        // Inside `namespace`/`module` blocks `export` marks members and does not make a module.
        Node* item = starttype == Tok::KwImport ? parseImport(startPos) : parseExport(startPos);
        tsCheckNamespaceItem(item);
        return item;
      }
      // Set ahead of the two checks, so module syntax is on record even when the statement itself
      // is refused. The namespace branch above returns without touching the flags.
      sawModuleSyntax_ = sawModuleDeclarations_ = true;
      if (!topLevel) {
        raise(startPos, "`import` and `export` may only appear at the top level");
        return dummy();
      }
      if (!inModule_) {
        raise(startPos, "`import` and `export` may only appear in a module");
        return dummy();
      }
      return starttype == Tok::KwImport ? parseImport(startPos) : parseExport(startPos);
    }
    default:
      break;
  }
  std::string_view usingKind;
  // `async`, `using` and `await` all have five characters, so one length test rules out most names
  // before the lookaheads start.
  if (plainName && tok().value.size() == 5) {
    if (isAsyncFunction()) {
      if (context) unexpected();
      // Steps over `async`; parseFunctionStatement then steps over `function`. The node still
      // starts at `async` through startPos.
      next();
      return parseFunctionStatement(startPos, true, !context);
    }
    // At most one of the two can match, because the first needs `await` as the current token and
    // the second `using`.
    usingKind = isUsingKeyword(true, false) ? "await using" : isUsingKeyword(false, false) ? "using" : "";
  }
  if (!usingKind.empty()) {
    if (!allowUsing()) {
      raise(
          startPos,
          "A `using` declaration may not appear at the top level of a script or directly in a `case` clause");
    } else if (context) {
      raise(startPos, "A `using` declaration is not allowed as the body of a statement");
    }
    if (usingKind == "await using") {
      if (!canAwait()) raise(startPos, "Cannot use `await using` outside an async function");
      // Top-level `await` exists in modules only, so an `await using` outside functions counts as
      // module syntax by itself.
      if (sawModuleSyntax_ == false && inModule_ && scopes_.size() >= 1 && !inFunction())
        sawModuleSyntax_ = true;
      // Steps over `await`, and the call below steps over `using`: parseVar must begin on the
      // first declared name.
      next();
    }
    next();
    auto* node = startNode<NodeKind::VariableDeclaration>(startPos);
    parseVar(node, false, usingKind);
    semicolon();
    return finish(node);
  }
  // Saved now because the token is gone once the expression has been parsed, and the label check
  // needs the name.
  std::string_view maybeName = type() == Tok::Name ? tok().value : std::string_view();
  Node* expr = parseExpression();
  // starttype is tested as well as the result: in `(a): x` the statement starts with a
  // parenthesis, so it is no label even if the expression comes out as an identifier.
  if (starttype == Tok::Name && expr->type == NodeKind::Identifier && type() == Tok::Colon) {
    next();
    return parseLabeledStatement(startPos, maybeName, expr, context);
  }
  return parseExpressionStatement(startPos, expr);
}

Node* Parser::parseBreakContinue(bool isBreak) {
  uint32_t startPos = start();
  next();
  Node* label = nullptr;
  // A line break after the keyword ends the statement. `break` followed by `a` on the next line
  // therefore has no label, and `a` starts a new statement.
  if (eat(Tok::Semi) || canInsertSemicolon()) {
    label = nullptr;
  } else if (type() != Tok::Name) {
    unexpected();
  } else {
    label = parseIdent(true);
    semicolon();
  }
  std::string_view labelName = label ? as<NodeKind::Identifier>(label)->name.view() : std::string_view();
  // Entries below labelBase_ are left out of the search, so they cannot be jump targets from here.
  size_t i = labelBase_;
  for (; i < labels_.size(); ++i) {
    const Label& lab = labels_[i];
    // Without a label each entry is a candidate and its kind decides; with one, the name must
    // match first. In `a: { break a; }` the entry has kind 0, fails the first test and is accepted
    // by the second. `continue a` at the same place passes neither and runs to the end of the
    // list.
    if (!label || lab.name == labelName) {
      if (lab.kind != 0 && (isBreak || lab.kind == kLabelLoop)) break;
      if (label && isBreak) break;
    }
  }
  // Reaching the end means no target was found. The error is recoverable, and the node is still
  // built below.
  if (i == labels_.size()) {
    if (label)
      raiseRecoverable(startPos, concat({"Undefined label `", labelName, "`"}));
    else
      raiseRecoverable(startPos, isBreak ? "Illegal `break` statement: not inside a loop or switch"
                                         : "Illegal `continue` statement: not inside a loop");
  }
  if (isBreak) {
    auto* node = startNode<NodeKind::BreakStatement>(startPos);
    node->label = label;
    return finish(node);
  }
  auto* node = startNode<NodeKind::ContinueStatement>(startPos);
  node->label = label;
  return finish(node);
}

Node* Parser::parseDoStatement() {
  auto* node = startNode<NodeKind::DoWhileStatement>(start());
  next();
  // Loops push an entry without a name, so an unlabelled jump can find them. The start of -1
  // equals no source offset, which keeps parseLabeledStatement from treating the entry as a label
  // in front of a statement.
  labels_.push_back(Label{{}, kLabelLoop, -1});
  node->body = parseStatement(kBody);
  labels_.pop_back();
  expect(Tok::KwWhile);
  node->test = parseParenExpression();
  // The semicolon is optional here even on one line: `do x(); while (y) z()` is valid, so
  // semicolon, with its stricter rule, is not used.
  eat(Tok::Semi);
  return finish(node);
}

// Reads the head far enough to tell the loop forms apart. The label and scope pushed here are
// popped by parseFor or parseForIn, and each return path ends in one of those two. A new path must
// do the same or the stacks drift.
Node* Parser::parseForStatement() {
  uint32_t startPos = start();
  next();
  // Offset of `await`, or -1 when there is none. The signed 64-bit type holds every 32-bit offset
  // beside that marker. Forms that do not allow `await` report their error at this offset.
  int64_t awaitAt = -1;
  if (canAwait() && isContextual("await")) {
    awaitAt = start();
    next();
    if (inModule_ && !inFunction()) sawModuleSyntax_ = true;
  }
  labels_.push_back(Label{{}, kLabelLoop, -1});
  // Opened before the head is read, so `let` and `const` names of the head belong to the loop and
  // not to the code around it.
  enterScope(0);
  expect(Tok::LParen);
  if (type() == Tok::Semi) {
    if (awaitAt > -1) unexpectedAt(static_cast<uint32_t>(awaitAt));
    return parseFor(startPos, nullptr);
  }
  bool letDecl = isLet(kNoContext);
  // Any `let` not caught here is an expression, and is dealt with below.
  if (type() == Tok::KwVar || type() == Tok::KwConst || letDecl) {
    uint32_t initStart = start();
    std::string_view kind = letDecl ? "let" : type() == Tok::KwVar ? "var" : "const";
    auto* init = startNode<NodeKind::VariableDeclaration>(initStart);
    next();
    parseVar(init, true, kind);
    finish(init);
    return parseForAfterInit(nullptr, init, awaitAt, startPos);
  }
  // True for a variable named `let`. `for (let.x of y)` is refused further down because of it,
  // while `for (let in x)` is allowed, as the rule concerns for-of alone.
  bool startsWithLet = isContextual("let");
  std::string_view usingKind = isUsingKeyword(false, true)  ? "using"
                               : isUsingKeyword(true, true) ? "await using"
                                                            : "";
  if (!usingKind.empty()) {
    auto* init = startNode<NodeKind::VariableDeclaration>(start());
    next();
    if (usingKind == "await using") {
      if (!canAwait()) raise(start(), "Cannot use `await using` outside an async function");
      next();
    }
    parseVar(init, true, usingKind);
    finish(init);
    return parseForAfterInit(nullptr, init, awaitAt, startPos);
  }
  // Remembered before parsing, because `for (async of x)` is forbidden but the same name spelled
  // with an escape is not.
  bool containsEsc = tok().escaped;
  // Collects errors that hold only if the head turns out to be an expression. `{a = 1}` is valid
  // as a pattern before `of` but not as an object, and which one it is shows after it has been
  // read.
  DestructuringErrors refErrors;
  uint32_t initPos = start();
  // ForInit::Yes keeps `in` from being read as an operator, so `for (a in b)` stops after `a`.
  // After `for await` a narrower parse is enough, since just a for-of target can follow.
  Node* init = awaitAt > -1 ? parseExprSubscripts(&refErrors, ForInit::Await)
                            : parseExpression(ForInit::Yes, &refErrors);
  bool isForOf = false;
  if (type() == Tok::KwIn || (isForOf = isContextual("of"))) {
    bool isAwait = false;
    if (awaitAt > -1) {
      if (type() == Tok::KwIn) unexpectedAt(static_cast<uint32_t>(awaitAt));
      isAwait = true;
    } else if (isForOf) {
      auto* id = as<NodeKind::Identifier>(init);
      // Comparing the start with initPos lets `for ((async) of x)` through, where the identifier
      // begins after the parenthesis. `for await (async of x)` does not reach this test.
      if (init->span.start == initPos && !containsEsc && id && id->name == "async") unexpected();
    }
    if (startsWithLet && isForOf)
      raise(init->span.start, "The left-hand side of a for-of loop may not start with `let`");
    // In sloppy mode a call on the left, as in `for (f() in x)`, skips the conversion to a target
    // and stays a CallExpression.
    if (strict_ || init->type != NodeKind::CallExpression) {
      init = toAssignable(init, false, &refErrors);
      checkLValPattern(init);
    }
    return parseForIn(startPos, init, isAwait);
  }
  // Neither `in` nor `of` followed, so the init is a plain expression and the collected errors now
  // count.
  checkExpressionErrors(&refErrors, true);
  if (awaitAt > -1) unexpectedAt(static_cast<uint32_t>(awaitAt));
  return parseFor(startPos, init);
}

Node* Parser::parseForAfterInit(Node*, Node* initNode, int64_t awaitAt, uint32_t startPos) {
  auto* init = as<NodeKind::VariableDeclaration>(initNode);
  // A loop over values takes a single declarator. `for (var a, b of c)` goes on to parseFor, where
  // the missing `;` is reported at `of`.
  if ((type() == Tok::KwIn || isContextual("of")) && init->declarations.size() == 1) {
    bool isAwait = false;
    if (type() == Tok::KwIn) {
      if ((init->kind == "using" || init->kind == "await using")) {
        raise(start(), "A `using` declaration is not allowed in a for-in loop");
      }
      if (awaitAt > -1) unexpectedAt(static_cast<uint32_t>(awaitAt));
    } else {
      isAwait = awaitAt > -1;
    }
    return parseForIn(startPos, init, isAwait);
  }
  if (awaitAt > -1) unexpectedAt(static_cast<uint32_t>(awaitAt));
  return parseFor(startPos, init);
}

// Called with the first `;` as the current token and with the loop's label and scope already
// pushed. `for (;;)` leaves init, test and update null.
Node* Parser::parseFor(uint32_t startPos, Node* init) {
  auto* node = startNode<NodeKind::ForStatement>(startPos);
  node->init = init;
  expect(Tok::Semi);
  node->test = type() == Tok::Semi ? nullptr : parseExpression();
  expect(Tok::Semi);
  node->update = type() == Tok::RParen ? nullptr : parseExpression();
  expect(Tok::RParen);
  node->body = parseStatement(kBody);
  // The body is parsed before scope and label go, so it can see the head's names and use `break`
  // and `continue`.
  exitScope();
  labels_.pop_back();
  return finish(node);
}

Node* Parser::parseForIn(uint32_t startPos, Node* init, bool isAwait) {
  // Read before next replaces the token; the rest of the method depends on the answer.
  bool isForIn = type() == Tok::KwIn;
  next();
  if (auto* decl = as<NodeKind::VariableDeclaration>(init)) {
    auto* first = as<NodeKind::VariableDeclarator>(decl->declarations[0]);
    // One initializer is tolerated, the old form `for (var a = 1 in b)`: a for-in loop, sloppy
    // mode, `var` and a plain name. If any of the four is missing, the condition holds and the
    // error is raised.
    if (first && first->init &&
        (!isForIn || strict_ || decl->kind != "var" || first->id->type != NodeKind::Identifier)) {
      raise(init->span.start, isForIn ? "for-in loop variable declaration may not have an initializer"
                                      : "for-of loop variable declaration may not have an initializer");
    }
  }
  // for-in takes a full expression with commas, for-of a single assignment expression. In `for (a
  // of b, c)` the comma is left over and the check for `)` fails.
  Node* right = isForIn ? parseExpression() : parseMaybeAssign();
  expect(Tok::RParen);
  Node* body = parseStatement(kBody);
  exitScope();
  labels_.pop_back();
  if (isForIn) {
    auto* node = startNode<NodeKind::ForInStatement>(startPos);
    node->left = init;
    node->right = right;
    node->body = body;
    return finish(node);
  }
  auto* node = startNode<NodeKind::ForOfStatement>(startPos);
  node->isAwait = isAwait;
  node->left = init;
  node->right = right;
  node->body = body;
  return finish(node);
}

Node* Parser::parseFunctionStatement(uint32_t startPos, bool isAsync, bool declarationPosition) {
  next();
  // The flags are bits. 1 is passed each time, and 2 is added for a function that stands as a
  // body, so `if (x) function f() {}` passes 3. parseExportDefaultDeclaration combines 1 with 4.
  return parseFunction(startPos, 1 | (declarationPosition ? 0 : 2), isAsync, ForInit::No);
}

Node* Parser::parseIfStatement() {
  auto* node = startNode<NodeKind::IfStatement>(start());
  next();
  node->test = parseParenExpression();
  // kIf lets sloppy code use a function declaration as a branch. A nested `if` is parsed in full
  // by this call and takes a following `else` first, so `else` binds to the nearest `if`.
  node->consequent = parseStatement(kIf);
  node->alternate = eat(Tok::KwElse) ? parseStatement(kIf) : nullptr;
  return finish(node);
}

Node* Parser::parseReturnStatement() {
  if (!allowReturn()) raise(start(), "A `return` statement may only appear inside a function");
  auto* node = startNode<NodeKind::ReturnStatement>(start());
  next();
  // A line break after `return` ends the statement, so a value on the next line is not its
  // argument.
  if (eat(Tok::Semi) || canInsertSemicolon()) {
    node->argument = nullptr;
  } else {
    node->argument = parseExpression();
    semicolon();
  }
  return finish(node);
}

Node* Parser::parseSwitchStatement() {
  auto* node = startNode<NodeKind::SwitchStatement>(start());
  next();
  node->discriminant = parseParenExpression();
  expect(Tok::LBrace);
  labels_.push_back(Label{{}, kLabelSwitch, -1});
  // One scope serves all cases, so a `let` in one case clashes with the same name in another. It
  // opens after the discriminant, which therefore lies outside it.
  enterScope(ScopeFlag::Switch);
  SwitchCase* cur = nullptr;
  bool sawDefault = false;
  // The statements of the current case stack above the list of cases.
  ListBuilder cases(*this);
  ListBuilder consequent(*this);
  while (type() != Tok::RBrace && type() != Tok::EndOfFile) {
    if (type() == Tok::KwCase || type() == Tok::KwDefault) {
      bool isCase = type() == Tok::KwCase;
      if (cur) {
        // Closes the previous case before the new one is pushed. With the stack holding case 1, s1
        // and s2, finish takes off the two statements; the new case then lands directly on case 1,
        // and rebase makes its statements start above it. Another order would mix statements into
        // the list of cases.
        cur->consequent = consequent.finish();
        finish(cur);
      }
      cur = startNode<NodeKind::SwitchCase>(start());
      cases.push(cur);
      consequent.rebase();
      next();
      if (isCase) {
        cur->test = parseExpression();
      } else {
        // `default` has already been passed, so the error points at the previous token.
        if (sawDefault)
          raiseRecoverable(lastTokStart_, "More than one `default` clause in a switch statement");
        sawDefault = true;
        cur->test = nullptr;
      }
      expect(Tok::Colon);
    } else {
      // A statement before the first `case` or `default` has no list to go into.
      if (!cur) {
        unexpected();
        break;
      }
      consequent.push(parseStatement(kNoContext));
    }
  }
  exitScope();
  // No further `case` closes the last one, so it is completed here. This has to happen before
  // cases.finish, since its statements still lie on top of the case list.
  if (cur) {
    cur->consequent = consequent.finish();
    finish(cur);
  }
  node->cases = cases.finish();
  expect(Tok::RBrace);
  labels_.pop_back();
  return finish(node);
}

Node* Parser::parseThrowStatement() {
  auto* node = startNode<NodeKind::ThrowStatement>(start());
  next();
  // The language requires an expression on the same line, so unlike after `return` a line break
  // here is an error. It is placed at the end of `throw`.
  if (tok().newlineBefore) raise(lastTokEnd_, "Illegal newline after `throw`");
  node->argument = parseExpression();
  semicolon();
  return finish(node);
}

Node* Parser::parseTryStatement() {
  auto* node = startNode<NodeKind::TryStatement>(start());
  next();
  node->block = parseBlock();
  node->handler = nullptr;
  if (type() == Tok::KwCatch) {
    auto* clause = startNode<NodeKind::CatchClause>(start());
    next();
    if (eat(Tok::LParen)) {
      Node* param = parseBindingAtom();
      bool simple = param->type == NodeKind::Identifier;
      // The scope opens before checkLValPattern, so the parameter is declared inside it. The
      // separate flag for a plain name exists because `catch (e) { var e; }` is legal, whereas the
      // same with a destructured parameter is not.
      enterScope(simple ? ScopeFlag::SimpleCatch : 0);
      checkLValPattern(param, simple ? Bind::SimpleCatch : Bind::Lexical);
      if (ts_) param = tsRoomForBindingType(param);
      if (Node* annotation = tryParseTypeAnnotation()) param = tsSetBindingType(param, annotation, false);
      expect(Tok::RParen);
      // Stored last, because the two TypeScript steps above may hand back a different node.
      clause->param = param;
    } else {
      clause->param = nullptr;
      // Opened without a parameter too, so that exitScope below has its counterpart in both
      // branches.
      enterScope(0);
    }
    // No new scope: the body shares the one that holds the parameter, so `catch (e) { let e; }` is
    // found as a clash.
    clause->body = parseBlock(false);
    exitScope();
    node->handler = finish(clause);
  }
  node->finalizer = eat(Tok::KwFinally) ? parseBlock() : nullptr;
  if (!node->handler && !node->finalizer) raise(node->span.start, "Missing `catch` or `finally` after `try`");
  return finish(node);
}

Node* Parser::parseVarStatement(uint32_t startPos, std::string_view kind) {
  auto* node = startNode<NodeKind::VariableDeclaration>(startPos);
  next();
  parseVar(node, false, kind);
  semicolon();
  return finish(node);
}

// Starts on the first declared name, with the keyword already consumed, and stops after the last
// declarator. The caller handles the semicolon or the rest of a loop head.
VariableDeclaration* Parser::parseVar(VariableDeclaration* node, bool isFor, std::string_view kind) {
  node->kind = kind;
  bool isUsing = kind == "using" || kind == "await using";
  ListBuilder declarations(*this);
  bool anyDefinite = false;
  while (true) {
    auto* decl = startNode<NodeKind::VariableDeclarator>(start());
    // `using` declarations bind plain names, so patterns are not even tried.
    decl->id = isUsing ? parseIdent() : parseBindingAtom();
    if (ts_) {
      tsParseDeclaratorSuffix(decl);
      anyDefinite |= decl->definite;
    }
    checkLValPattern(decl->id, kind == "var" ? Bind::Var : Bind::Lexical);
    if (eat(Tok::Assign)) {
      // In a loop head `in` must end the initializer: `for (var a = 1 in b)` would otherwise read
      // `1 in b` as the value.
      decl->init = parseMaybeAssign(isFor ? ForInit::Yes : ForInit::No);
    } else if ((kind == "const" || isUsing || decl->id->type != NodeKind::Identifier) &&
               !(isFor && (type() == Tok::KwIn || isContextual("of"))) && !ambient_) {
      // `const`, `using` and patterns need a value. Exempt are loop heads such as `for (const x of
      // xs)`, where the loop supplies it, and ambient declarations such as `declare const x: T`.
      if (!failed()) {
        raise(lastTokEnd_, decl->id->type != NodeKind::Identifier
                               ? std::string_view("Destructuring declarations require an initializer")
                               : concat({"Missing initializer in `", kind, "` declaration"}));
      }
    } else {
      decl->init = nullptr;
    }
    declarations.push(finish(decl));
    if (!eat(Tok::Comma)) break;
  }
  node->declarations = declarations.finish();
  // The checks concern `x!: T` declarators and the head of a for-in or for-of loop.
  bool inForHead = isFor && (type() == Tok::KwIn || isContextual("of"));
  if (ts_ && (anyDefinite || inForHead)) tsCheckVariableDeclaration(node, inForHead);
  return node;
}

Node* Parser::parseWhileStatement() {
  auto* node = startNode<NodeKind::WhileStatement>(start());
  next();
  node->test = parseParenExpression();
  // Pushed after the condition, so the entry covers the body alone.
  labels_.push_back(Label{{}, kLabelLoop, -1});
  node->body = parseStatement(kBody);
  labels_.pop_back();
  return finish(node);
}

Node* Parser::parseWithStatement() {
  if (strict_) raise(start(), "A `with` statement is not allowed in strict mode");
  auto* node = startNode<NodeKind::WithStatement>(start());
  next();
  node->object = parseParenExpression();
  node->body = parseStatement(kBody);
  return finish(node);
}

// Called after the colon, with the first token of the labelled statement as the current one.
Node* Parser::parseLabeledStatement(uint32_t startPos, std::string_view name, Node* expr, uint8_t context) {
  for (size_t i = labelBase_; i < labels_.size(); ++i) {
    // An inner label may not repeat one that encloses it. Nameless entries of loops and switches
    // are skipped by the test for an empty name.
    if (labels_[i].name == name && !name.empty()) {
      raise(expr->span.start, concat({"Label `", name, "` has already been declared"}));
    }
  }
  uint8_t kind = isLoopStart(type()) ? kLabelLoop : type() == Tok::KwSwitch ? kLabelSwitch : 0;
  for (size_t i = labels_.size(); i-- > labelBase_;) {
    // Passes the kind on to labels stacked in front of the same statement. In `a: b: while (x) ;`
    // label `a` is first stored with kind 0 and start 3, the offset of `b`. When `b` is handled,
    // its startPos of 3 matches, so `a` becomes a loop with start 6 and `continue a` works. The
    // first entry that does not match ends the walk.
    if (labels_[i].statementStart == static_cast<int64_t>(startPos)) {
      labels_[i].statementStart = start();
      labels_[i].kind = kind;
    } else {
      break;
    }
  }
  labels_.push_back(Label{name, kind, start()});
  auto* node = startNode<NodeKind::LabeledStatement>(startPos);
  // The outer context is kept and kLabel added, so a label does not lift the limits on a body: `if
  // (x) a: const y = 1` is still refused.
  node->body = parseStatement(static_cast<uint8_t>(context | kLabel));
  labels_.pop_back();
  node->label = expr;
  return finish(node);
}

Node* Parser::parseExpressionStatement(uint32_t startPos, Node* expr) {
  auto* node = startNode<NodeKind::ExpressionStatement>(startPos);
  node->expression = expr;
  semicolon();
  return finish(node);
}

// newScope is false when the caller has already opened the scope, as for a `catch` body.
BlockStatement* Parser::parseBlock(bool newScope, bool exitStrict) {
  auto* node = startNode<NodeKind::BlockStatement>(start());
  expect(Tok::LBrace);
  if (newScope) enterScope(0);
  ListBuilder body(*this);
  while (type() != Tok::RBrace && type() != Tok::EndOfFile) body.push(parseStatement(kNoContext));
  node->body = body.finish();
  // Cleared before expect, because passing the `}` already reads the first token beyond the block,
  // and that token no longer belongs to the strict code.
  if (exitStrict) strict_ = false;
  // The loop also ends at the end of the file; a missing brace is then reported here.
  expect(Tok::RBrace);
  if (newScope) exitScope();
  return finish(node);
}

// ---- modules --------------------------------------------------------------------------------

void Parser::checkExport(std::string_view name, uint32_t pos) {
  // Members of a namespace are not module exports; TypeScript leaves duplicates to its checker.
  if (tsModuleDepth_ > 0 || ts_) return;
  // A true result from add is taken to mean that the name was already there.
  if (exportedNames_.add(0, name, 1)) raiseRecoverable(pos, concat({"Duplicate export `", name, "`"}));
}

// False sends parseExport to the `{ ... }` list, where anything but a brace is an error. `let` and
// `async` go through their own lookahead, as both may be plain names.
bool Parser::shouldParseExportStatement() {
  Tok t = type();
  return t == Tok::KwVar || t == Tok::KwConst || t == Tok::KwClass || t == Tok::KwFunction || t == Tok::At ||
         isLet(kNoContext) || isAsyncFunction();
}

namespace {
// Looks for a surrogate encoded in UTF-8 on its own: three bytes, 0xED followed by 0xA0 or above.
// U+D800 is ED A0 80 and is found; U+D7FF is ED 9F BF and passes. A pair encoded as one code point
// takes four bytes and contains no 0xED.
bool hasLoneSurrogate(std::string_view s) {
  for (size_t i = 0; i + 2 < s.size() + 0 && i + 1 < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) return true;
  }
  return false;
}

// Gives identifiers and string names one form, so that `a` and `"a"` compare equal in the
// duplicate checks. Other nodes, and null if as accepts it, yield an empty view.
std::string_view exportName(Node* n) {
  if (auto* id = as<NodeKind::Identifier>(n)) return id->name;
  if (auto* lit = as<NodeKind::Literal>(n)) return lit->value;
  return {};
}
}  // namespace

Node* Parser::parseModuleExportName() {
  if (type() == Tok::String) {
    Node* lit = parseLiteral();
    if (hasLoneSurrogate(as<NodeKind::Literal>(lit)->value)) {
      raise(lit->span.start, "An export name cannot include a lone surrogate");
    }
    return lit;
  }
  // Reserved words are let through, as `import { default as x }` needs. Where the name also has to
  // be a binding, the callers run checkUnreserved on it.
  return parseIdent(true);
}

Node* Parser::parseModuleSource() {
  if (type() != Tok::String) {
    unexpected();
    return nullptr;
  }
  return parseLiteral();
}

// The common tail of imports and `export *`. False means there was no source string; the callers
// then return a dummy node.
bool Parser::parseFromClause(Node*& source, NodeList& attributes) {
  expectContextual("from");
  source = parseModuleSource();
  if (!source) return false;
  parseWithClause(attributes);
  semicolon();
  return true;
}

Node* Parser::parseImportNamespace(Bind bind) {
  auto* spec = startNode<NodeKind::ImportNamespaceSpecifier>(start());
  next();
  expectContextual("as");
  spec->local = parseIdent();
  checkLValSimple(spec->local, bind);
  return finish(spec);
}

// In `export { a }` one written name fills both roles. A copy with the same span gives each role a
// node of its own.
Node* Parser::copyExportName(Node* local) {
  if (local->type == NodeKind::Identifier) return copyIdentifier(local);
  auto* lit = make<NodeKind::Literal>(arena_, local->span);
  *lit = *as<NodeKind::Literal>(local);
  return lit;
}

void Parser::parseWithClause(NodeList& out) {
  // TypeScript still reads the older `assert { ... }` spelling.
  if (type() != Tok::KwWith && !(ts_ && tsIs("assert") && !tok().newlineBefore)) return;
  next();
  expect(Tok::LBrace);
  // A fresh key for each clause, so that `type` in one import does not count as a repeat of `type`
  // in an earlier one.
  uint32_t keyScope = freshScratchScope();
  bool first = true;
  ListBuilder list(*this);
  // out is replaced at the end, so what it already holds is carried into the new list first.
  for (Node* n : out) list.push(n);
  while (!eat(Tok::RBrace)) {
    if (failed()) break;
    if (listCommaEnds(first, Tok::RBrace)) break;
    auto* attr = startNode<NodeKind::ImportAttribute>(start());
    attr->key = type() == Tok::String ? parseLiteral() : parseIdent(true);
    expect(Tok::Colon);
    if (type() != Tok::String) {
      unexpected();
      break;
    }
    attr->value = parseLiteral();
    // Compared by value, so `type` and `"type"` in the same clause are duplicates.
    std::string_view keyName = exportName(attr->key);
    if (scratch_.add(keyScope, keyName, 1))
      raiseRecoverable(attr->key->span.start, concat({"Duplicate import attribute `", keyName, "`"}));
    list.push(finish(attr));
  }
  out = list.finish();
}

Node* Parser::parseImport(uint32_t startPos) {
  if (ts_) return tsParseImportStart(startPos);
  auto* node = startNode<NodeKind::ImportDeclaration>(startPos);
  node->importKind = "value";
  next();
  ListBuilder specifiers(*this);
  // `import "m"` binds nothing and has no `from`, so it ends here.
  if (type() == Tok::String) {
    node->source = parseLiteral();
    parseWithClause(node->attributes);
    semicolon();
    return finish(node);
  }
  // Phase imports: `import source x from "m"`, `import defer * as ns from "m"`.
  if (type() == Tok::Name && !tok().escaped && (tok().value == "source" || tok().value == "defer")) {
    Token n = lex_.peek();
    bool isSource = tok().value == "source";
    // Both words may also be ordinary default bindings. `import source x from "m"` has a name
    // after `source` and is a phase; `import defer from "m"` has no `*` after `defer`, so it binds
    // `defer`. `source` followed by `from` stays open and is settled below.
    bool phase = isSource ? (n.type == Tok::Name && !(n.value == "from" && !n.escaped)) : n.type == Tok::Star;
    if (isSource && n.type == Tok::Name && n.value == "from" && !n.escaped) {
      // `import source from "m"` imports a binding named `source`, unless `from from` follows.
      Lexer::Snapshot snap = lex_.snapshot();
      // The first step reaches `from`, the second what follows it. For `import source from "m"`
      // that is a string, so no phase; for `import source from from "m"` it is a second `from`, so
      // the first one is the binding.
      lex_.next();
      lex_.next();
      phase = lex_.token().type == Tok::Name && lex_.token().value == "from";
      lex_.restore(snap);
    }
    if (phase) {
      // Stored before next, which moves on to the binding or the `*`.
      node->phase = tok().value;
      next();
    }
  }
  if (type() == Tok::Name) {
    auto* spec = startNode<NodeKind::ImportDefaultSpecifier>(start());
    spec->local = parseIdent();
    checkLValSimple(spec->local, Bind::Lexical);
    specifiers.push(finish(spec));
    if (!node->phase.empty() && node->phase == "defer")
      raise(spec->span.start, "A deferred import must be a namespace import");
    // Without a comma the default binding stands alone. With one, `* as ns` or a brace list must
    // follow, which parseImportBindings reads into the same list.
    if (!eat(Tok::Comma)) return finishImport(node, specifiers);
    // A phase import has a single binding, so nothing may follow a comma.
    if (!node->phase.empty()) unexpected();
  } else if (node->phase == "source") {
    unexpected();
  }
  parseImportBindings(node, specifiers);
  return finishImport(node, specifiers);
}

void Parser::parseImportBindings(ImportDeclaration* node, ListBuilder& specifiers) {
  // TypeScript imports may name types, so their names do not clash with values.
  Bind bind = ts_ ? Bind::Outside : Bind::Lexical;
  if (type() == Tok::Star) {
    specifiers.push(parseImportNamespace(bind));
    return;
  }
  if (node->phase == "defer") unexpected();  // a deferred import binds only a namespace
  expect(Tok::LBrace);
  bool first = true;
  while (!eat(Tok::RBrace)) {
    if (failed()) break;
    if (listCommaEnds(first, Tok::RBrace)) break;
    auto* spec = startNode<NodeKind::ImportSpecifier>(start());
    if (ts_) {
      tsParseModuleSpecifier(spec, true);
      if (node->importKind == "type" && spec->importKind == "type")
        raiseRecoverable(spec->span.start,
                         "The `type` modifier cannot be used on a named import when `import type` is used on "
                         "its import statement");
    } else {
      spec->importKind = "value";
      spec->imported = parseModuleExportName();
      if (eatContextual("as")) {
        spec->local = parseIdent();
      } else {
        // A string is not a usable variable name, so `import { "a-b" }` needs an `as` part.
        if (spec->imported->type != NodeKind::Identifier) {
          unexpected();
          break;
        }
        // Without `as` the imported name is the local binding too, so reserved words that were let
        // through before are refused now: `import { default }` fails.
        checkUnreserved(spec->imported);
        spec->local = copyIdentifier(spec->imported);
      }
    }
    checkLValSimple(spec->local, bind);
    specifiers.push(finish(spec));
  }
}

Node* Parser::finishImport(ImportDeclaration* node, ListBuilder& specifiers) {
  node->specifiers = specifiers.finish();
  if (!parseFromClause(node->source, node->attributes)) return dummy();
  return finish(node);
}

Node* Parser::parseExport(uint32_t startPos) {
  next();
  if (ts_) {
    // A null result means the TypeScript step did not take the export, and the common path goes on
    // from the current token.
    if (Node* node = tsParseExportStart(startPos)) return node;
  }
  if (eat(Tok::Star)) {
    auto* node = startNode<NodeKind::ExportAllDeclaration>(startPos);
    node->exportKind = "value";
    if (eatContextual("as")) {
      node->exported = parseModuleExportName();
      // `export * as ns` adds the name `ns` to the module, so it takes part in the duplicate
      // check. A bare `export *` names nothing here and is not checked.
      checkExport(exportName(node->exported), lastTokStart_);
    }
    if (!parseFromClause(node->source, node->attributes)) return dummy();
    return finish(node);
  }
  if (eat(Tok::KwDefault)) {
    // Registered like any other name, so a second default export, or `export { a as default }`
    // beside it, is a duplicate.
    checkExport("default", lastTokStart_);
    auto* node = startNode<NodeKind::ExportDefaultDeclaration>(startPos);
    node->exportKind = "value";
    node->declaration = parseExportDefaultDeclaration();
    return finish(node);
  }
  auto* node = startNode<NodeKind::ExportNamedDeclaration>(startPos);
  node->exportKind = "value";
  if (shouldParseExportStatement()) {
    Node* decl = node->declaration = parseStatement(kNoContext);
    auto check = [&](const Node* id) { checkExport(as<NodeKind::Identifier>(id)->name, id->span.start); };
    if (auto* var = as<NodeKind::VariableDeclaration>(decl)) {
      // Patterns may bind several names: `export const { a, b: [c] } = o` checks `a` and `c`, but
      // not the key `b`.
      for (Node* d : var->declarations) forEachBoundName(as<NodeKind::VariableDeclarator>(d)->id, check);
    } else if (isFunction(decl) && decl->type != NodeKind::TSDeclareFunction) {
      if (Node* id = cast<Function>(decl)->id) check(id);
    } else if (isClass(decl)) {
      if (Node* id = cast<Class>(decl)->id) check(id);
    }
    return finish(node);
  }
  return parseExportList(node);
}

Node* Parser::parseExportList(ExportNamedDeclaration* node) {
  // exportKind must be set before this call, since it decides which checks apply.
  bool typeOnly = node->exportKind == "type";
  expect(Tok::LBrace);
  bool first = true;
  ListBuilder specifiers(*this);
  while (!eat(Tok::RBrace)) {
    if (failed()) break;
    if (listCommaEnds(first, Tok::RBrace)) break;
    auto* spec = startNode<NodeKind::ExportSpecifier>(start());
    if (ts_) {
      tsParseModuleSpecifier(spec, false);
      if (typeOnly && spec->exportKind == "type")
        raiseRecoverable(spec->span.start,
                         "The `type` modifier cannot be used on a named export when `export type` is used "
                         "on its export statement");
    } else {
      spec->exportKind = "value";
      spec->local = parseModuleExportName();
      if (eatContextual("as")) spec->exported = parseModuleExportName();
    }
    // Covers names without `as`: the exported name is then a copy of the local one.
    if (!spec->exported) spec->exported = copyExportName(spec->local);
    // It is the outer name that must be unique: `export { a as x, b as x }` is a duplicate,
    // `export { a as x, a as y }` is not.
    checkExport(exportName(spec->exported), spec->exported->span.start);
    specifiers.push(finish(spec));
  }
  node->specifiers = specifiers.finish();
  // With `from` the local names belong to the other module, so reserved words and strings are fine
  // and the loop below is skipped.
  if (eatContextual("from")) {
    node->source = parseModuleSource();
    if (!node->source) return dummy();
    parseWithClause(node->attributes);
  } else if (!typeOnly) {  // the names of `export type { ... }` may be types: no value checks
    for (Node* s : node->specifiers) {
      auto* spec = as<NodeKind::ExportSpecifier>(s);
      if (spec->local->type == NodeKind::Literal) {
        raise(spec->local->span.start,
              "A string literal cannot be used as an exported binding without `from`");
        break;
      }
      checkUnreserved(spec->local);
      // Queued instead of being looked up here, since `export { x }; let x;` is valid and `x` is
      // not declared yet at this point.
      pendingExportLocals_.push_back(spec->local);
    }
  }
  semicolon();
  return finish(node);
}

Node* Parser::parseExportDefaultDeclaration() {
  if (ts_) {
    if (Node* decl = tsParseExportDefault()) return decl;
  }
  bool isAsync = false;
  // isAsync is assigned just when the first test fails, so it stays false for a plain `function`.
  if (type() == Tok::KwFunction || (isAsync = isAsyncFunction())) {
    uint32_t startPos = start();
    next();
    // `async` is already passed; this passes `function`, so both forms reach parseFunction at the
    // same place.
    if (isAsync) next();
    return parseFunction(startPos, 1 | 4, isAsync, ForInit::No);
  }
  // A default class may lack a name, as in `export default class {}`. The second `true` sets this
  // call apart from class statements, which pass false.
  if (type() == Tok::KwClass) return parseClass(start(), true, true, NodeList{});
  if (type() == Tok::At) {
    uint32_t startPos = start();
    NodeList decorators;
    parseDecorators(decorators);
    if (type() != Tok::KwClass) {
      unexpected();
      return dummy();
    }
    return parseClass(startPos, true, true, decorators);
  }
  // One assignment expression, so in `export default a, b` the comma is left over and semicolon
  // meets it. Functions and classes returned earlier, as they need no semicolon.
  Node* decl = parseMaybeAssign();
  semicolon();
  return decl;
}

}  // namespace jsx::syntax
