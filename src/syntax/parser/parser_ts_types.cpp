// TypeScript types: unions and intersections, function and constructor types, conditional
// types, type operators, postfix array and indexed access types, literal, template, tuple,
// mapped and object literal types, type queries, import types, type predicates, type
// parameters and type arguments. Parenthesized types leave no node of their own.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {

// Recursive descent over type syntax, one level per precedence: conditional, union, intersection,
// prefix operator, postfix brackets, then a single primary type. A level whose own operator is
// absent hands back the operand it read, so a plain name comes out as one node without wrappers.
// Where the first token does not settle the form, the code looks ahead or runs a trial and rewinds
// before it commits. The shared flag noConditionalTypes_ tells nested calls whether an `extends`
// after a type belongs to them or to an enclosing clause, so a method that changes it puts the old
// value back. Syntax errors are raised once and answered with a dummy node, and loops test
// failed() to stop, while recoverable errors let parsing go on with the node just built.
NodeKind keywordTypeKind(std::string_view name) {
  switch (name.size()) {
    case 3:
      if (name == "any") return NodeKind::TSAnyKeyword;
      break;
    case 5:
      if (name == "never") return NodeKind::TSNeverKeyword;
      break;
    case 6:
      if (name == "string") return NodeKind::TSStringKeyword;
      if (name == "number") return NodeKind::TSNumberKeyword;
      if (name == "bigint") return NodeKind::TSBigIntKeyword;
      if (name == "symbol") return NodeKind::TSSymbolKeyword;
      if (name == "object") return NodeKind::TSObjectKeyword;
      break;
    case 7:
      if (name == "unknown") return NodeKind::TSUnknownKeyword;
      if (name == "boolean") return NodeKind::TSBooleanKeyword;
      break;
    case 9:
      if (name == "undefined") return NodeKind::TSUndefinedKeyword;
      break;
    default:
      break;
  }
  // Count_ stands for "not a keyword type". `void`, `null` and `this` are missing from the table
  // because they arrive as tokens of their own, not as names.
  return NodeKind::Count_;
}

// Says that a word may be a modifier, not that it is one here: `readonly` can equally be the name
// of a parameter or member. Callers decide by the token that follows.
bool isModifierWord(std::string_view w) {
  return w == "public" || w == "private" || w == "protected" || w == "readonly" || w == "override" ||
         w == "static" || w == "abstract" || w == "declare" || w == "export" || w == "accessor" ||
         w == "async" || w == "in" || w == "out" || w == "const";
}

}  // namespace

// ---- annotations ---------------------------------------------------------------------------

Node* Parser::parseTypeAnnotationAfterColon() {
  // Taken before the colon is consumed, so the annotation's span begins at `:` and not at the
  // type.
  uint32_t from = start();
  next();
  return tsParseTypeAnnotationAt(from);
}

// Null means there is no return type, which callers store in the node as it is. The result goes
// through the predicate-aware path, so `x is T` is accepted here but not after a variable's colon.
Node* Parser::tryParseReturnType() {
  if (!ts_ || type() != Tok::Colon) return nullptr;
  uint32_t from = start();
  next();
  return tsParseReturnTypeAt(from);
}

Node* Parser::tryParseTypeParameters() {
  if (!ts_ || type() != Tok::Lt) return nullptr;
  return tsParseTypeParameters(true);
}

// `from` is the start of a token the caller has already consumed; the current token must be the
// first of the type.
Node* Parser::tsParseTypeAnnotationAt(uint32_t from) {
  auto* node = startNode<NodeKind::TSTypeAnnotation>(from);
  node->typeAnnotation = tsParseType();
  return finish(node);
}

// Same contract as tsParseTypeAnnotationAt, but the type may be a predicate. `from` is a colon for
// signatures and the arrow for function types.
Node* Parser::tsParseReturnTypeAt(uint32_t from) {
  auto* node = startNode<NodeKind::TSTypeAnnotation>(from);
  node->typeAnnotation = tsParseTypeOrPredicate();
  return finish(node);
}

Node* Parser::tsParseTypeOrPredicate() {
  // `x is T`: the plain text after the name rules it out in most return types.
  if (type() == Tok::Name && !plainAheadIsNot("is")) {
    // The text check above can rule `is` out but not prove it, so the real token decides. An
    // escaped `is`, or one on the next line, leaves the name to be read as an ordinary type.
    Token n = lex_.peek();
    if (n.type == Tok::Name && !n.escaped && n.value == "is" && !n.newlineBefore) {
      auto* node = startNode<NodeKind::TSTypePredicate>(start());
      node->parameterName = tsParseIdentifierName();
      next();  // is
      // This inner annotation has no colon to cover, so it starts at the type itself, after `is`.
      auto* annotation = startNode<NodeKind::TSTypeAnnotation>(start());
      annotation->typeAnnotation = tsParseType();
      node->typeAnnotation = finish(annotation);
      return finish(node);
    }
  }
  return tsParseType();
}

// ---- the type grammar ----------------------------------------------------------------------

Node* Parser::tsParseType() {
  // Nested types recurse through here, so the depth is bounded. Past the limit the lexer is
  // stopped and a dummy node is returned rather than null, because callers read fields of the
  // result directly.
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  // Most types are one name (`string`, `Entry`) that the next token does not continue: read
  // it at once instead of through every level below.
  if (type() == Tok::Name && tsIsLoneTypeName()) return tsParseNonArrayType();
  uint32_t startPos = start();
  // Must come before the union level: `(` also opens a parenthesized type, and the levels below
  // would read `(a: A) => B` as one.
  if (tsIsStartOfFunctionType()) {
    bool isAbstract = false;
    // tsIsStartOfFunctionType accepts `abstract` only with `new` behind it, so the eat below is
    // sure to find the constructor form.
    if (tsIs("abstract")) {
      isAbstract = true;
      next();
    }
    bool isConstructor = eat(Tok::KwNew);
    return tsParseFunctionType(startPos, isConstructor, isAbstract);
  }
  Node* checkType = tsParseUnionOrIntersection(true);
  // Inside an `extends` clause the flag leaves a further `extends` to the caller. One on a new
  // line does not continue the type either.
  if (noConditionalTypes_ || type() != Tok::KwExtends || tok().newlineBefore) return checkType;
  next();
  auto* node = startNode<NodeKind::TSConditionalType>(startPos);
  node->checkType = checkType;
  bool old = noConditionalTypes_;
  // The flag covers the `extends` operand alone. Both branches are full types again, so in `A
  // extends B ? X : C extends D ? Y : Z` the second conditional becomes the falseType of the
  // first.
  noConditionalTypes_ = true;
  node->extendsType = tsParseType();
  noConditionalTypes_ = false;
  expect(Tok::Question);
  node->trueType = tsParseType();
  expect(Tok::Colon);
  node->falseType = tsParseType();
  noConditionalTypes_ = old;
  return finish(node);
}

// The current name token is a whole type: no word that starts a function type or a type
// operator, and followed by a token that neither the operators (`|`, `&`, `[`, `extends`) nor a
// reference (`.`, `<`) take.
bool Parser::tsIsLoneTypeName() const {
  // Answering false is the cautious choice here: it sends the type through the full path, which
  // gives the same result more slowly. Answering true for a type that goes on would cut it short.
  if (tok().escaped) return false;
  std::string_view w = tok().value;
  if (w == "abstract" || w == "keyof" || w == "unique" || w == "readonly" || w == "infer" || w == "asserts")
    return false;
  char c = plainAheadChar();
  switch (c) {
    case ',':
    case ')':
    case ';':
    case '=':
    case '>':
    case '}':
    case ']':
    case '{':
    case '?':
    case ':':
      return true;
    default:
      // Another word may follow a complete type, as `as` does in a mapped type's key. Of such
      // words `extends` is the one that can continue the type, so it takes the full path.
      return plain::idStart(c) && plainAheadIsNot("extends");
  }
}

bool Parser::tsIsStartOfFunctionType() {
  if (type() == Tok::Lt) return true;
  if (type() == Tok::LParen) {
    // Telling `(a: A) => B` from `(A)` may take parsing a whole binding pattern, which can fail on
    // a valid parenthesized type. The answer is therefore kept aside and the state rewound
    // whatever it was.
    State saved = saveState();
    bool result = tsIsUnambiguouslyStartOfFunctionType();
    restoreState(saved);
    return result;
  }
  if (type() == Tok::KwNew) return true;
  if (tsIs("abstract")) {
    // `abstract` without `new` after it is an ordinary type name.
    Token n = lex_.peek();
    return n.type == Tok::KwNew;
  }
  return false;
}

// The current token is `(`; runs inside a trial that the caller rewinds.
bool Parser::tsIsUnambiguouslyStartOfFunctionType() {
  // `()` and `(...` cannot open a parenthesized type, so they settle the matter at once. Otherwise
  // one parameter is skipped and the token after it decides: `(a:`, `(a,`, `(a?` and `(a =` are
  // parameter lists.
  next();
  Tok t = type();
  if (t == Tok::RParen || t == Tok::Ellipsis) return true;
  if (tsSkipParameterStart()) {
    t = type();
    if (t == Tok::Colon || t == Tok::Comma || t == Tok::Question || t == Tok::Assign) return true;
    if (t == Tok::RParen) {
      // `(A)` alone is ambiguous, so the arrow is required: `(A) => B` is a function type, while
      // `(A)[]` is an array of a parenthesized type.
      next();
      if (type() == Tok::Arrow) return true;
    }
  }
  return false;
}

// Moves past one parameter name or pattern and tells whether there was one. It consumes tokens and
// may raise errors, so it belongs inside a trial.
bool Parser::tsSkipParameterStart() {
  // Modifiers of parameter properties.
  while (type() == Tok::Name && isModifierWord(tok().value)) {
    // A word counts as a modifier if something that can begin a parameter follows. In `(readonly
    // x: T)` it is skipped; in `(readonly: T)` the colon stops the loop and `readonly` is taken as
    // the name. In `(readonly string[])` both words are skipped, `[` follows, and the trial
    // answers no.
    Token n = lex_.peek();
    if (n.type != Tok::Name && n.type != Tok::LBrace && n.type != Tok::LBracket && n.type != Tok::KwThis)
      break;
    next();
  }
  Tok t = type();
  if (t == Tok::Name || t == Tok::KwThis) {
    next();
    return true;
  }
  if (t == Tok::LBracket || t == Tok::LBrace) {
    // A binding pattern, if it parses as one.
    parseBindingAtom();
    return !failed();
  }
  return false;
}

// The caller has consumed `abstract` and `new` and passes where they began, so the node's span
// covers them. The current token is `<` or `(`.
Node* Parser::tsParseFunctionType(uint32_t startPos, bool isConstructor, bool isAbstract) {
  Node* typeParameters = type() == Tok::Lt ? tsParseTypeParameters(true) : nullptr;
  NodeList params;
  tsParseSignatureParams(params);
  uint32_t arrowPos = start();
  expect(Tok::Arrow);
  // The return type may be a conditional type even inside an `extends` clause.
  bool oldNoConditional = noConditionalTypes_;
  noConditionalTypes_ = false;
  // The annotation's span starts at `=>`, as others start at their colon. Going through the return
  // type path also allows `(x) => x is T`.
  Node* returnType = tsParseReturnTypeAt(arrowPos);
  noConditionalTypes_ = oldNoConditional;
  if (isConstructor) {
    auto* node = startNode<NodeKind::TSConstructorType>(startPos);
    node->abstract = isAbstract;
    node->typeParameters = typeParameters;
    node->params = params;
    node->returnType = returnType;
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSFunctionType>(startPos);
  node->typeParameters = typeParameters;
  node->params = params;
  node->returnType = returnType;
  return finish(node);
}

void Parser::tsParseSignatureParams(NodeList& params) {
  expect(Tok::LParen);
  // Positions noted by the enclosing code are hidden while the parameters are read and put back
  // after, so whatever the list records in these fields does not reach the enclosing function.
  uint32_t oldYieldPos = yieldPos_, oldAwaitPos = awaitPos_;
  yieldPos_ = awaitPos_ = 0;
  parseBindingList(params, Tok::RParen, false, true, true);
  yieldPos_ = oldYieldPos;
  awaitPos_ = oldAwaitPos;
}

// Serves two precedence levels: with isUnion it reads its constituents by calling itself for
// intersections, which in turn read type operators. `A | B & C` therefore becomes a union of `A`
// and the intersection of `B` and `C`.
Node* Parser::tsParseUnionOrIntersection(bool isUnion) {
  uint32_t startPos = start();
  Tok op = isUnion ? Tok::Pipe : Tok::Amp;
  // A leading operator forces a list node even around one constituent: `| A` gives a union with a
  // single type, whereas `A` is returned bare. The start was taken before it, so the span includes
  // the operator.
  bool leading = eat(op);
  auto constituent = [&]() -> Node* {
    // Without a leading operator no check is needed for the first constituent: tsParseType has
    // already tested for a function type at this token, and the loop below tests those after an
    // operator.
    if (leading && tsIsStartOfFunctionType()) {
      // `| () => T` parses, but the function type must be parenthesized.
      uint32_t at = start();
      Node* fn = tsParseType();
      raiseRecoverable(
          at, isUnion ? "Function type notation must be parenthesized when used in a union type"
                      : "Function type notation must be parenthesized when used in an intersection type");
      return fn;
    }
    return isUnion ? tsParseUnionOrIntersection(false) : tsParseTypeOperator();
  };
  Node* first = constituent();
  if (type() != op && !leading) return first;
  ListBuilder list(*this);
  list.push(first);
  while (eat(op) && !failed()) {
    if (tsIsStartOfFunctionType()) {
      // Saved before parsing because the error is raised afterwards and must point at the start of
      // the function type. It is recoverable, so the type stays in the list.
      uint32_t at = start();
      list.push(tsParseType());
      raiseRecoverable(
          at, isUnion ? "Function type notation must be parenthesized when used in a union type"
                      : "Function type notation must be parenthesized when used in an intersection type");
      continue;
    }
    list.push(isUnion ? tsParseUnionOrIntersection(false) : tsParseTypeOperator());
  }
  NodeList types = list.finish();
  if (isUnion) {
    auto* node = startNode<NodeKind::TSUnionType>(startPos);
    node->types = types;
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSIntersectionType>(startPos);
  node->types = types;
  return finish(node);
}

// Prefix operators bind more loosely than postfix brackets and nest to the right: `keyof T[]`
// applies `keyof` to the array `T[]`, and `keyof readonly T[]` wraps one operator in another.
Node* Parser::tsParseTypeOperator() {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  if (type() == Tok::Name && !tok().escaped) {
    std::string_view w = tok().value;
    if (w == "keyof" || w == "unique" || w == "readonly") {
      auto* node = startNode<NodeKind::TSTypeOperator>(start());
      node->op = w == "keyof" ? Keyword("keyof") : w == "unique" ? Keyword("unique") : Keyword("readonly");
      next();
      node->typeAnnotation = tsParseTypeOperator();
      // The test looks at the node kind, so `readonly (string[])` passes, its parentheses having
      // left no node, while `readonly Array<string>` is a type reference and is reported.
      if (node->op == "readonly" && node->typeAnnotation->type != NodeKind::TSArrayType &&
          node->typeAnnotation->type != NodeKind::TSTupleType)
        raiseRecoverable(node->span.start,
                         "The `readonly` type modifier is only permitted on array and tuple types");
      return finish(node);
    }
    // Called before the flag is cleared below, because tsParseInferType needs to know whether it
    // stands directly in an `extends` clause.
    if (w == "infer") return tsParseInferType();
  }
  bool old = noConditionalTypes_;
  // What lies within brackets, braces or parentheses is delimited, so conditional types are
  // allowed there again: `A extends (B extends C ? 1 : 2) ? X : Y` parses the inner one whole.
  noConditionalTypes_ = false;
  Node* t = tsParsePostfixType();
  noConditionalTypes_ = old;
  return t;
}

Node* Parser::tsParseInferType() {
  auto* node = startNode<NodeKind::TSInferType>(start());
  next();
  auto* param = startNode<NodeKind::TSTypeParameter>(start());
  if (type() != Tok::Name) unexpected();
  param->name = tsParseIdentifierName();
  if (type() == Tok::KwExtends) {
    // `infer U extends C` has a constraint unless the `extends` starts a conditional type
    // (`infer U extends C ? X : Y` where conditional types are allowed).
    State saved = saveState();
    next();
    bool old = noConditionalTypes_;
    // Set so that the constraint stops before a second `extends` or `?` instead of taking them
    // into a conditional type of its own.
    noConditionalTypes_ = true;
    Node* constraint = tsParseType();
    noConditionalTypes_ = old;
    // In `T extends infer U extends C ? X : Y` the flag is set on entry, so `C` is the constraint
    // and the `?` belongs to the outer conditional. In `[infer U extends C ? X : Y]` the flag is
    // clear and a `?` follows, so the constraint is given up. After a failure there is no rewind,
    // which keeps the error.
    if (failed() || noConditionalTypes_ || type() != Tok::Question) {
      param->constraint = constraint;
    } else {
      // `extends` becomes the current token again, and tsParseType further up the call chain takes
      // it as its own conditional.
      restoreState(saved);
    }
  }
  node->typeParameter = finish(param);
  return finish(node);
}

Node* Parser::tsParsePostfixType() {
  // Shared by the nodes built below. For `(A | B)[]` it is the position of `(`, although the
  // union's own span begins at `A`.
  uint32_t startPos = start();
  Node* t = tsParseNonArrayType();
  // Each round wraps the type read so far, so `T[K][]` becomes an array whose element is the
  // indexed access `T[K]`. A `[` on a new line is left alone, since in a type literal it may begin
  // the next member, such as an index signature.
  while (type() == Tok::LBracket && !tok().newlineBefore && !failed()) {
    next();
    if (eat(Tok::RBracket)) {
      auto* arr = startNode<NodeKind::TSArrayType>(startPos);
      arr->elementType = t;
      t = finish(arr);
      continue;
    }
    auto* idx = startNode<NodeKind::TSIndexedAccessType>(startPos);
    idx->objectType = t;
    idx->indexType = tsParseType();
    expect(Tok::RBracket);
    t = finish(idx);
  }
  return t;
}

// startNode takes the kind as a template argument, so a kind known at run time needs a case for
// each value. A kind missing from the list yields a TSAnyKeyword node, so one added to
// keywordTypeKind must be added here too.
Node* Parser::tsParseKeywordType(NodeKind kind) {
  Node* node = nullptr;
  switch (kind) {
    // clang-format off
#define JSX_KW(Name) \
  case NodeKind::Name: node = startNode<NodeKind::Name>(start()); break;
    JSX_KW(TSAnyKeyword) JSX_KW(TSUnknownKeyword) JSX_KW(TSNumberKeyword) JSX_KW(TSObjectKeyword)
    JSX_KW(TSBooleanKeyword) JSX_KW(TSBigIntKeyword) JSX_KW(TSStringKeyword) JSX_KW(TSSymbolKeyword)
    JSX_KW(TSVoidKeyword) JSX_KW(TSUndefinedKeyword) JSX_KW(TSNullKeyword) JSX_KW(TSNeverKeyword)
    JSX_KW(TSIntrinsicKeyword) JSX_KW(TSThisType)
#undef JSX_KW
        // clang-format on
        default : node = startNode<NodeKind::TSAnyKeyword>(start());
    break;
  }
  next();
  // The keyword is one token, so the end of the token just consumed closes the span.
  node->span.end = lastTokEnd_;
  return node;
}

Node* Parser::tsParseLiteralType() {
  auto* node = startNode<NodeKind::TSLiteralType>(start());
  // tsParseNonArrayType comes here with a minus after seeing a number or bigint behind it. The
  // sign becomes a unary expression around the literal: `-1` is not a negative literal node.
  if (type() == Tok::Minus) {
    auto* neg = startNode<NodeKind::UnaryExpression>(start());
    neg->op = Op::Minus;
    next();
    neg->argument = parseLiteral();
    node->literal = finish(neg);
  } else if (type() == Tok::Template) {
    node->literal = parseTemplate(false);
  } else {
    node->literal = parseLiteral();
  }
  return finish(node);
}

// Reads one primary type without any suffix, leaving `[` to tsParsePostfixType. If no type starts
// here, it raises an error and returns a dummy node.
Node* Parser::tsParseNonArrayType() {
  uint32_t startPos = start();
  switch (type()) {
    case Tok::Name: {
      // A name written with escapes is neither a keyword type nor `asserts`; it falls through to a
      // type reference.
      if (!tok().escaped) {
        std::string_view w = tok().value;
        NodeKind k = keywordTypeKind(w);
        if (k != NodeKind::Count_) {
          // Only a `.` (`string.X`: a namespace of that name) makes it a reference; the plain
          // text after the word usually shows there is none.
          char ahead = plainAheadChar();
          // Zero means the text alone does not tell what follows, so a real token has to be
          // peeked. Any other character but a dot settles it without that cost.
          if (ahead && ahead != '.') return tsParseKeywordType(k);
          Token n = lex_.peek();
          if (n.type != Tok::Dot) return tsParseKeywordType(k);
        } else if (w == "asserts") {
          Token n = lex_.peek();
          // `asserts` starts a predicate if a name or keyword follows on the same line; otherwise
          // it is a type of that name.
          if ((n.type == Tok::Name || isKeyword(n.type)) && !n.newlineBefore)
            return tsParseAssertsPredicate();
        }
      }
      return tsParseTypeReference();
    }
    case Tok::KwVoid:
      return tsParseKeywordType(NodeKind::TSVoidKeyword);
    case Tok::KwNull:
      return tsParseKeywordType(NodeKind::TSNullKeyword);
    case Tok::KwThis: {
      Node* thisType = tsParseKeywordType(NodeKind::TSThisType);
      // The `this` token has already been consumed as a type, so the finished node is handed on to
      // become the predicate's parameterName.
      if (tsIs("is") && !tok().newlineBefore) return tsParseThisTypePredicate(thisType);
      return thisType;
    }
    case Tok::String:
    case Tok::Number:
    case Tok::BigInt:
    case Tok::KwTrue:
    case Tok::KwFalse:
      return tsParseLiteralType();
    case Tok::Template:
      // A template with no substitutions is a literal type; one with `${` holds types and gets its
      // own node.
      if (tok().templateTail) return tsParseLiteralType();
      return tsParseTemplateLiteralType();
    case Tok::Minus: {
      Token n = lex_.peek();
      // A minus before anything but a number is no type, so it breaks out to the error below.
      if (n.type == Tok::Number || n.type == Tok::BigInt) return tsParseLiteralType();
      break;
    }
    case Tok::KwTypeof:
      return tsParseTypeQuery();
    case Tok::KwImport:
      return tsParseImportType(startPos);
    case Tok::LBrace:
      if (tsIsStartOfMappedType()) return tsParseMappedType();
      return tsParseTypeLiteral();
    case Tok::LBracket:
      return tsParseTupleType();
    case Tok::LParen: {
      next();
      // The inner node keeps its own span, without the parentheses, and passes for an
      // unparenthesized type from here on.
      Node* inner = tsParseType();
      expect(Tok::RParen);
      return inner;
    }
    default:
      break;
  }
  // An earlier error is the real cause of ending up here, so it is not covered by a second one.
  if (!failed()) {
    if (type() == Tok::EndOfFile)
      raise(start(), "Type expected but found end of input");
    else
      raise(start(), tok().end, concat({"Type expected but found `", tokenDescription(), "`"}));
  }
  return dummy();
}

Node* Parser::tsParseThisTypePredicate(Node* thisType) {
  auto* node = startNode<NodeKind::TSTypePredicate>(thisType->span.start);
  node->parameterName = thisType;
  next();  // is
  auto* annotation = startNode<NodeKind::TSTypeAnnotation>(start());
  annotation->typeAnnotation = tsParseType();
  node->typeAnnotation = finish(annotation);
  return finish(node);
}

Node* Parser::tsParseAssertsPredicate() {
  auto* node = startNode<NodeKind::TSTypePredicate>(start());
  node->asserts = true;
  next();  // asserts
  if (type() == Tok::KwThis)
    node->parameterName = tsParseKeywordType(NodeKind::TSThisType);
  else
    node->parameterName = tsParseIdentifierName();
  // Without `is` the predicate is the bare `asserts x`, and typeAnnotation stays unset to mark
  // that form.
  if (tsIs("is") && !tok().newlineBefore) {
    next();
    auto* annotation = startNode<NodeKind::TSTypeAnnotation>(start());
    annotation->typeAnnotation = tsParseType();
    node->typeAnnotation = finish(annotation);
  }
  return finish(node);
}

// allowReserved is passed for `typeof` queries and import qualifiers, where the first name may be
// `this` or a keyword. Type references pass false.
Node* Parser::tsParseEntityName(bool allowReserved) {
  uint32_t startPos = start();
  Node* entity;
  if (type() == Tok::KwThis && allowReserved) {
    auto* t = startNode<NodeKind::ThisExpression>(startPos);
    next();
    entity = finish(t);
  } else if (type() == Tok::Name || (allowReserved && isKeyword(type()))) {
    entity = tsParseIdentifierName();
  } else {
    if (!failed()) {
      if (type() == Tok::EndOfFile)
        raise(start(), "Type expected but found end of input");
      else
        raise(start(), tok().end, concat({"Type expected but found `", tokenDescription(), "`"}));
    }
    return dummy();
  }
  while (type() == Tok::Dot && !failed()) {
    next();
    // Names nest to the left and share one start: `a.b.c` is first `a.b`, which then becomes the
    // left side of the node for `.c`.
    auto* q = startNode<NodeKind::TSQualifiedName>(startPos);
    q->left = entity;
    if (type() == Tok::PrivateName) {
      raise(start(), tok().end, "A private name cannot appear in a qualified type name");
      return dummy();
    }
    q->right = tsParseIdentifierName();
    entity = finish(q);
  }
  return entity;
}

Node* Parser::tsParseTypeReference() {
  auto* node = startNode<NodeKind::TSTypeReference>(start());
  node->typeName = tsParseEntityName(false);
  if (!tok().newlineBefore && (type() == Tok::Lt || type() == Tok::Shl)) {
    // In `Foo<<T>(x: T) => void>` the lexer reads `<<` as a shift. It is cut back to one `<` so
    // that the second can open the type parameters of the function type.
    if (type() == Tok::Shl) lex_.rescanLess();
    node->typeArguments = tsParseTypeArguments();
  }
  return finish(node);
}

Node* Parser::tsParseTypeQuery() {
  uint32_t startPos = start();
  next();  // typeof
  auto* node = startNode<NodeKind::TSTypeQuery>(startPos);
  if (type() == Tok::KwImport) {
    node->exprName = tsParseImportType(start());
  } else {
    node->exprName = tsParseEntityName(true);
  }
  // On a new line `<` does not continue the query.
  if (!tok().newlineBefore && type() == Tok::Lt) node->typeArguments = tsParseTypeArguments();
  return finish(node);
}

// startPos comes from the caller; the current token is `import`. In `typeof import("m")` this node
// starts at `import` and the query around it at `typeof`.
Node* Parser::tsParseImportType(uint32_t startPos) {
  auto* node = startNode<NodeKind::TSImportType>(startPos);
  next();  // import
  expect(Tok::LParen);
  if (type() == Tok::String) {
    node->source = parseLiteral();
  } else {
    if (!failed()) raise(start(), tok().end, "String literal expected");
    return dummy();
  }
  if (eat(Tok::Comma)) {
    if (type() != Tok::LBrace) {
      if (!failed()) raise(start(), tok().end, "Expected `{` for the import type options");
      return dummy();
    }
    // The options are read as an ordinary expression and their shape checked afterwards, so a
    // wrong shape is a recoverable error at the start of the object.
    node->options = parseMaybeAssign();
    // `{ with: { key: "value" } }` and nothing else.
    auto* options = as<NodeKind::ObjectExpression>(node->options);
    bool valid = options && options->properties.size() == 1;
    if (valid) {
      auto* prop = as<NodeKind::Property>(options->properties[0]);
      auto* key = prop ? as<NodeKind::Identifier>(prop->key) : nullptr;
      // Comparing with the source text rejects a key spelled with escapes, whose name matches but
      // whose text does not. `assert` is accepted in place of `with`.
      valid = key && !prop->computed && (key->name == "with" || key->name == "assert") &&
              src_.substr(key->span.start, key->span.end - key->span.start) == key->name;
      auto* attrs = valid ? as<NodeKind::ObjectExpression>(prop->value) : nullptr;
      valid = attrs != nullptr;
      if (valid) {
        for (Node* a : attrs->properties) {
          auto* ap = as<NodeKind::Property>(a);
          // Attributes must be written `key: value`; another kind of node, a computed key, a
          // method or a shorthand makes the options invalid.
          if (!ap || ap->computed || ap->method || ap->shorthand) valid = false;
        }
      }
    }
    if (!valid)
      raiseRecoverable(node->options->span.start, "Import type options must be `{ with: { ... } }`");
  }
  expect(Tok::RParen);
  // The qualifier precedes the arguments: in `import("m").A.B<T>` the arguments belong to the
  // whole import type, not to `B`.
  if (eat(Tok::Dot)) node->qualifier = tsParseEntityName(true);
  if (!tok().newlineBefore && type() == Tok::Lt) node->typeArguments = tsParseTypeArguments();
  return finish(node);
}

// `{ [K in T]: V }`, `{ readonly [K in T]?: V }`, `{ +readonly [K in T]-?: V }`.
bool Parser::tsIsStartOfMappedType() {
  // Runs on the `{` and leaves the parser there. What decides is `in` after the bracketed name: `{
  // [k: string]: V }` has a colon in that place and is read as a type literal.
  return tsLookAhead([&] {
    lex_.next();
    const Token* t = &lex_.token();
    if (t->type == Tok::Plus || t->type == Tok::Minus) {
      lex_.next();
      // A sign can begin only a mapped type here, so `readonly` behind it is enough and the
      // bracket is not examined.
      return lex_.token().type == Tok::Name && lex_.token().value == "readonly";
    }
    // The word is skipped without deciding anything: `{ readonly a: T }` fails the bracket test on
    // the next line.
    if (t->type == Tok::Name && t->value == "readonly") lex_.next();
    if (lex_.token().type != Tok::LBracket) return false;
    lex_.next();
    if (lex_.token().type != Tok::Name) return false;
    lex_.next();
    return lex_.token().type == Tok::KwIn;
  });
}

Node* Parser::tsParseMappedType() {
  auto* node = startNode<NodeKind::TSMappedType>(start());
  expect(Tok::LBrace);
  if (type() == Tok::Plus || type() == Tok::Minus) {
    // Modifier keeps the written form apart: Plus for `+readonly`, Minus for `-readonly`, True for
    // the bare word. `optional` below does the same for `+?`, `-?` and `?`.
    node->readonly = type() == Tok::Plus ? Modifier::Plus : Modifier::Minus;
    next();
    expectContextual("readonly");
  } else if (eatContextual("readonly")) {
    node->readonly = Modifier::True;
  }
  expect(Tok::LBracket);
  node->key = tsParseIdentifierName();
  expect(Tok::KwIn);
  node->constraint = tsParseType();
  if (eatContextual("as")) node->nameType = tsParseType();
  expect(Tok::RBracket);
  if (type() == Tok::Plus || type() == Tok::Minus) {
    node->optional = type() == Tok::Plus ? Modifier::Plus : Modifier::Minus;
    next();
    expect(Tok::Question);
  } else if (eat(Tok::Question)) {
    node->optional = Modifier::True;
  }
  if (eat(Tok::Colon)) node->typeAnnotation = tsParseType();
  // At most one separator may follow the single member; a second member runs into the expected
  // brace.
  if (!eat(Tok::Semi)) eat(Tok::Comma);
  expect(Tok::RBrace);
  return finish(node);
}

Node* Parser::tsParseTypeLiteral() {
  auto* node = startNode<NodeKind::TSTypeLiteral>(start());
  tsParseTypeMembers(node->members);
  return finish(node);
}

// Nodes already in `out` are kept and come first, so the list is extended rather than replaced.
void Parser::tsParseTypeMembers(NodeList& out) {
  expect(Tok::LBrace);
  ListBuilder list(*this);
  for (Node* n : out) list.push(n);
  while (type() != Tok::RBrace && !failed()) {
    if (type() == Tok::EndOfFile) {
      // Reports the missing brace at the end of input; going on to read a member there would
      // complain about a member instead.
      expect(Tok::RBrace);
      out = list.finish();
      return;
    }
    list.push(tsParseTypeMember());
  }
  out = list.finish();
  expect(Tok::RBrace);
}

void Parser::tsParseTypeMemberSemicolon() {
  // A comma, a semicolon or a place where one may be inserted ends a member, so members on
  // separate lines need no mark between them.
  if (eat(Tok::Comma) || eat(Tok::Semi) || canInsertSemicolon()) return;
  if (failed()) return;
  raise(start(), tok().end, concat({"Expected `;` but found `", tokenDescription(), "`"}));
}

// Separates `[k: string]: V` from a computed key such as `[Symbol.iterator]: V`, without consuming
// anything.
bool Parser::tsIsIndexSignature() {
  if (type() != Tok::LBracket) return false;
  return tsLookAhead([&] {
    lex_.next();
    const Token* t = &lex_.token();
    // `[]` and `[...` cannot be computed keys, so they go to the index signature parser.
    if (t->type == Tok::Ellipsis || t->type == Tok::RBracket) return true;
    if (t->type == Tok::Name && isModifierWord(t->value)) {
      // If no name follows, the word was itself the parameter name, and the lexer now stands
      // behind it just as in the last branch. So `[declare: string]` goes on to the colon test
      // below and is accepted.
      lex_.next();
      if (lex_.token().type == Tok::Name) return true;
    } else if (t->type != Tok::Name) {
      return false;
    } else {
      lex_.next();
    }
    Tok k = lex_.token().type;
    if (k == Tok::Colon || k == Tok::Comma) return true;
    if (k != Tok::Question) return false;
    lex_.next();
    k = lex_.token().type;
    // A `?` may also belong to a conditional expression: in `[a ? b : c]` a name comes after it,
    // so the key is a computed one.
    return k == Tok::Colon || k == Tok::Comma || k == Tok::RBracket;
  });
}

Node* Parser::tsParseIndexSignature(uint32_t startPos, bool readonly, bool isStatic,
                                    std::string_view accessibility) {
  // startPos lies before any modifiers, and the current token is `[`. The caller has read the
  // modifiers and passes them in.
  auto* node = startNode<NodeKind::TSIndexSignature>(startPos);
  node->readonly = readonly;
  node->isStatic = isStatic;
  node->accessibility = accessibility;
  next();  // [
  parseBindingList(node->parameters, Tok::RBracket, false, true, true);
  node->typeAnnotation = tryParseTypeAnnotation();
  tsParseTypeMemberSemicolon();
  return finish(node);
}

// For a construct signature the caller has already consumed `new`; startPos still points at it.
// Both kinds then read alike: type parameters, parameters, return type, separator.
Node* Parser::tsParseSignatureMember(NodeKind kind, uint32_t startPos) {
  Node* typeParameters = type() == Tok::Lt ? tsParseTypeParameters(true) : nullptr;
  NodeList params;
  tsParseSignatureParams(params);
  Node* returnType = tryParseReturnType();
  tsParseTypeMemberSemicolon();
  if (kind == NodeKind::TSConstructSignatureDeclaration) {
    auto* node = startNode<NodeKind::TSConstructSignatureDeclaration>(startPos);
    node->typeParameters = typeParameters;
    node->params = params;
    node->returnType = returnType;
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSCallSignatureDeclaration>(startPos);
  node->typeParameters = typeParameters;
  node->params = params;
  node->returnType = returnType;
  return finish(node);
}

Node* Parser::tsParseTypeMember() {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  uint32_t startPos = start();
  if (type() == Tok::LParen || type() == Tok::Lt)
    return tsParseSignatureMember(NodeKind::TSCallSignatureDeclaration, startPos);
  if (type() == Tok::KwNew) {
    Token n = lex_.peek();
    // `new` can also name a property, as in `new: T` or `new?: T`, so only `(` or `<` behind it
    // makes a construct signature.
    if (n.type == Tok::LParen || n.type == Tok::Lt) {
      next();
      return tsParseSignatureMember(NodeKind::TSConstructSignatureDeclaration, startPos);
    }
  }
  bool readonly = false;
  while (type() == Tok::Name && !tok().escaped && isModifierWord(tok().value) &&
         tsNextTokenCanFollowModifier()) {
    if (tok().value == "readonly") {
      readonly = true;
    } else {
      // Type members take no modifier but `readonly`. The others are reported and skipped, so the
      // member itself is still parsed.
      raiseRecoverable(start(), concat({"`", tok().value, "` modifier cannot appear on a type member"}));
    }
    next();
  }
  std::string_view kind = "method";
  if ((tsIs("get") || tsIs("set"))) {
    Token n = lex_.peek();
    // A key must follow for this to be an accessor: `get x(): T` is one, while `get(): T` is a
    // method and `get: T` a property, both named `get`.
    if (n.type == Tok::LBracket || n.type == Tok::Name || isKeyword(n.type) || n.type == Tok::String ||
        n.type == Tok::Number || n.type == Tok::BigInt) {
      kind = tok().value == "get" ? "get" : "set";
      next();
    }
  }
  // After `get` or `set` a bracket opens a computed key, so the index signature test is left out
  // there.
  if (kind == "method" && tsIsIndexSignature()) return tsParseIndexSignature(startPos, readonly, false, {});
  bool computed = false;
  Node* key;
  if (type() == Tok::PrivateName) {
    raise(start(), tok().end, "Private identifiers are not allowed outside class bodies");
    return dummy();
  }
  key = parsePropertyName(computed);
  bool optional = eat(Tok::Question);
  // An accessor takes this branch even with no `(` behind its key, so the missing parameter list
  // is reported as an error instead of the member passing for a property.
  if (type() == Tok::LParen || type() == Tok::Lt || kind != "method") {
    auto* node = startNode<NodeKind::TSMethodSignature>(startPos);
    if (readonly)
      raiseRecoverable(startPos,
                       "`readonly` modifier can only appear on a property declaration or index signature");
    node->key = key;
    node->computed = computed;
    node->optional = optional;
    node->kind = kind;
    node->readonly = readonly;
    if (type() == Tok::Lt) {
      if (kind != "method") raiseRecoverable(start(), "An accessor cannot have type parameters");
      node->typeParameters = tsParseTypeParameters(true);
    }
    tsParseSignatureParams(node->params);
    node->returnType = tryParseReturnType();
    if (kind == "get" && !node->params.empty()) {
      raiseRecoverable(node->params[0]->span.start, "A `get` accessor cannot have parameters");
    } else if (kind == "set") {
      // Null stands for any count but one, so the chain below must test it first: the later
      // branches read through `p`. A lone `this` is not a value parameter and counts as having
      // none.
      const Node* p = node->params.size() == 1 ? node->params[0] : nullptr;
      auto* id = as<NodeKind::Identifier>(p);
      if (!p || (id && id->name == "this"))
        raiseRecoverable(startPos, "A `set` accessor must have exactly one parameter");
      else if (p->type == NodeKind::RestElement)
        raiseRecoverable(p->span.start, "A `set` accessor cannot have a rest parameter");
      else if (id && id->optional())
        raiseRecoverable(p->span.start, "A `set` accessor cannot have an optional parameter");
      if (node->returnType)
        raiseRecoverable(node->returnType->span.start,
                         "A `set` accessor cannot have a return type annotation");
    }
    tsParseTypeMemberSemicolon();
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSPropertySignature>(startPos);
  // Reached when neither `(` nor `<` follows the key and no accessor word came before it. A
  // missing annotation leaves the field null.
  node->key = key;
  node->computed = computed;
  node->optional = optional;
  node->readonly = readonly;
  node->typeAnnotation = tryParseTypeAnnotation();
  if (type() == Tok::Assign) raise(start(), "A type member cannot have an initializer");
  tsParseTypeMemberSemicolon();
  return finish(node);
}

Node* Parser::tsParseTupleType() {
  auto* node = startNode<NodeKind::TSTupleType>(start());
  next();
  bool first = true, sawOptional = false;
  ListBuilder elements(*this);
  while (!eat(Tok::RBracket)) {
    if (failed()) break;
    if (type() == Tok::EndOfFile) {
      expect(Tok::RBracket);
      break;
    }
    if (!first) {
      expect(Tok::Comma);
      // This break bypasses the eat at the top of the loop, so the closing bracket has to be
      // consumed by afterTrailingComma.
      if (afterTrailingComma(Tok::RBracket)) break;
    }
    first = false;
    Node* element = tsParseTupleElement();
    bool optional =
        element->type == NodeKind::TSOptionalType || (element->type == NodeKind::TSNamedTupleMember &&
                                                      as<NodeKind::TSNamedTupleMember>(element)->optional);
    // In `[a?: A, B]` the first element sets the mark and `B` is then reported at its own start.
    // `[a?: A, ...B[]]` is fine, as a rest element may follow an optional one.
    if (optional) {
      sawOptional = true;
    } else if (sawOptional && element->type != NodeKind::TSRestType) {
      raiseRecoverable(element->span.start, "A required element cannot follow an optional element");
    }
    elements.push(element);
  }
  node->elementTypes = elements.finish();
  return finish(node);
}

Node* Parser::tsParseTupleElement() {
  uint32_t startPos = start();
  // A label is a name or keyword followed by `:` or `?:`, perhaps after `...`. In `[a?: T]` the
  // colon after `?` makes it named; in `[A?]` a bracket comes there instead, so `A` is an optional
  // type.
  bool named = tsLookAhead([&] {
    if (lex_.token().type == Tok::Ellipsis) lex_.next();
    Tok t = lex_.token().type;
    if (t != Tok::Name && !isKeyword(t)) return false;
    lex_.next();
    if (lex_.token().type == Tok::Colon) return true;
    if (lex_.token().type != Tok::Question) return false;
    lex_.next();
    return lex_.token().type == Tok::Colon;
  });
  if (named) {
    bool rest = eat(Tok::Ellipsis);
    auto* member = startNode<NodeKind::TSNamedTupleMember>(start());
    member->label = tsParseIdentifierName();
    member->optional = eat(Tok::Question);
    expect(Tok::Colon);
    member->elementType = tsParseType();
    finish(member);
    if (!rest) return member;
    // The rest node starts at `...` and wraps the member, which starts at its label. For `...a:
    // T[]` the outer node is thus a TSRestType with a named member inside.
    auto* r = startNode<NodeKind::TSRestType>(startPos);
    r->typeAnnotation = member;
    return finish(r);
  }
  if (eat(Tok::Ellipsis)) {
    auto* r = startNode<NodeKind::TSRestType>(startPos);
    r->typeAnnotation = tsParseType();
    return finish(r);
  }
  Node* t = tsParseType();
  // tsParseType leaves this `?` alone, because it takes one only after an `extends` of its own.
  if (type() == Tok::Question) {
    next();
    auto* opt = startNode<NodeKind::TSOptionalType>(startPos);
    opt->typeAnnotation = t;
    return finish(opt);
  }
  return t;
}

Node* Parser::tsParseTemplateLiteralType() {
  auto* node = startNode<NodeKind::TSTemplateLiteralType>(start());
  ListBuilder parts(*this);
  parseTemplateParts(parts, false, true);
  // The parts were collected in source order, text and types in turn, and are separated here:
  // `a${T}b` gives two quasis and one type.
  splitAlternating(parts, node->quasis, node->types);
  return finish(node);
}

// ---- type parameters and arguments ---------------------------------------------------------

template <class AtEnd, class Item>
bool Parser::tsParseAngleItems(NodeList& out, AtEnd atEnd, Item item) {
  // True means the list ended with the closing token still current, so the caller must step over
  // it. False means parsing failed, and callers return without advancing.
  ListBuilder list(*this);
  for (Node* n : out) list.push(n);
  bool first = true;
  bool ended;
  while (true) {
    if (failed()) {
      ended = false;
      break;
    }
    // Asked before an item and again after a comma, which lets both an empty list and a trailing
    // comma as in `<A, B,>` end here. Rejecting an empty list is up to the caller. atEnd may also
    // split the current token, so it has to run before that token is tested for a comma.
    if ((ended = atEnd())) break;
    if (!first) {
      expect(Tok::Comma);
      if ((ended = atEnd())) break;
    }
    first = false;
    list.push(item());
  }
  out = list.finish();
  return ended;
}

Node* Parser::tsParseTypeParameters(bool allowModifiers) {
  auto* node = startNode<NodeKind::TSTypeParameterDeclaration>(start());
  next();  // <
  auto atGt = [&] {
    // The closer may be glued to what follows, as in `type A<T>= T`; the rescan cuts it down to a
    // single `>` before the test.
    tsRescanGreater();
    return type() == Tok::Gt;
  };
  if (!tsParseAngleItems(node->params, atGt, [&] { return tsParseTypeParameter(allowModifiers); }))
    return finish(node);
  if (node->params.empty()) raiseRecoverable(node->span.start, "Type parameter list cannot be empty");
  next();  // >
  return finish(node);
}

Node* Parser::tsParseTypeParameter(bool allowConst) {
  auto* node = startNode<NodeKind::TSTypeParameter>(start());
  while (true) {
    bool isIn = type() == Tok::KwIn, isOut = tsIs("out"), isConst = type() == Tok::KwConst;
    if (!isIn && !isOut && !isConst) break;
    Token n = lex_.peek();
    // A modifier needs a name or another modifier after it. In `<in out T>` both words are
    // modifiers and `T` ends the loop; in `<out>` or `<out extends X>` the word is the parameter's
    // own name.
    if (n.type != Tok::Name && n.type != Tok::KwIn && n.type != Tok::KwConst) break;
    if (isIn) {
      if (node->in) tsModifierRepeated(start(), "in");
      node->in = true;
    } else if (isOut) {
      if (node->out) tsModifierRepeated(start(), "out");
      node->out = true;
    } else {
      // The parameter is marked const even after this error, which is recoverable.
      if (!allowConst)
        raiseRecoverable(
            start(),
            "A `const` modifier is only allowed on type parameters of functions, methods and classes");
      node->isConst = true;
    }
    next();
  }
  if (type() != Tok::Name) {
    if (!failed()) {
      if (type() == Tok::EndOfFile)
        raise(start(), "Type parameter name expected but found end of input");
      else
        raise(start(), tok().end,
              concat({"Type parameter name expected but found `", tokenDescription(), "`"}));
    }
    return dummy();
  }
  node->name = tsParseIdentifierName();
  // The constraint has to precede the default, as in `T extends A = B`; in the other order
  // `extends` is left unread for the list, which expects a comma.
  if (eat(Tok::KwExtends)) node->constraint = tsParseType();
  if (eat(Tok::Assign)) node->defaultType = tsParseType();
  return finish(node);
}

Node* Parser::tsParseTypeArguments(bool inExpression) {
  auto* node = startNode<NodeKind::TSTypeParameterInstantiation>(start());
  next();  // <
  // In an expression the list must end with a lone `>`: `a < b >= c` is a comparison.
  auto atEnd = [&] {
    // A list read as a type may split its closer from a longer token, whereas in an expression
    // that token must stay whole, since it can be an operator.
    if (!inExpression) tsRescanGreater();
    return type() == Tok::Gt;
  };
  if (!tsParseAngleItems(node->params, atEnd, [&] { return tsParseType(); })) {
    // Read again as type arguments in an expression (once a trial around this one is
    // rewound), the list stops only where this one would, so it fails too: record it, or
    // `a < b, a < b, ...` parses every list up to the same error.
    if (!inExpression && !noConditionalTypes_ && !nestedTooDeep_) {
      // One entry per source offset, indexed by the position of `<`. It is allocated at the first
      // failure, so a source without one does not pay for it.
      if (notTypeArgumentsAt_.empty()) notTypeArgumentsAt_.resize(src_.size() + 1);
      notTypeArgumentsAt_[node->span.start] = true;
    }
    return finish(node);
  }
  if (node->params.empty()) raiseRecoverable(node->span.start, "Type argument list cannot be empty");
  next();  // >
  return finish(node);
}

// The JSX counterpart of tsParseTypeArguments, for a tag name followed by `<`. Null means there
// are no type arguments.
Node* Parser::tryParseTypeArguments() {
  if (!ts_ || type() != Tok::Lt) return nullptr;
  auto* node = startNode<NodeKind::TSTypeParameterInstantiation>(start());
  next();
  auto atGt = [&] {
    tsRescanGreater();
    return type() == Tok::Gt;
  };
  if (!tsParseAngleItems(node->params, atGt, [&] { return tsParseType(); })) return finish(node);
  if (node->params.empty()) raiseRecoverable(node->span.start, "Type argument list cannot be empty");
  // The token after `>` has to be read by the rules for the inside of a tag, so an ordinary next()
  // would not do here.
  nextJsxTag();  // `>` ends the type arguments; the tag goes on
  return finish(node);
}

// Judges by the first token, with a look at the next for `-` and `(`. A yes means a type should be
// tried, not that one will parse. With inStartOfParameter set, `function`, `-` and `(` answer no.
bool Parser::tsIsStartOfType(bool inStartOfParameter) {
  switch (type()) {
    case Tok::Name:
    case Tok::KwVoid:
    case Tok::KwNull:
    case Tok::KwThis:
    case Tok::KwTypeof:
    case Tok::LBrace:
    case Tok::LBracket:
    case Tok::Lt:
    case Tok::Pipe:
    case Tok::Amp:
    case Tok::KwNew:
    case Tok::String:
    case Tok::Number:
    case Tok::BigInt:
    case Tok::KwTrue:
    case Tok::KwFalse:
    case Tok::Star:
    case Tok::Question:
    case Tok::Bang:
    case Tok::Ellipsis:
    case Tok::KwImport:
    case Tok::Template:
      return true;
    case Tok::KwFunction:
      return !inStartOfParameter;
    case Tok::Minus: {
      if (inStartOfParameter) return false;
      Token n = lex_.peek();
      return n.type == Tok::Number || n.type == Tok::BigInt;
    }
    case Tok::LParen: {
      if (inStartOfParameter) return false;
      // One token past the parenthesis is examined, enough for a parameter list or a parenthesized
      // type to look plausible; tsParseType tells the two apart later.
      return tsLookAhead([&] {
        lex_.next();
        Tok t = lex_.token().type;
        return t == Tok::RParen || t == Tok::Ellipsis || t == Tok::Name || t == Tok::LParen ||
               t == Tok::LBracket || t == Tok::LBrace || t == Tok::KwTypeof || t == Tok::KwThis ||
               t == Tok::String || t == Tok::Number || t == Tok::KwVoid || t == Tok::KwNull || t == Tok::Lt ||
               t == Tok::KwNew;
      });
    }
    default:
      return false;
  }
}

}  // namespace jsx::syntax
