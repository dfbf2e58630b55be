// TypeScript declarations and module items: interfaces, type aliases, enums, namespaces and
// `module` declarations, `declare` forms, abstract classes and class members with modifiers,
// index signatures and overloads, `import type`, `import x = ...`, `export =`, `export as
// namespace` and the inline `type` modifier of specifiers.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {

// The type written on a declared binding (`x: T`, `{ a }: T`, `[a]: T`), or null.
Node* bindingAnnotation(const Node* binding) {
  if (auto* id = as<NodeKind::Identifier>(binding)) return id->typeAnnotation();
  if (auto* op = as<NodeKind::ObjectPattern>(binding)) return op->typeAnnotation;
  if (auto* ap = as<NodeKind::ArrayPattern>(binding)) return ap->typeAnnotation;
  return nullptr;
}

// Keep this word list in step with classModifierOf, which sends any word it does not know to
// Accessibility. The loop in tsParseClassElement asks here first, so the three accessibility words
// are the ones that reach that fallback.
bool isClassModifier(std::string_view w) {
  return w == "public" || w == "private" || w == "protected" || w == "static" || w == "abstract" ||
         w == "readonly" || w == "override" || w == "declare" || w == "accessor" || w == "async";
}

// Precondition: isClassModifier accepted the word. `public`, `private` and `protected` share one
// value because at most one of them may stand on a member; the caller keeps the word itself to
// tell them apart.
TsModifier classModifierOf(std::string_view w) {
  if (w == "static") return TsModifier::Static;
  if (w == "abstract") return TsModifier::Abstract;
  if (w == "readonly") return TsModifier::Readonly;
  if (w == "override") return TsModifier::Override;
  if (w == "declare") return TsModifier::Declare;
  if (w == "accessor") return TsModifier::Accessor;
  if (w == "async") return TsModifier::Async;
  return TsModifier::Accessibility;
}

// What each class member modifier must precede or cannot stand with, by TsModifier, in the
// order they are reported.
using M = TsModifier;
// Each row is looked up when its modifier is read, against the set of modifiers already seen. In
// `readonly static x`, reading `static` finds Readonly in the set and in kStaticOrder, so the
// order is reported. An entry with `true` marks a pair that cannot stand together in either order,
// such as `static` and `abstract`; both rows then list the other one, so the pair is found
// whichever comes first.
constexpr TsModifierRule kAccessibilityOrder[] = {{M::Override}, {M::Static}, {M::Accessor},
                                                  {M::Readonly}, {M::Async},  {M::Abstract}};
constexpr TsModifierRule kStaticOrder[] = {
    {M::Readonly}, {M::Async}, {M::Accessor}, {M::Abstract, true}, {M::Override}};
constexpr TsModifierRule kAbstractOrder[] = {
    {M::Static, true}, {M::Async, true}, {M::Override}, {M::Accessor}};
constexpr TsModifierRule kOverrideOrder[] = {{M::Readonly}, {M::Accessor}, {M::Async}, {M::Declare, true}};
constexpr TsModifierRule kDeclareOrder[] = {{M::Override, true}, {M::Async, true}};
// The row is chosen by the numeric value of the TsModifier, so the rows must follow the order of
// the enumerators, and a new enumerator needs a row here. An empty row means that nothing read
// before that modifier is out of order.
constexpr std::span<const TsModifierRule> kClassModifierOrder[] = {
    kAccessibilityOrder, kStaticOrder, kAbstractOrder, {}, kOverrideOrder, kDeclareOrder, {}, {}};

}  // namespace

// Decides the `exportKind` of `export <declaration>` in tsParseExportStart. Interfaces and aliases
// are types whatever their modifiers; the other forms count as types only with `declare`, so
// `export declare class A {}` gives "type" and `export enum E {}` gives "value".
bool Parser::tsIsTypeDeclaration(const Node* decl) {
  if (!decl) return false;
  switch (decl->type) {
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSTypeAliasDeclaration:
      return true;
    case NodeKind::VariableDeclaration:
      return as<NodeKind::VariableDeclaration>(decl)->declare;
    case NodeKind::FunctionDeclaration:
    case NodeKind::TSDeclareFunction:
      return cast<Function>(decl)->declare;
    case NodeKind::ClassDeclaration:
      return cast<Class>(decl)->declare;
    case NodeKind::TSEnumDeclaration:
      return as<NodeKind::TSEnumDeclaration>(decl)->declare;
    case NodeKind::TSModuleDeclaration:
      return as<NodeKind::TSModuleDeclaration>(decl)->declare;
    default:
      return false;
  }
}

// Looks ahead without consuming anything, since each of these words except `enum` is also an
// ordinary identifier in JavaScript. A word written with an escape is not taken as a keyword.
// tsTryParseDeclarationStatement and tsParseExportStart commit to a declaration on a true result,
// so a wrong yes here would break plain expressions such as `type = 1`.
bool Parser::tsAtDeclarationKeyword() {
  if (type() == Tok::KwConst) {
    if (plainAheadIsNot("enum")) return false;
    Token n = lex_.peek();
    return n.type == Tok::Name && !n.escaped && n.value == "enum";
  }
  if (type() != Tok::Name || tok().escaped) return false;
  std::string_view w = tok().value;
  // Most statements that start with a name are expressions: the length rules out most names.
  bool keyword;
  switch (w.size()) {
    case 4:
      keyword = spells(w, "type") || spells(w, "enum");
      break;
    case 6:
      keyword = spells(w, "module") || spells(w, "global");
      break;
    case 7:
      keyword = spells(w, "declare");
      break;
    case 8:
      keyword = spells(w, "abstract");
      break;
    case 9:
      keyword = w == "interface" || w == "namespace";
      break;
    default:
      keyword = false;
  }
  if (!keyword) return false;
  Token n = lex_.peek();
  // Tested before the line break rule because `enum` is a reserved word and cannot be an
  // expression: `enum` with its name on the next line is still a declaration, whereas `type`
  // followed by a line break is a plain identifier.
  if (w == "enum") return n.type == Tok::Name;
  if (n.newlineBefore) return false;
  if (w == "interface" || w == "type" || w == "namespace") return n.type == Tok::Name;
  if (w == "module") return n.type == Tok::Name || n.type == Tok::String;
  if (w == "abstract") return n.type == Tok::KwClass;
  // `global` takes no name, so just an opening brace marks it: `global.x = 1` and `global(1)` stay
  // expressions.
  if (w == "global") return n.type == Tok::LBrace;
  // declare
  if (n.type == Tok::KwVar || n.type == Tok::KwConst || n.type == Tok::KwFunction || n.type == Tok::KwClass)
    return true;
  if (n.type != Tok::Name || n.escaped) return false;
  std::string_view d = n.value;
  // For these four the word after `declare` settles the matter, and any error in what follows is
  // reported by the parse itself. The words tested next could be plain identifiers on their own,
  // so one more token is needed to decide.
  if (d == "let" || d == "enum" || d == "global" || d == "async") return true;
  if (d != "abstract" && d != "interface" && d != "type" && d != "namespace" && d != "module") return false;
  // As for the keyword without `declare`: a line break after it ends the statement
  // (`declare interface` + newline + `I {}` is the expression `declare` missing a semicolon).
  return tsLookAhead([&] {
    // The first step moves from `declare` to its keyword and the second to the token after it. For
    // `declare module "m"` the token tested is the string.
    lex_.next();
    lex_.next();
    const Token& t = lex_.token();
    if (t.newlineBefore) return false;
    if (d == "abstract") return t.type == Tok::KwClass;
    if (d == "module") return t.type == Tok::Name || t.type == Tok::String;
    return t.type == Tok::Name;
  });
}

// A null result means that no token was consumed, so the caller can go on with the JavaScript
// statement rules. The branches repeat the keywords accepted by tsAtDeclarationKeyword, and what
// is left at the end is `declare`; a keyword added there needs a branch here or it would be parsed
// as `declare`.
Node* Parser::tsTryParseDeclarationStatement(uint32_t startPos, bool topLevel) {
  if (!tsAtDeclarationKeyword()) return nullptr;
  if (type() == Tok::KwConst) {
    // tsParseEnum expects to stand on `enum` and skips it itself, so `const` has to be consumed
    // first. The span still covers `const` because startPos was taken before it.
    next();
    return tsParseEnum(startPos, true, false);
  }
  std::string_view w = tok().value;
  if (w == "interface") return tsParseInterface(startPos, false);
  if (w == "type") return tsParseTypeAlias(startPos, false);
  if (w == "enum") return tsParseEnum(startPos, false, false);
  if (w == "namespace") return tsParseModule(startPos, false, "namespace");
  if (w == "module") return tsParseModule(startPos, false, "module");
  if (w == "global") return tsParseModule(startPos, false, "global");
  if (w == "abstract") return tsParseAbstractClass(startPos, NodeList{}, true, false);
  return tsParseDeclare(startPos, topLevel);
}

// Parses what follows `declare` with ambient_ set, so that nested parsing applies the ambient
// rules, then restores the old value, which may already be true inside an ambient namespace.
// Interfaces, aliases, enums and namespaces are given the declare flag as an argument; variables,
// functions and classes get it in the switch after parsing.
Node* Parser::tsParseDeclare(uint32_t startPos, bool) {
  next();  // declare
  bool oldAmbient = ambient_;
  ambient_ = true;
  Node* node = nullptr;
  if (type() == Tok::KwConst) {
    Token n = lex_.peek();
    if (n.type == Tok::Name && n.value == "enum") {
      next();
      node = tsParseEnum(startPos, true, true);
    } else {
      node = parseVarStatement(startPos, "const");
    }
  } else if (type() == Tok::KwVar) {
    node = parseVarStatement(startPos, "var");
  } else if (tsIs("let")) {
    node = parseVarStatement(startPos, "let");
  } else if (type() == Tok::KwFunction) {
    node = parseFunctionStatement(startPos, false, true);
  } else if (tsIs("async")) {
    // The error is recoverable and the word is skipped, so `declare async function f(): void;`
    // still yields a function node with its async flag.
    raiseRecoverable(start(), "The `async` modifier cannot be used in an ambient context");
    next();
    node = parseFunctionStatement(startPos, true, true);
  } else if (type() == Tok::KwClass) {
    node = parseClass(startPos, true, false, NodeList{});
    tsCheckAmbientStatement(node, false);
  } else if (tsIs("abstract")) {
    node = tsParseAbstractClass(startPos, NodeList{}, true, false);
  } else if (tsIs("interface")) {
    node = tsParseInterface(startPos, true);
  } else if (tsIs("type")) {
    node = tsParseTypeAlias(startPos, true);
  } else if (tsIs("enum")) {
    node = tsParseEnum(startPos, false, true);
  } else if (tsIs("namespace")) {
    node = tsParseModule(startPos, true, "namespace");
  } else if (tsIs("module")) {
    node = tsParseModule(startPos, true, "module");
  } else if (tsIs("global")) {
    node = tsParseModule(startPos, true, "global");
  } else {
    unexpected();
    node = dummy();
  }
  ambient_ = oldAmbient;
  switch (node->type) {
    case NodeKind::VariableDeclaration: {
      auto* var = as<NodeKind::VariableDeclaration>(node);
      var->declare = true;
      for (Node* d : var->declarations) {
        auto* decl = as<NodeKind::VariableDeclarator>(d);
        // A constant without a type may carry a value, which then stands for its type. `declare
        // const x = 1` passes, while `declare const x: number = 1` and `declare let x = 1` are
        // reported.
        if (decl->init && (var->kind != "const" || bindingAnnotation(decl->id)))
          raiseRecoverable(decl->init->span.start, "Initializers are not allowed in ambient contexts");
        if (decl->definite)
          raiseRecoverable(decl->span.start,
                           "A definite assignment assertion `!` is not permitted in this context");
      }
      break;
    }
    // A function without a body comes back as TSDeclareFunction, so this node kind means that a
    // body was present. Setting `declare` also keeps tsCheckAmbientStatement from reporting the
    // same function again when it stands in an ambient namespace.
    case NodeKind::FunctionDeclaration:
      raiseRecoverable(node->span.start, "An implementation cannot be declared in ambient contexts");
      cast<Function>(node)->declare = true;
      break;
    case NodeKind::TSDeclareFunction:
      cast<Function>(node)->declare = true;
      break;
    case NodeKind::ClassDeclaration:
      cast<Class>(node)->declare = true;
      break;
    default:
      break;
  }
  return node;
}

// Reads one entry of an `extends` or `implements` list. A dotted name nests to the left with a
// shared start: `a.b.C<T>` becomes a member C of the member b of a, and the type arguments go on
// the heritage node, not on the expression. kind chooses only the node built at the end.
Node* Parser::tsParseHeritage(NodeKind kind) {
  uint32_t startPos = start();
  Node* expr;
  if (type() != Tok::Name) {
    unexpected();
    return dummy();
  }
  expr = parseIdent(true);
  while (type() == Tok::Dot && !failed()) {
    next();
    auto* member = startNode<NodeKind::MemberExpression>(startPos);
    member->object = expr;
    member->property = tsParseIdentifierName();
    expr = finish(member);
  }
  // In `extends A<<T>(x: T) => void>` the lexer has read `<<` as a shift operator. It has to be
  // split so that the first `<` opens the type argument list and the second one starts the
  // function type inside it.
  if (type() == Tok::Shl) lex_.rescanLess();
  Node* typeArguments = type() == Tok::Lt ? tsParseTypeArguments() : nullptr;
  if (kind == NodeKind::TSClassImplements) {
    auto* node = startNode<NodeKind::TSClassImplements>(startPos);
    node->expression = expr;
    node->typeArguments = typeArguments;
    return finish(node);
  }
  auto* node = startNode<NodeKind::TSInterfaceHeritage>(startPos);
  node->expression = expr;
  node->typeArguments = typeArguments;
  return finish(node);
}

// Appends to the list instead of replacing it: the entries already in out are pushed into the new
// builder first, so a repeated `implements` clause keeps what the earlier one gave.
void Parser::tsParseImplements(NodeList& out) {
  next();  // implements
  ListBuilder list(*this);
  for (Node* n : out) list.push(n);
  do {
    list.push(tsParseHeritage(NodeKind::TSClassImplements));
  } while (eat(Tok::Comma) && !failed());
  out = list.finish();
}

Node* Parser::tsParseInterface(uint32_t startPos, bool declare) {
  auto* node = startNode<NodeKind::TSInterfaceDeclaration>(startPos);
  node->declare = declare;
  next();  // interface
  if (type() != Tok::Name) unexpected();
  node->id = parseIdent(false);
  node->typeParameters = tryParseTypeParameters();
  if (eat(Tok::KwExtends)) {
    // The second half catches `interface A extends implements {`, where `implements` would
    // otherwise be read as the name of the extended type.
    if (type() == Tok::LBrace || (tsIs("implements") && lex_.peek().type == Tok::LBrace))
      raise(start(), "The `extends` list cannot be empty");
    ListBuilder extends(*this);
    do {
      extends.push(tsParseHeritage(NodeKind::TSInterfaceHeritage));
    } while (eat(Tok::Comma) && !failed());
    node->extends = extends.finish();
  }
  auto* body = startNode<NodeKind::TSInterfaceBody>(start());
  tsParseTypeMembers(body->body);
  node->body = finish(body);
  return finish(node);
}

Node* Parser::tsParseTypeAlias(uint32_t startPos, bool declare) {
  auto* node = startNode<NodeKind::TSTypeAliasDeclaration>(startPos);
  node->declare = declare;
  next();  // type
  if (type() != Tok::Name) unexpected();
  node->id = parseIdent(false);
  if (type() == Tok::Lt) node->typeParameters = tsParseTypeParameters(false);
  expect(Tok::Assign);
  // `intrinsic` is a keyword only as the direct value of an alias. With a dot after it, as in
  // `type A = intrinsic.B`, it is the first part of a qualified name and goes through tsParseType.
  if (tsIs("intrinsic") && lex_.peek().type != Tok::Dot)
    node->typeAnnotation = tsParseKeywordType(NodeKind::TSIntrinsicKeyword);
  else
    node->typeAnnotation = tsParseType();
  semicolon();
  return finish(node);
}

// The current token must be `enum`; `const` and `declare` were consumed by the caller and arrive
// as flags, with startPos marking the start of the whole declaration.
Node* Parser::tsParseEnum(uint32_t startPos, bool isConst, bool declare) {
  auto* node = startNode<NodeKind::TSEnumDeclaration>(startPos);
  node->isConst = isConst;
  node->declare = declare;
  next();  // enum
  if (type() != Tok::Name) unexpected();
  node->id = parseIdent(false);
  auto* body = startNode<NodeKind::TSEnumBody>(start());
  expect(Tok::LBrace);
  ListBuilder members(*this);
  while (type() != Tok::RBrace && !failed()) {
    auto* member = startNode<NodeKind::TSEnumMember>(start());
    if (type() == Tok::LBracket) {
      // A computed name is reported, yet its expression is parsed and kept on the member, so the
      // rest of the enum can still be read and further errors found.
      raiseRecoverable(start(), "Computed property names are not allowed in enums");
      next();
      member->computed = true;
      member->id = parseMaybeAssign();
      expect(Tok::RBracket);
    } else if (type() == Tok::String) {
      member->id = parseLiteral();
    } else if (type() == Tok::Number || type() == Tok::BigInt) {
      raise(start(), tok().end, "An enum member cannot have a numeric name");
      break;
    } else {
      member->id = tsParseIdentifierName();
    }
    if (eat(Tok::Assign)) member->initializer = parseMaybeAssign();
    members.push(finish(member));
    // A comma sends control back to the loop test, so the trailing one in `{ A, B, }` is accepted.
    // Without a comma the loop ends and the expect after it reports anything other than the
    // closing brace, as in `{ A B }`.
    if (!eat(Tok::Comma)) break;
  }
  body->members = members.finish();
  expect(Tok::RBrace);
  node->body = finish(body);
  return finish(node);
}

// Reads a namespace, a `module` or a `global` block. For `global` the keyword is itself the name,
// so it is not skipped as the other two are; it becomes the id and the node is flagged as global.
Node* Parser::tsParseModule(uint32_t startPos, bool declare, std::string_view kind) {
  auto* node = startNode<NodeKind::TSModuleDeclaration>(startPos);
  node->declare = declare;
  node->kind = kind;
  if (kind == "global") {
    node->global = true;
    if (!declare && !ambient_)
      raiseRecoverable(startPos,
                       "Augmentations for the global scope should have `declare` modifier unless they appear "
                       "in already ambient context");
    else if (tsModuleDepth_ && !tsInExternalModule_)
      raiseRecoverable(start(),
                       "Augmentations for the global scope can only be directly nested in external modules "
                       "or ambient module declarations");
    node->id = tsParseIdentifierName();
  } else {
    next();  // namespace / module
    // Only `module` takes a string name; `namespace "m"` falls to the other branch and is reported
    // for not having an identifier.
    if (type() == Tok::String && kind == "module") {
      node->id = parseLiteral();
    } else {
      uint32_t idStart = start();
      if (type() != Tok::Name) unexpected();
      Node* id = parseIdent(false);
      while (type() == Tok::Dot && !failed()) {
        next();
        // `a.b.c` nests to the left, as (a.b).c, with each level starting at the first name.
        // tsDeclareStatement relies on this shape when it follows the left side to find the
        // outermost name.
        auto* q = startNode<NodeKind::TSQualifiedName>(idStart);
        q->left = id;
        q->right = tsParseIdentifierName();
        id = finish(q);
      }
      node->id = id;
    }
  }
  if (type() == Tok::LBrace) {
    bool oldAmbient = ambient_, oldExternal = tsInExternalModule_;
    if (declare) ambient_ = true;
    // The flag describes the block being entered, not any block around it, so a namespace nested
    // in `module "m"` turns it off again for its own statements. tsCheckNamespaceItem and the
    // `global` check above read it, and both it and ambient_ are put back once the block is read.
    tsInExternalModule_ = node->id->type == NodeKind::Literal;
    node->body = tsParseModuleBlock();
    ambient_ = oldAmbient;
    tsInExternalModule_ = oldExternal;
  } else if (node->id->type == NodeKind::Literal) {
    semicolon();
  } else {
    expect(Tok::LBrace);
  }
  return finish(node);
}

// Parses a block as a scope of its own, with the current token at the opening brace. The depth,
// namespace scope and label base changed here are put back before the closing brace is consumed,
// so a return added in between would leave them wrong for the rest of the parse.
Node* Parser::tsParseModuleBlock() {
  auto* block = startNode<NodeKind::TSModuleBlock>(start());
  next();  // {
  ++tsModuleDepth_;
  enterScope(0);
  uint32_t oldNamespaceScope = tsNamespaceScope_;
  // The scope is entered with no flags, so it is not marked as a `var` scope. Remembering its id
  // is how tsDeclareName knows that a `var` written directly in a namespace belongs to it.
  tsNamespaceScope_ = currentScope().id;
  size_t oldLabelBase = labelBase_;
  // Moving the base to the current end of the label list sets the labels outside the block apart
  // from those inside. On the way out the list is cut back to that base before the old one
  // returns.
  labelBase_ = labels_.size();
  ListBuilder body(*this);
  // Testing for the end of the file lets an unclosed block leave the loop; the expect for the
  // closing brace then reports it.
  while (type() != Tok::RBrace && type() != Tok::EndOfFile && !failed()) {
    Node* stmt = parseStatement(kNoContext, true);
    if (ambient_) tsCheckAmbientStatement(stmt, false);
    body.push(stmt);
  }
  block->body = body.finish();
  labels_.resize(labelBase_);
  labelBase_ = oldLabelBase;
  adaptDirectivePrologue(block->body);
  tsNamespaceScope_ = oldNamespaceScope;
  exitScope();
  --tsModuleDepth_;
  expect(Tok::RBrace);
  return finish(block);
}

Node* Parser::tsParseAbstractClass(uint32_t startPos, NodeList decorators, bool isStatement,
                                   bool nullableId) {
  next();  // abstract
  if (type() != Tok::KwClass) {
    unexpected();
    return dummy();
  }
  // Hands the abstract flag to parseClass through a member instead of an argument. It is set after
  // the check for `class`, right before the call, so the early return cannot leave it set for some
  // later class.
  tsAbstractClassNext_ = true;
  return parseClass(startPos, isStatement, nullableId, decorators);
}

// ---- class members -------------------------------------------------------------------------

Node* Parser::tsParseClassElement(uint32_t startPos, NodeList decorators, bool constructorAllowsSuper) {
  // Reads the modifiers in any order into a bit set, reporting misplaced ones as they come, and
  // then chooses between index signature, method and field. Most misuse is recoverable, because
  // the shape of the member is known even when a modifier does not belong on it.
  std::string_view accessibility;
  unsigned seen = 0;
  while (type() == Tok::Name && !tok().escaped && isClassModifier(tok().value)) {
    std::string_view w = tok().value;
    TsModifier mod = classModifierOf(w);
    if (mod == TsModifier::Static && (seen & bit(mod)))
      break;  // `static static` is a static member named `static`
    // `static {` opens a block only when the brace follows directly. Both tokens are consumed
    // here, so parseClassStaticBlock starts inside the braces. seen does not hold this `static`
    // yet, hence any bit in it is another modifier before the block.
    if (mod == TsModifier::Static && lex_.peek().type == Tok::LBrace) {
      next();
      next();
      if (!decorators.empty()) raise(startPos, "Decorators are not valid on a static block");
      if (seen != 0) raise(startPos, "Modifiers cannot appear on a static block");
      return parseClassStaticBlock(startPos);
    }
    // A modifier word can also be the name of the member, as in `static = 1` or `readonly() {}`.
    // If what follows cannot follow a modifier, the loop stops with the word unread and it is
    // parsed as the key.
    if (!tsNextTokenCanFollowModifier()) break;
    bool repeated = seen & bit(mod);
    if (repeated) tsModifierRepeated(start(), w);
    // A second accessibility modifier is reported as that alone.
    if (!(repeated && mod == TsModifier::Accessibility))
      tsModifierOrder(start(), w, seen, kClassModifierOrder[static_cast<unsigned>(mod)]);
    // The bit is added after the checks above, which must see only the modifiers that came
    // earlier. Adding it sooner would make each modifier look repeated.
    seen |= bit(mod);
    if (mod == TsModifier::Accessibility) accessibility = w;
    next();
  }
  const bool isStatic = seen & bit(TsModifier::Static), isAbstract = seen & bit(TsModifier::Abstract),
             isReadonly = seen & bit(TsModifier::Readonly), isOverride = seen & bit(TsModifier::Override),
             isDeclare = seen & bit(TsModifier::Declare), isAccessor = seen & bit(TsModifier::Accessor),
             isAsync = seen & bit(TsModifier::Async);
  std::string_view kind = "method";
  if (tsIs("get") || tsIs("set")) {
    Token n = lex_.peek();
    // `get` and `set` start an accessor only when a token that can begin a key follows. In `get()
    // {}`, `get = 1` and `get;` the word is the name of the member, so kind stays "method" and the
    // word is left for parseClassElementName.
    if (n.type == Tok::LBracket || n.type == Tok::Name || isKeyword(n.type) || n.type == Tok::String ||
        n.type == Tok::Number || n.type == Tok::BigInt || n.type == Tok::PrivateName) {
      kind = tok().value == "get" ? "get" : "set";
      next();
    }
  }
  bool isGenerator = false;
  if (type() == Tok::Star) {
    if (kind != "method") unexpected();
    next();
    isGenerator = true;
  }
  // Tells `[key: string]: T` from a computed key such as `[expr]: T`, and has to run before the
  // key is parsed because both start with a bracket. `readonly` and `static` are legal here and
  // are passed on; the other modifiers are reported.
  if (kind == "method" && !isGenerator && tsIsIndexSignature()) {
    if (!decorators.empty()) raiseRecoverable(startPos, "Decorators are not valid here");
    if (isAbstract || isOverride || isDeclare || isAccessor || isAsync)
      raiseRecoverable(startPos, "This modifier cannot appear on an index signature");
    if (!accessibility.empty())
      raiseRecoverable(startPos,
                       concat({"`", accessibility, "` modifier cannot appear on an index signature"}));
    return tsParseIndexSignature(startPos, isReadonly, isStatic, accessibility);
  }
  bool computed = false;
  Node* key = parseClassElementName(computed);
  if (key->type == NodeKind::PrivateIdentifier && !accessibility.empty())
    raiseRecoverable(startPos, "An accessibility modifier cannot be used with a private identifier");
  bool optional = eat(Tok::Question);
  bool definite = false;
  // A `!` on the next line is not taken as belonging to this member. `?` and `!` exclude each
  // other: after `x?` the `!` stays unread.
  if (!optional && type() == Tok::Bang && !tok().newlineBefore) {
    next();
    definite = true;
  }
  // `get`, `set`, `*` and `async` force the method path even without a parameter list, so leaving
  // the list out is a matter for parseClassMethod. `accessor` forces the field path, even when a
  // parenthesis follows.
  if (!isAccessor &&
      (type() == Tok::LParen || type() == Tok::Lt || kind != "method" || isGenerator || isAsync)) {
    Method* method = isAbstract
                         ? static_cast<Method*>(startNode<NodeKind::TSAbstractMethodDefinition>(startPos))
                         : static_cast<Method*>(startNode<NodeKind::MethodDefinition>(startPos));
    method->decorators = decorators;
    method->key = key;
    method->computed = computed;
    method->isStatic = isStatic;
    method->override = isOverride;
    method->optional = optional;
    method->accessibility = accessibility;
    // `static constructor() {}` is an ordinary static method, and keyIs is given the computed flag
    // so that it can tell a computed key from a plain one. The constructor-only checks below and
    // the right to call super all hang on this flag.
    bool isConstructor = !isStatic && keyIs(key, computed, "constructor");
    if (isConstructor && kind != "method")
      raise(key->span.start, "A constructor may not be a getter or setter");
    if (isConstructor && type() == Tok::Lt)
      raiseRecoverable(start(), "Type parameters cannot appear on a constructor declaration");
    if (isConstructor && isAbstract)
      raiseRecoverable(startPos,
                       "`abstract` modifier can only appear on a class, method, or property declaration");
    if (definite)
      raiseRecoverable(key->span.end, "A definite assignment assertion `!` is not permitted on a method");
    if (isReadonly)
      raiseRecoverable(startPos,
                       "`readonly` modifier can only appear on a property declaration or index signature");
    if (isDeclare) raiseRecoverable(startPos, "`declare` modifier cannot appear on a method");
    method->kind = isConstructor ? "constructor" : kind;
    bool oldOptional = methodBodyOptional_;
    // Lets parseClassMethod accept a method without a body, which overloads and abstract methods
    // need. The old value is restored rather than cleared, since this element may itself be parsed
    // while an outer one has the flag set.
    methodBodyOptional_ = true;
    ctorParams_ = isConstructor;
    parseClassMethod(method, isGenerator, isAsync, isConstructor && constructorAllowsSuper);
    ctorParams_ = false;
    methodBodyOptional_ = oldOptional;
    // This value kind means that the body was left out, as in `foo(): void;`. Parameter properties
    // and generators need an implementation, so they are reported here, after the parse has shown
    // that there is none.
    if (method->value->type == NodeKind::TSEmptyBodyFunctionExpression) {
      for (Node* p : cast<Function>(method->value)->params) {
        if (p->type == NodeKind::TSParameterProperty)
          raiseRecoverable(p->span.start,
                           "A parameter property is only allowed in a constructor implementation");
      }
      if (isGenerator) raiseRecoverable(startPos, "An overload signature cannot be declared as a generator");
      semicolon();
      // The semicolon belongs to the member when there is no body, but both nodes were finished
      // before it was read. Their ends are therefore moved to the end of the last consumed token.
      method->value->span.end = lastTokEnd_;
      method->span.end = lastTokEnd_;
    } else if (isAbstract) {
      raiseRecoverable(key->span.start, "A method marked `abstract` cannot have an implementation");
    }
    return method;
  }
  // Two flags choose among four node kinds. They share the FieldDef base, so everything after this
  // choice is written once.
  FieldDef* field;
  if (isAccessor) {
    field = isAbstract ? static_cast<FieldDef*>(startNode<NodeKind::TSAbstractAccessorProperty>(startPos))
                       : static_cast<FieldDef*>(startNode<NodeKind::AccessorProperty>(startPos));
  } else {
    field = isAbstract ? static_cast<FieldDef*>(startNode<NodeKind::TSAbstractPropertyDefinition>(startPos))
                       : static_cast<FieldDef*>(startNode<NodeKind::PropertyDefinition>(startPos));
  }
  field->decorators = decorators;
  field->key = key;
  field->computed = computed;
  field->isStatic = isStatic;
  field->declare = isDeclare;
  field->override = isOverride;
  field->optional = optional;
  field->definite = definite;
  field->readonly = isReadonly;
  field->accessibility = accessibility;
  if (definite && isAbstract)
    raiseRecoverable(key->span.end,
                     "A definite assignment assertion `!` is not permitted on an abstract property");
  Node* result = parseClassField(field);
  // `declare readonly x = "literal"` is an ambient constant; other declared fields take no value.
  if (isDeclare && field->value && !(isReadonly && !field->typeAnnotation))
    raiseRecoverable(field->value->span.start, "Initializers are not allowed in ambient contexts");
  // `x!: number` is the one accepted form. `x! = 1` is reported for its value and `x!;` for the
  // missing type; the chain gives at most one of the two. tsCheckVariableDeclaration applies the
  // same pair of rules to variables.
  if (definite && field->value)
    raiseRecoverable(key->span.end,
                     "Declarations with initializers cannot also have definite assignment assertions");
  else if (definite && !field->typeAnnotation)
    raiseRecoverable(key->span.end,
                     "Declarations with definite assignment assertions must also have type annotations");
  if (isAbstract && field->value)
    raiseRecoverable(field->value->span.start, "A property marked `abstract` cannot have an initializer");
  return result;
}

// ---- imports and exports -------------------------------------------------------------------

void Parser::tsParseModuleSpecifier(Node* specNode, bool isImport) {
  // Fills a specifier that the caller has started and, in the code here, leaves unfinished. Since
  // both `type` and `as` can be names, `type as` is the type-only name `as`, `type as x` renames
  // the value `type` to x, `type as as` renames the value `type` to `as`, and `type as as x`
  // renames the type `as` to x.
  Node* name = parseModuleExportName();
  Node* propertyName = nullptr;
  bool isType = false, canParseAs = true;
  auto* nameId = as<NodeKind::Identifier>(name);
  // An escaped spelling of `type` gives the same name but takes more than four characters of
  // source, so the length test rules it out as the modifier.
  if (nameId && nameId->name == "type" && name->span.end - name->span.start == 4) {
    if (tsIs("as")) {
      Node* firstAs = tsParseIdentifierName();
      if (tsIs("as")) {
        Node* secondAs = tsParseIdentifierName();
        if (tsIsIdentifierName() || type() == Tok::String) {
          isType = true;
          propertyName = firstAs;
          name = parseModuleExportName();
        } else {
          propertyName = name;
          name = secondAs;
        }
        // The rename was already read in this branch. Clearing the flag stops a further `as` from
        // being taken as a second rename and overwriting propertyName.
        canParseAs = false;
      } else if (tsIsIdentifierName() || type() == Tok::String) {
        propertyName = name;
        canParseAs = false;
        name = parseModuleExportName();
      } else {
        isType = true;
        name = firstAs;
      }
    } else if (tsIsIdentifierName() || type() == Tok::String) {
      isType = true;
      name = parseModuleExportName();
    }
  }
  // Reached by plain names and by the inline modifier alike: for `type a as b`, isType is already
  // set and name is a, which becomes the outer name while b becomes the local one.
  if (canParseAs && eatContextual("as")) {
    propertyName = name;
    name = parseModuleExportName();
  }
  std::string_view kind = isType ? "type" : "value";
  if (isImport) {
    auto* spec = as<NodeKind::ImportSpecifier>(specNode);
    spec->importKind = kind;
    spec->imported = propertyName ? propertyName : name;
    // Covers both `{ "a-b" }` and `{ a as "b" }`: a string may name what is imported but never the
    // variable it is bound to.
    if (name->type != NodeKind::Identifier) {
      raise(name->span.start, "A string literal cannot be used as a local binding");
      spec->local = name;
      return;
    }
    if (propertyName) {
      spec->local = name;
      checkUnreserved(name);
    } else {
      checkUnreserved(name);
      // Without a rename the imported and the local name are the same word. The copy gives each
      // field a node of its own, so a change to one does not show in the other.
      spec->local = copyIdentifier(name);
    }
    return;
  }
  auto* spec = as<NodeKind::ExportSpecifier>(specNode);
  spec->exportKind = kind;
  if (propertyName) {
    // The direction is opposite to an import: in `export { a as b }` the first name is the local
    // one and the second is what other modules see. With no rename, `exported` is not set here.
    spec->local = propertyName;
    spec->exported = name;
  } else {
    spec->local = name;
  }
}

// Called with the current token where `=` should be, after `import`, an optional `type` and the
// name. `require("m")` refers to a module; anything else is read as a dotted name such as `A.B`,
// for which `import type` is not allowed.
Node* Parser::tsParseImportEquals(uint32_t startPos, Node* id, std::string_view importKind, bool) {
  auto* node = startNode<NodeKind::TSImportEqualsDeclaration>(startPos);
  node->id = id;
  node->importKind = importKind;
  expect(Tok::Assign);
  if (tsIs("require") && lex_.peek().type == Tok::LParen) {
    auto* ref = startNode<NodeKind::TSExternalModuleReference>(start());
    next();
    next();
    if (type() != Tok::String) {
      unexpected();
      return dummy();
    }
    ref->expression = parseLiteral();
    expect(Tok::RParen);
    node->moduleReference = finish(ref);
  } else {
    if (importKind == "type") raiseRecoverable(startPos, "An import alias cannot use `import type`");
    node->moduleReference = tsParseEntityName(false);
  }
  semicolon();
  return finish(node);
}

// Three words can open an import besides its bindings: `defer`, which needs a star right after it,
// and `type`, which may also be the default binding. In `import type, { a } from "m"` neither a
// name, brace nor star follows, so `type` stays a binding.
Node* Parser::tsParseImportStart(uint32_t startPos) {
  auto* node = startNode<NodeKind::ImportDeclaration>(startPos);
  node->importKind = "value";
  next();  // import
  if (type() == Tok::String) {
    node->source = parseLiteral();
    parseWithClause(node->attributes);
    semicolon();
    return finish(node);
  }
  if (tsIs("defer") && lex_.peek().type == Tok::Star) {
    node->phase = "defer";
    next();
  } else if (tsIs("type")) {
    Token n = lex_.peek();
    bool typeOnly = false;
    if (n.type == Tok::LBrace || n.type == Tok::Star) {
      typeOnly = true;
    } else if (n.type == Tok::Name) {
      if (n.value != "from" || n.escaped) {
        typeOnly = true;
      } else {
        // `import type from "m"` imports a binding named `type`; `import type from from "m"`
        // and `import type from = require("m")` are type-only.
        typeOnly = tsLookAhead([&] {
          // The two steps go past `type` and `from`, so the token tested is the one after `from`:
          // a string in the first example, `from` or `=` in the others.
          lex_.next();
          lex_.next();
          const Token& t = lex_.token();
          return (t.type == Tok::Name && t.value == "from") || t.type == Tok::Assign;
        });
      }
    }
    if (typeOnly) {
      node->importKind = "type";
      next();
    }
  }
  ListBuilder specifiers(*this);
  if (type() == Tok::Name) {
    uint32_t idStart = start();
    Node* local = parseIdent();
    // After a lone name, only a comma or `from` continues an ordinary import. Anything else goes
    // to tsParseImportEquals, which reports a missing `=`; the import node started above is
    // dropped and only its kind is carried over.
    if (type() != Tok::Comma && !tsIs("from"))
      return tsParseImportEquals(startPos, local, node->importKind, false);
    auto* spec = startNode<NodeKind::ImportDefaultSpecifier>(idStart);
    spec->local = local;
    checkLValSimple(spec->local, Bind::Outside);  // imports may name types: no clash with values
    specifiers.push(finish(spec));
    if (!eat(Tok::Comma)) return finishImport(node, specifiers);
    if (node->importKind == "type")
      raiseRecoverable(startPos,
                       "A type-only import can specify a default import or named bindings, but not both");
  }
  parseImportBindings(node, specifiers);
  return finishImport(node, specifiers);
}

// Called with `export` already consumed. Returning null means that no token was read and the form
// is not special to TypeScript, so the caller can continue with the JavaScript export rules.
Node* Parser::tsParseExportStart(uint32_t startPos) {
  if (type() == Tok::Assign) {
    auto* node = startNode<NodeKind::TSExportAssignment>(startPos);
    next();
    node->expression = parseMaybeAssign();
    semicolon();
    return finish(node);
  }
  if (tsIs("as")) {
    Token n = lex_.peek();
    if (n.type == Tok::Name && n.value == "namespace") {
      auto* node = startNode<NodeKind::TSNamespaceExportDeclaration>(startPos);
      next();
      next();
      node->id = parseIdent(false);
      semicolon();
      return finish(node);
    }
  }
  if (type() == Tok::KwImport) {
    Token n = lex_.peek();
    if (n.type == Tok::Name) {
      auto* node = startNode<NodeKind::ExportNamedDeclaration>(startPos);
      node->exportKind = "value";
      uint32_t importStart = start();
      next();
      std::string_view importKind = "value";
      // `export import type = A.B` declares an alias named `type`, as `=` follows the word. A name
      // after it, as in `export import type X = require("m")`, makes it the modifier.
      if (tsIs("type") && lex_.peek().type == Tok::Name) {
        importKind = "type";
        next();
      }
      Node* id = parseIdent();
      node->declaration = tsParseImportEquals(importStart, id, importKind, true);
      return finish(node);
    }
  }
  if (tsIs("type")) {
    // Only the brace and star forms are handled here. `export type X = ...` falls through to
    // tsAtDeclarationKeyword and is parsed as an alias declaration.
    Token n = lex_.peek();
    if (n.type == Tok::LBrace) {
      auto* node = startNode<NodeKind::ExportNamedDeclaration>(startPos);
      node->exportKind = "type";
      next();
      return parseExportList(node);
    }
    if (n.type == Tok::Star) {
      auto* node = startNode<NodeKind::ExportAllDeclaration>(startPos);
      node->exportKind = "type";
      next();
      next();
      if (eatContextual("as")) node->exported = parseModuleExportName();
      if (!parseFromClause(node->source, node->attributes)) return dummy();
      return finish(node);
    }
  }
  if (tsAtDeclarationKeyword()) {
    auto* node = startNode<NodeKind::ExportNamedDeclaration>(startPos);
    // `export const enum E {}` comes this way, but `export const x = 1` does not, because
    // tsAtDeclarationKeyword accepts `const` only before `enum`.
    node->declaration = parseStatement(kNoContext);
    node->exportKind = tsIsTypeDeclaration(node->declaration) ? Keyword("type") : Keyword("value");
    return finish(node);
  }
  return nullptr;
}

// Handles the two default exports that begin with a contextual word. A line break after the word
// makes it an identifier expression instead, and null then leaves it unread. The last argument for
// an abstract class permits it to have no name, as in `export default abstract class {}`.
Node* Parser::tsParseExportDefault() {
  if (tsIs("interface")) {
    Token n = lex_.peek();
    if (n.type == Tok::Name && !n.newlineBefore) return tsParseInterface(start(), false);
  }
  if (tsIs("abstract")) {
    Token n = lex_.peek();
    if (n.type == Tok::KwClass && !n.newlineBefore)
      return tsParseAbstractClass(start(), NodeList{}, true, true);
  }
  return nullptr;
}

// ---- checks ----------------------------------------------------------------------------------

void Parser::tsCheckVariableDeclaration(const VariableDeclaration* var, bool inForHead) {
  // Works on the finished declaration, since `in` or `of` comes after the declarator and only then
  // shows that this is a loop head. There, a type or a `!` is always wrong; elsewhere `!` needs a
  // type, no initializer, and a kind of variable that can be assigned later.
  for (Node* d : var->declarations) {
    auto* decl = as<NodeKind::VariableDeclarator>(d);
    if (inForHead) {
      if (Node* annotation = bindingAnnotation(decl->id))
        raiseRecoverable(annotation->span.start,
                         "The variable of a for-in or for-of loop cannot have a type annotation");
      if (decl->definite)
        raiseRecoverable(decl->span.start,
                         "A definite assignment assertion `!` is not permitted in this context");
      continue;
    }
    if (!decl->definite) continue;
    if (var->kind == "const" || var->kind == "using" || var->kind == "await using")
      raiseRecoverable(decl->span.start,
                       "A definite assignment assertion `!` is not permitted in this context");
    else if (decl->init)
      raiseRecoverable(decl->span.start,
                       "Declarations with initializers cannot also have definite assignment assertions");
    else if (!bindingAnnotation(decl->id))
      raiseRecoverable(decl->span.start,
                       "Declarations with definite assignment assertions must also have type annotations");
  }
}

// An import or export at the top level, or a use of `import.meta`, makes the file a module.
// `import a = require("m")` counts, but `import a = A.B` is only an alias within the program and
// does not; neither does `export as namespace N`.
bool Parser::tsIsExternalModule(const Program* program) const {
  if (tsSawImportMeta_) return true;
  for (const Node* stmt : program->body) {
    switch (stmt->type) {
      case NodeKind::ImportDeclaration:
      case NodeKind::ExportNamedDeclaration:
      case NodeKind::ExportDefaultDeclaration:
      case NodeKind::ExportAllDeclaration:
      case NodeKind::TSExportAssignment:
        return true;
      case NodeKind::TSImportEqualsDeclaration:
        if (as<NodeKind::TSImportEqualsDeclaration>(stmt)->moduleReference &&
            as<NodeKind::TSImportEqualsDeclaration>(stmt)->moduleReference->type ==
                NodeKind::TSExternalModuleReference)
          return true;
        break;
      default:
        break;
    }
  }
  return false;
}

void Parser::tsCheckNamespaceItem(const Node* item) {
  // A block with a string name describes a real module, so its imports and exports are legal. The
  // checks below are for items in other namespaces.
  if (tsInExternalModule_ || failed()) return;
  const char* what = nullptr;
  switch (item->type) {
    case NodeKind::ImportDeclaration:
      what = "An import declaration";
      break;
    case NodeKind::ExportDefaultDeclaration:
      what = "A default export";
      break;
    case NodeKind::ExportAllDeclaration:
      what = "An export declaration with `from`";
      break;
    case NodeKind::TSExportAssignment:
      what = "An export assignment";
      break;
    case NodeKind::TSNamespaceExportDeclaration:
      what = "`export as namespace`";
      break;
    case NodeKind::ExportNamedDeclaration:
      if (as<NodeKind::ExportNamedDeclaration>(item)->source)
        what = "An export declaration with `from`";
      else if (!as<NodeKind::ExportNamedDeclaration>(item)->declaration && !ambient_)
        what = "An export list";
      break;
    default:
      break;
  }
  if (what) raiseRecoverable(item->span.start, concat({what, " is not allowed in a namespace"}));
}

// Stops at the first abstract member, so a class that merely lacks `abstract` gets one error and
// not one per member.
void Parser::tsCheckClassMembers(const Class* cls) {
  if (cls->abstract || failed()) return;
  for (const Node* member : as<NodeKind::ClassBody>(cls->body)->body) {
    if (member->type == NodeKind::TSAbstractMethodDefinition ||
        member->type == NodeKind::TSAbstractPropertyDefinition ||
        member->type == NodeKind::TSAbstractAccessorProperty) {
      raiseRecoverable(member->span.start, "Abstract members can only appear within an abstract class");
      return;
    }
  }
}

// ---- declaration files ---------------------------------------------------------------------

bool Parser::tsStatementStartsDeclaration() {
  return tsAtDeclarationKeyword();
}

// Reports code that would run inside an ambient context. The export wrapper is removed first, so
// `export function f() {}` is judged like the function itself; an export list has nothing to
// judge, and neither has a default export of a plain expression.
void Parser::tsCheckAmbientStatement(Node* stmt, bool topLevel) {
  if (failed() || !stmt) return;
  Node* decl = stmt;
  if (auto* named = as<NodeKind::ExportNamedDeclaration>(stmt)) {
    if (!named->declaration) return;
    decl = named->declaration;
  } else if (auto* def = as<NodeKind::ExportDefaultDeclaration>(stmt)) {
    decl = def->declaration;
    if (isExpression(decl) && decl->type != NodeKind::ClassExpression &&
        decl->type != NodeKind::FunctionExpression)
      return;
  }
  // TypeScript also wants `declare` or `export` on top-level declarations of a declaration
  // file; other tools read such files without it, so only statements and implementations are
  // refused here.
  (void)topLevel;
  switch (decl->type) {
    case NodeKind::ImportDeclaration:
    case NodeKind::TSImportEqualsDeclaration:
    case NodeKind::ExportAllDeclaration:
    case NodeKind::TSExportAssignment:
    case NodeKind::TSNamespaceExportDeclaration:
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::EmptyStatement:
    case NodeKind::TSEnumDeclaration:
    case NodeKind::TSModuleDeclaration:
    case NodeKind::TSDeclareFunction:
      return;
    case NodeKind::FunctionDeclaration:
    case NodeKind::FunctionExpression:
      // One with `declare` was already reported by tsParseDeclare, so it is passed over to avoid a
      // second error.
      if (!cast<Function>(decl)->declare)
        raiseRecoverable(decl->span.start, "An implementation cannot be declared in ambient contexts");
      return;
    case NodeKind::VariableDeclaration: {
      auto* var = as<NodeKind::VariableDeclaration>(decl);
      if (var->declare) return;  // checked where `declare` was read
      for (Node* d : var->declarations) {
        auto* vd = as<NodeKind::VariableDeclarator>(d);
        if (vd->init && var->kind != "const")
          raiseRecoverable(vd->init->span.start, "Initializers are not allowed in ambient contexts");
      }
      return;
    }
    case NodeKind::ClassDeclaration:
    case NodeKind::ClassExpression: {
      auto* cls = cast<Class>(decl);
      for (Node* member : as<NodeKind::ClassBody>(cls->body)->body) {
        // A method without a body has a TSEmptyBodyFunctionExpression as its value, so a
        // FunctionExpression here means that a body was written. Accessors and constructors are
        // MethodDefinition nodes as well and follow the same rule.
        if (member->type == NodeKind::MethodDefinition &&
            cast<Method>(member)->value->type == NodeKind::FunctionExpression)
          raiseRecoverable(member->span.start, "An implementation cannot be declared in ambient contexts");
        else if ((member->type == NodeKind::PropertyDefinition ||
                  member->type == NodeKind::AccessorProperty) &&
                 cast<FieldDef>(member)->value)
          raiseRecoverable(cast<FieldDef>(member)->value->span.start,
                           "Initializers are not allowed in ambient contexts");
        else if (member->type == NodeKind::StaticBlock)
          raiseRecoverable(member->span.start, "Static blocks are not allowed in ambient contexts");
      }
      return;
    }
    default:
      raiseRecoverable(decl->span.start, "Statements are not allowed in ambient contexts");
      return;
  }
}

// ---- declaration merging ---------------------------------------------------------------------
//
// The compiler merges some declarations of one name in one scope (interfaces with interfaces and
// classes, namespaces with functions, classes and enums, enums with enums of the same constness)
// and reports the rest. Only what the JavaScript rules do not see is new here: type-only
// declarations, enums, namespaces with values, and the ambient declarations those rules skip.

namespace {

// tsDeclareName shifts a kind into the upper part of a 16-bit entry and casts the result. The
// assertion guards that only while kTsImport is the highest kind; a higher one must be tested here
// instead, or the cast would cut its bit off.
static_assert((Parser::kTsImport << NameTable::kTsShift) <= 0xFFFF,
              "declaration kinds fit beside the JavaScript flags");

// The kinds each kind cannot share a name with (the relation is symmetric).
uint16_t clashesOf(Parser::TsDeclKind kind) {
  using P = Parser;
  // A kind missing from its own row can repeat: interfaces, enums, functions and `var` do, while
  // two aliases of one name clash. Because only the row of the later declaration is consulted, a
  // pair must be added to both rows, or the clash would depend on the order in the source.
  constexpr uint16_t values = P::kTsVar | P::kTsLet | P::kTsFunction | P::kTsClass;
  constexpr uint16_t enums = P::kTsEnum | P::kTsConstEnum;
  switch (kind) {
    case P::kTsVar:
      return P::kTsLet | P::kTsFunction | P::kTsClass | enums | P::kTsValueNamespace;
    case P::kTsLet:
      return values | enums | P::kTsValueNamespace;
    case P::kTsFunction:
      return P::kTsVar | P::kTsLet | enums;
    case P::kTsClass:
      return P::kTsVar | P::kTsLet | P::kTsClass | enums | P::kTsTypeAlias;
    case P::kTsInterface:
      return P::kTsTypeAlias | enums;
    case P::kTsTypeAlias:
      return P::kTsClass | P::kTsInterface | P::kTsTypeAlias | enums;
    case P::kTsEnum:
      return values | P::kTsInterface | P::kTsTypeAlias | P::kTsConstEnum;
    case P::kTsConstEnum:
      return values | P::kTsInterface | P::kTsTypeAlias | P::kTsEnum | P::kTsValueNamespace;
    case P::kTsValueNamespace:
      return P::kTsVar | P::kTsLet | P::kTsConstEnum;
    case P::kTsImport:
      return P::kTsImport;
  }
  return 0;
}

}  // namespace

bool Parser::tsIsInstantiatedNamespace(const Node* module) const {
  auto* block = as<NodeKind::TSModuleBlock>(as<NodeKind::TSModuleDeclaration>(module)->body);
  if (!block) return false;
  // Only declarations surely holding values count: a namespace taken for type-only merges with
  // more, so a doubt never rejects valid code.
  for (const Node* stmt : block->body) {
    // An export list has no declaration, so stmt becomes null and is skipped: exporting a name
    // does not by itself show that a value exists.
    if (auto* e = as<NodeKind::ExportNamedDeclaration>(stmt)) stmt = e->declaration;
    if (!stmt) continue;
    switch (stmt->type) {
      case NodeKind::VariableDeclaration:
      case NodeKind::FunctionDeclaration:
      case NodeKind::TSDeclareFunction:
      case NodeKind::ClassDeclaration:
        return true;
      case NodeKind::TSEnumDeclaration:
        if (!as<NodeKind::TSEnumDeclaration>(stmt)->isConst) return true;
        break;
      case NodeKind::TSModuleDeclaration:
        // Relies on the nested namespace having gone through tsDeclareStatement before its parent,
        // which is where the set is filled. It saves walking the nested blocks again for each
        // level around them.
        if (tsValueNamespaces_.count(stmt)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// Records one name in the current scope and reports a clash with what is already there. An id that
// is not an Identifier, such as the string in `module "m"`, declares no name and is ignored.
void Parser::tsDeclareName(const Node* id, TsDeclKind kind) {
  auto* ident = as<NodeKind::Identifier>(id);
  if (!ident) return;
  const Scope& scope = scopes_.back();
  // `var` (and a sloppy-mode function in a block) belongs to the enclosing function, which the
  // JavaScript rules already check; record it only where it is declared at that level.
  bool hoisted = kind == kTsVar || (kind == kTsFunction && !strict_);
  // A `var` inside a plain block is skipped, since its scope neither has the Var flag nor is the
  // current namespace's. The second test is needed because namespace scopes are entered without
  // flags.
  if (hoisted && !(scope.flags & ScopeFlag::Var) && scope.id != tsNamespaceScope_) return;
  // Kept beside the JavaScript flags of the name, which its JavaScript declaration just added.
  uint16_t before = names_.add(scope.id, ident->name, static_cast<uint16_t>(kind << NameTable::kTsShift));
  // The entry as it was before this call is used, so a declaration cannot clash with itself. For
  // `type A = 1; class A {}` the alias bit is found there and is also in the class row, giving the
  // general duplicate error. The kind is recorded before that is decided, so a clash that goes
  // unreported still counts for later declarations.
  uint16_t clash = (before >> NameTable::kTsShift) & clashesOf(kind);
  if (!clash) return;
  uint32_t pos = ident->span.start;
  // The JavaScript rules may have reported this name here already.
  if (!diags_.list.empty() && diags_.list.back().span.start == pos) return;
  if (tsErrorSuppressedAt(pos)) return;
  // Looks at both sides, so an enum gives this message whether it came first or second, and takes
  // precedence over the other two.
  if ((kind | clash) & (kTsEnum | kTsConstEnum))
    raiseRecoverable(pos, "Enum declarations can only merge with namespace or other enum declarations");
  else if (clash & kTsLet)  // the compiler names the earlier declaration's kind
    raiseRecoverable(pos, concat({"Cannot redeclare block-scoped variable `", ident->name, "`"}));
  else
    raiseRecoverable(pos, concat({"Duplicate identifier `", ident->name, "`"}));
}

void Parser::tsDeclareStatement(const Node* stmt) {
  if (auto* e = as<NodeKind::ExportNamedDeclaration>(stmt))
    stmt = e->declaration;
  else if (auto* d = as<NodeKind::ExportDefaultDeclaration>(stmt))
    stmt = d->declaration;
  // Some exported declarations went through parseStatement themselves, just before their export.
  if (!stmt || stmt == tsLastDeclared_) return;
  // Without this memory `export type A = 1` could be declared twice, once by parseStatement and
  // once through its export, and the alias would clash with itself. One remembered node is enough
  // because the two calls come one after the other.
  tsLastDeclared_ = stmt;
  switch (stmt->type) {
    case NodeKind::VariableDeclaration: {
      auto* var = as<NodeKind::VariableDeclaration>(stmt);
      // `let`, `const` and the `using` forms share one kind, because none of them may be
      // redeclared.
      TsDeclKind kind = var->kind == "var" ? kTsVar : kTsLet;
      auto declare = [&](const Node* id) { tsDeclareName(id, kind); };
      for (const Node* d : var->declarations) {
        const Node* id = as<NodeKind::VariableDeclarator>(d)->id;
        // Most declarators bind one plain name: no pattern to walk.
        if (id && id->type == NodeKind::Identifier)
          declare(id);
        else
          forEachBoundName(id, declare);
      }
      break;
    }
    case NodeKind::FunctionDeclaration:
    case NodeKind::TSDeclareFunction:
      tsDeclareName(cast<Function>(stmt)->id, kTsFunction);
      break;
    case NodeKind::ClassDeclaration:
      tsDeclareName(cast<Class>(stmt)->id, kTsClass);
      break;
    case NodeKind::TSInterfaceDeclaration:
      tsDeclareName(as<NodeKind::TSInterfaceDeclaration>(stmt)->id, kTsInterface);
      break;
    case NodeKind::TSTypeAliasDeclaration:
      tsDeclareName(as<NodeKind::TSTypeAliasDeclaration>(stmt)->id, kTsTypeAlias);
      break;
    case NodeKind::TSEnumDeclaration: {
      auto* e = as<NodeKind::TSEnumDeclaration>(stmt);
      tsDeclareName(e->id, e->isConst ? kTsConstEnum : kTsEnum);
      break;
    }
    case NodeKind::TSModuleDeclaration: {
      auto* m = as<NodeKind::TSModuleDeclaration>(stmt);
      // A namespace with only types is not recorded at all, so it can share its name with a
      // variable or an alias. `global` adds to the outer scope and declares no name of its own.
      if (m->global || !tsIsInstantiatedNamespace(m)) break;
      tsValueNamespaces_.insert(m);
      // `namespace a.b.c { }` declares only `a` in this scope, so the qualified name is followed
      // down its left side to the first identifier.
      const Node* id = m->id;
      while (auto* q = as<NodeKind::TSQualifiedName>(id)) id = q->left;
      tsDeclareName(id, kTsValueNamespace);
      break;
    }
    case NodeKind::ImportDeclaration:
      for (const Node* spec : as<NodeKind::ImportDeclaration>(stmt)->specifiers) {
        if (const Node* local = importLocal(spec)) tsDeclareName(local, kTsImport);
      }
      break;
    case NodeKind::TSImportEqualsDeclaration:
      tsDeclareName(as<NodeKind::TSImportEqualsDeclaration>(stmt)->id, kTsImport);
      break;
    default:
      break;
  }
}

// Tells whether a suppression comment covers the line that holds pos. It reads the source text
// upwards line by line, since comments are not tokens the parser could look back at.
bool Parser::tsErrorSuppressedAt(uint32_t pos) const {
  auto lineStart = [&](size_t p) {
    while (p > 0 && src_[p - 1] != '\n' && src_[p - 1] != '\r') --p;
    return p;
  };
  // The directive stands on an earlier line with only blank or comment lines in between.
  size_t end = lineStart(pos);
  while (end > 0) {
    // end is the start of the line below, so end - 1 is the line break before it, and a CR LF pair
    // is stepped over whole. With `// @ts-ignore` of 13 characters, CR at 13 and LF at 14, an end
    // of 15 gives lineEnd 14, then 13, and the line is characters 0 to 12.
    size_t lineEnd = end - 1;
    if (lineEnd > 0 && src_[lineEnd] == '\n' && src_[lineEnd - 1] == '\r') --lineEnd;
    size_t begin = lineStart(lineEnd);
    std::string_view line = src_.substr(begin, lineEnd - begin);
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      line.remove_prefix(first);
      if (line.substr(0, 2) != "//" && line.substr(0, 2) != "/*") return false;
      if (line.find("@ts-expect-error") != std::string_view::npos ||
          line.find("@ts-ignore") != std::string_view::npos)
        return true;
      if (line.substr(0, 2) == "/*") return false;
    }
    end = begin;
  }
  return false;
}

// For functions that have a body: `function f({ a }?: T) {}` is reported, while the same parameter
// is legal in an overload or a declared function. A plain `x?` is not looked at, as it is legal in
// both.
void Parser::tsCheckImplementationParams(const NodeList& params) {
  for (const Node* param : params) {
    // In `constructor(private x)` the real parameter is wrapped, so it is unwrapped first and
    // judged like any other.
    if (auto* pp = as<NodeKind::TSParameterProperty>(param)) param = pp->parameter;
    bool optional = false;
    if (auto* op = as<NodeKind::ObjectPattern>(param))
      optional = op->optional;
    else if (auto* ap = as<NodeKind::ArrayPattern>(param))
      optional = ap->optional;
    if (optional)
      raiseRecoverable(param->span.start,
                       "A binding pattern parameter cannot be optional in an implementation signature");
  }
}

}  // namespace jsx::syntax
