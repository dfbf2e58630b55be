// Classes, class elements, private names and decorators.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {

// Turns JavaScript classes into AST nodes and checks their private names. parseClass reads the
// head and loops over parseClassElement, which sorts out modifiers and hands over to
// parseClassMethod, parseClassField or parseClassStaticBlock; with `ts_` set, elements and
// decorators go to the tsParse counterparts instead. Private names run on a stack: enterClassBody
// pushes a frame, declarePrivateName records names in it, and exitClassBody settles the uses
// gathered in `privateUsed_`, so enter and exit must pair. The constants below say which part of a
// name is taken; zero is left free to mean undeclared.
constexpr uint8_t kPrivateFull = 1, kPrivateInstanceGet = 2, kPrivateInstanceSet = 3, kPrivateStaticGet = 4,
                  kPrivateStaticSet = 5;

}  // namespace

// `decorators` were parsed by the caller, so `startPos` may lie before the `class` token, which is
// the current token here. `nullableId` lets a statement go without a name.
Node* Parser::parseClass(uint32_t startPos, bool isStatement, bool nullableId, NodeList decorators) {
  Class* node = isStatement ? static_cast<Class*>(startNode<NodeKind::ClassDeclaration>(startPos))
                            : static_cast<Class*>(startNode<NodeKind::ClassExpression>(startPos));
  node->decorators = decorators;
  next();
  // A class body is always strict code, and so is its name.
  bool oldStrict = strict_;
  strict_ = true;
  // In TypeScript `class implements I {}` is a nameless class, so `implements` is left for the
  // heritage clause.
  if (type() == Tok::Name && !(ts_ && tsIs("implements"))) {
    node->id = parseIdent();
    auto* id = as<NodeKind::Identifier>(node->id);
    if (isStatement) {
      checkLValSimple(node->id, Bind::Lexical);
    } else if (id->name == "eval" || id->name == "arguments" || id->name == "yield" || id->name == "let" ||
               id->name == "static" || id->name == "implements" || id->name == "interface" ||
               id->name == "package" || id->name == "private" || id->name == "protected" ||
               id->name == "public" || (inModule_ && id->name == "await")) {
      // A class expression skips the checkLValSimple call that statements get, so the names strict
      // code forbids are tested by hand. `await` is refused just in modules.
      raiseRecoverable(node->id->span.start, concat({"Cannot bind `", id->name, "` in strict mode"}));
    }
  } else {
    if (isStatement && !nullableId) unexpected();
    node->id = nullptr;
  }
  node->typeParameters = tryParseTypeParameters();
  // The heritage is parsed at subscript level: `extends a.b()` is taken whole, while `extends a +
  // b` stops at `+` and then fails on the missing brace.
  node->superClass = eat(Tok::KwExtends) ? parseExprSubscripts(nullptr, ForInit::No) : nullptr;
  if (ts_) {
    // The expression parser may already have absorbed the type arguments of `extends Base<T>`.
    // They are moved onto the class so that both routes give the same tree.
    if (auto* inst = as<NodeKind::TSInstantiationExpression>(node->superClass)) {
      node->superClass = inst->expression;
      node->superTypeArguments = inst->typeArguments;
    } else if (node->superClass && (type() == Tok::Lt || type() == Tok::Shl)) {
      // `extends Base<<T>() => void>` begins with a `<<` token, which has to be split before the
      // type arguments can be read.
      if (type() == Tok::Shl) lex_.rescanLess();
      node->superTypeArguments = tsParseTypeArguments();
    }
    if (tsIs("implements")) tsParseImplements(node->implements);
  }
  if (ts_) {
    node->abstract = tsAbstractClassNext_;
    // The flag serves one class. Clearing it before the body keeps a class nested in there from
    // becoming abstract too.
    tsAbstractClassNext_ = false;
  }
  // Opened after the heritage, so a private name used in `extends` is looked up in the enclosing
  // class, not in this one.
  enterClassBody();
  auto* body = startNode<NodeKind::ClassBody>(start());
  bool hadConstructor = false;
  expect(Tok::LBrace);
  ListBuilder elements(*this);
  while (type() != Tok::RBrace && !failed()) {
    Node* element = parseClassElement(node->superClass != nullptr);
    if (!element) continue;
    elements.push(element);
    // Constructor overloads without a body do not count as the constructor. The other branch
    // leaves out bodiless methods as well, so overloads of `#m` are not taken for duplicates.
    if (element->type == NodeKind::MethodDefinition && cast<Method>(element)->kind == "constructor" &&
        cast<Method>(element)->value->type != NodeKind::TSEmptyBodyFunctionExpression) {
      // TypeScript leaves duplicate implementations to the type checker.
      if (hadConstructor && !ts_)
        raiseRecoverable(element->span.start, "A class may only have one constructor");
      hadConstructor = true;
    } else if ((element->type == NodeKind::MethodDefinition ||
                element->type == NodeKind::PropertyDefinition ||
                element->type == NodeKind::AccessorProperty) &&
               !(element->type == NodeKind::MethodDefinition &&
                 cast<Method>(element)->value->type == NodeKind::TSEmptyBodyFunctionExpression)) {
      Node* key = element->type == NodeKind::MethodDefinition ? cast<Method>(element)->key
                                                              : cast<FieldDef>(element)->key;
      // Declaring after the element has been parsed is early enough, because uses such as
      // `this.#x` are not matched until exitClassBody.
      if (key && key->type == NodeKind::PrivateIdentifier && !declarePrivateName(element)) {
        raiseRecoverable(key->span.start, concat({"Identifier `#", as<NodeKind::PrivateIdentifier>(key)->name,
                                                  "` has already been declared"}));
      }
    }
  }
  body->body = elements.finish();
  // Restored before the closing brace is consumed, since that step moves on to a token belonging
  // to the surrounding code.
  strict_ = oldStrict;
  expect(Tok::RBrace);
  node->body = finish(body);
  exitClassBody();
  if (ts_) tsCheckClassMembers(node);
  return finish(node);
}

// Tells a modifier from a name: in `get x() {}` the `x` passes, so `get` is a modifier, while in
// `get() {}` the parenthesis fails and `get` is the name. `*` is not covered, so callers that
// allow it test for it themselves.
bool Parser::isClassElementNameStart() const {
  Tok t = type();
  return t == Tok::Name || t == Tok::PrivateName || t == Tok::Number || t == Tok::String ||
         t == Tok::BigInt || t == Tok::LBracket || isKeyword(t);
}

Node* Parser::parseClassElementName(bool& computed) {
  if (type() == Tok::PrivateName) {
    if (tok().value == "constructor") raise(start(), "A class may not have an element named `#constructor`");
    computed = false;
    return parsePrivateIdent();
  }
  return parsePropertyName(computed);
}

// Returns null for a stray `;` and when nesting is too deep; in the latter case the lexer is
// stopped as well. `constructorAllowsSuper` is true when the class has a heritage clause.
Node* Parser::parseClassElement(bool constructorAllowsSuper) {
  if (eat(Tok::Semi)) return nullptr;
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return nullptr;
  }
  uint32_t startPos = start();
  NodeList decorators;
  if (type() == Tok::At) parseDecorators(decorators);
  if (ts_) return tsParseClassElement(startPos, decorators, constructorAllowsSuper);
  // Once set, this holds a modifier-like word that turned out to be the element's name. That word
  // is already consumed, so the later modifier steps and the name parser are skipped.
  std::string_view keyName;
  bool isGenerator = false, isAsync = false, isStatic = false, isAccessor = false;
  std::string_view kind = "method";
  if (eatContextual("static")) {
    if (eat(Tok::LBrace)) {
      if (!decorators.empty()) raise(startPos, "Decorators are not valid on a static block");
      return parseClassStaticBlock(startPos);
    }
    if (isClassElementNameStart() || type() == Tok::Star)
      isStatic = true;
    else
      keyName = "static";
  }
  if (keyName.empty() && eatContextual("async")) {
    // A line break after `async` ends it: `async` followed by `foo() {}` on the next line is a
    // field named `async` and then a plain method.
    if ((isClassElementNameStart() || type() == Tok::Star) && !canInsertSemicolon())
      isAsync = true;
    else
      keyName = "async";
  }
  if (keyName.empty() && eat(Tok::Star)) isGenerator = true;
  if (keyName.empty() && !isAsync && !isGenerator) {
    // Saved first because eating the word replaces the current token.
    std::string_view lastValue = tok().value;
    if (eatContextual("get") || eatContextual("set")) {
      if (isClassElementNameStart())
        kind = lastValue == "get" ? "get" : "set";
      else
        keyName = lastValue == "get" ? "get" : "set";
    } else if (eatContextual("accessor")) {
      // Unlike `get` and `set`, `accessor` must share a line with the name; otherwise it is a
      // field of its own.
      if (isClassElementNameStart() && !tok().newlineBefore)
        isAccessor = true;
      else
        keyName = "accessor";
    }
  }
  Node* key;
  bool computed = false;
  if (!keyName.empty()) {
    // The word was the last token eaten, so the identifier starts at that token rather than at the
    // current one.
    auto* id = startNode<NodeKind::Identifier>(lastTokStart_);
    id->name = keyName;
    key = finish(id);
  } else {
    key = parseClassElementName(computed);
  }
  // A parenthesis marks a plain method. With `get`, `set`, `async` or `*` the element is a method
  // whatever follows, so `get x = 1` fails in the method parser instead of becoming a field.
  if (!isAccessor && (type() == Tok::LParen || kind != "method" || isGenerator || isAsync)) {
    auto* method = startNode<NodeKind::MethodDefinition>(startPos);
    method->decorators = decorators;
    method->key = key;
    method->computed = computed;
    method->isStatic = isStatic;
    // A static `constructor` is an ordinary method. The accessor check below must come before
    // `kind` is overwritten.
    bool isConstructor = !isStatic && keyIs(key, computed, "constructor");
    bool allowsDirectSuper = isConstructor && constructorAllowsSuper;
    if (isConstructor && kind != "method")
      raise(key->span.start, "A constructor may not be a getter or setter");
    method->kind = isConstructor ? "constructor" : kind;
    return parseClassMethod(method, isGenerator, isAsync, allowsDirectSuper);
  }
  FieldDef* field = isAccessor ? static_cast<FieldDef*>(startNode<NodeKind::AccessorProperty>(startPos))
                               : static_cast<FieldDef*>(startNode<NodeKind::PropertyDefinition>(startPos));
  field->decorators = decorators;
  field->key = key;
  field->computed = computed;
  field->isStatic = isStatic;
  return parseClassField(field);
}

// Expects key, kind and `isStatic` to be filled in, and the current token to be the one after the
// name. Parameter rules are checked afterwards, on the finished function.
Node* Parser::parseClassMethod(Node* node, bool isGenerator, bool isAsync, bool allowsDirectSuper) {
  auto* method = cast<Method>(node);
  Node* key = method->key;
  if (method->kind == "constructor") {
    if (isGenerator) raise(key->span.start, "A constructor may not be a generator");
    if (isAsync) raise(key->span.start, "A constructor may not be async");
  } else if (method->isStatic && keyIs(key, method->computed, "prototype")) {
    raise(key->span.start, "A class may not have a static method named `prototype`");
  }
  Node* value = parseMethod(isGenerator, isAsync, allowsDirectSuper, start());
  method->value = value;
  auto* fn = cast<Function>(value);
  size_t paramCount = tsParamCount(fn->params);
  if (method->kind == "get" && paramCount != 0)
    raiseRecoverable(value->span.start, "A getter must not have parameters");
  if (method->kind == "set" && paramCount != 1)
    raiseRecoverable(value->span.start, "A setter must have exactly one parameter");
  if (method->kind == "set" && paramCount == 1 && fn->params.back()->type == NodeKind::RestElement)
    raiseRecoverable(fn->params.back()->span.start, "A setter parameter may not be a rest parameter");
  return finish(method);
}

Node* Parser::parseClassField(Node* node) {
  auto* field = cast<FieldDef>(node);
  // The name `constructor` is refused for static and instance fields alike, but `prototype` just
  // for static ones.
  if (keyIs(field->key, field->computed, "constructor")) {
    raise(field->key->span.start, "A class may not have a field named `constructor`");
  } else if (field->isStatic && keyIs(field->key, field->computed, "prototype")) {
    raise(field->key->span.start, "A class may not have a static field named `prototype`");
  }
  field->typeAnnotation = tryParseTypeAnnotation();
  if (eat(Tok::Assign)) {
    // An initializer is its own function-like context: `await` there says nothing about an
    // enclosing async arrow's parameters.
    uint32_t oldAwaitIdentPos = awaitIdentPos_;
    // The scope opens after the key, so a computed key is parsed in the scope around the class
    // while the initializer may use `super.x`.
    enterScope(ScopeFlag::ClassFieldInit | ScopeFlag::Super);
    field->value = parseMaybeAssign();
    exitScope();
    awaitIdentPos_ = oldAwaitIdentPos;
  }
  semicolon();
  return finish(field);
}

// The caller has consumed `static {`. The loop also stops at the end of the file, so an unclosed
// block is reported by the brace check.
Node* Parser::parseClassStaticBlock(uint32_t startPos) {
  auto* node = startNode<NodeKind::StaticBlock>(startPos);
  size_t oldLabelBase = labelBase_;
  // Hides outer labels: with two labels active the base becomes 2, so a `break` inside the block
  // cannot target them.
  labelBase_ = labels_.size();
  enterScope(ScopeFlag::ClassStaticBlock | ScopeFlag::Super);
  ListBuilder body(*this);
  while (type() != Tok::RBrace && type() != Tok::EndOfFile) body.push(parseStatement(kNoContext));
  node->body = body.finish();
  expect(Tok::RBrace);
  exitScope();
  // Cuts back to the block's own base, which must happen before the outer base returns or the
  // enclosing labels would be dropped too.
  labels_.resize(labelBase_);
  labelBase_ = oldLabelBase;
  return finish(node);
}

// ---- private names --------------------------------------------------------------------------

void Parser::enterClassBody() {
  // Uses from this index onward belong to the new class, and the fresh id keeps its declarations
  // apart from those of other classes in the shared table.
  privateFrames_.push_back(PrivateFrame{freshScratchScope(), privateUsed_.size()});
}

// Drops the uses this class declares and passes the rest outward by compacting the list in place.
// If the outer class used `#a` and the inner one, starting at index 1, uses `#b` and `#c` but
// declares `#b`, the list shrinks to `#a`, `#c` and the outer class checks `#c` later.
void Parser::exitClassBody() {
  PrivateFrame frame = privateFrames_.back();
  privateFrames_.pop_back();
  size_t write = frame.usedStart;
  for (size_t i = frame.usedStart; i < privateUsed_.size(); ++i) {
    Node* id = privateUsed_[i];
    std::string_view name = as<NodeKind::PrivateIdentifier>(id)->name;
    if (privateDeclared_.get(frame.id, name)) continue;
    // The frame is already popped, so an empty stack means this was the outermost class and
    // nothing further out can declare the name.
    if (!privateFrames_.empty()) {
      privateUsed_[write++] = id;
    } else {
      raiseRecoverable(id->span.start,
                       concat({"Private field `#", name, "` must be declared in an enclosing class"}));
    }
  }
  privateUsed_.resize(write);
}

// Returns false for a duplicate and leaves the record as it was. Needs an open frame and an
// element with a private key.
bool Parser::declarePrivateName(Node* element) {
  Node* key =
      element->type == NodeKind::MethodDefinition ? cast<Method>(element)->key : cast<FieldDef>(element)->key;
  std::string_view name = as<NodeKind::PrivateIdentifier>(key)->name;
  uint32_t frame = privateFrames_.back().id;
  uint8_t next = kPrivateFull;
  if (element->type == NodeKind::MethodDefinition) {
    auto* m = cast<Method>(element);
    if (m->kind == "get")
      next = m->isStatic ? kPrivateStaticGet : kPrivateInstanceGet;
    else if (m->kind == "set")
      next = m->isStatic ? kPrivateStaticSet : kPrivateInstanceSet;
  }
  uint16_t curr = privateDeclared_.get(frame, name);
  // A getter and setter may share a name if both are static or both are not. `get #x` stores 2,
  // `set #x` then completes the pair and stores 1, and a third `#x` is refused.
  if ((curr == kPrivateInstanceGet && next == kPrivateInstanceSet) ||
      (curr == kPrivateInstanceSet && next == kPrivateInstanceGet) ||
      (curr == kPrivateStaticGet && next == kPrivateStaticSet) ||
      (curr == kPrivateStaticSet && next == kPrivateStaticGet)) {
    privateDeclared_.set(frame, name, kPrivateFull);
    return true;
  }
  if (!curr) {
    privateDeclared_.set(frame, name, next);
    return true;
  }
  return false;
}

// ---- decorators -----------------------------------------------------------------------------

void Parser::parseDecorators(NodeList& out) {
  ListBuilder list(*this);
  // Decorators already in `out` are carried over, so a further call appends to them.
  for (Node* d : out) list.push(d);
  while (type() == Tok::At && !failed()) list.push(parseDecorator());
  out = list.finish();
}

// `@name`, `@a.b.#c`, `@a.b(args)` or `@(expression)`.
Node* Parser::parseDecorator() {
  if (ts_) return tsParseDecorator();
  auto* node = startNode<NodeKind::Decorator>(start());
  next();
  uint32_t exprStart = start();
  Node* expr;
  if (type() == Tok::LParen) {
    // The parentheses of `@(expr)` belong to the decorator syntax (as in TS-ESTree), so the
    // expression is kept without a ParenthesizedExpression node.
    next();
    expr = parseExpression();
    expect(Tok::RParen);
  } else {
    expr = parseIdent(false);
    // Each step wraps the previous expression, so `@a.b.c` nests as `(a.b).c` with both nodes
    // starting at `a`. Brackets are not taken: in `@a [b]() {}` they open the computed key of the
    // element.
    while (eat(Tok::Dot)) {
      auto* member = startNode<NodeKind::MemberExpression>(exprStart);
      member->object = expr;
      member->property = type() == Tok::PrivateName ? parsePrivateIdent() : parseIdent(true);
      expr = finish(member);
    }
    // One call at most, and it ends the decorator; a second argument list or a further `.name` is
    // not read as part of it.
    if (type() == Tok::LParen) {
      next();
      auto* call = startNode<NodeKind::CallExpression>(exprStart);
      call->callee = expr;
      parseExprList(call->arguments, Tok::RParen, true, false, nullptr);
      expr = finish(call);
    }
  }
  node->expression = expr;
  return finish(node);
}

}  // namespace jsx::syntax
