// TypeScript types and declarations, printed back so untransformed TypeScript modules round-trip.
#include "syntax/printer/printer_internal.h"

namespace jsx::syntax::detail {

namespace {

// Binding strength of types, weakest first.
enum TypeLevel : int {
  // Only the order of these values counts: printType compares a node's level with the level its
  // position asks for, and a weaker node gets parentheses.
  kTypeLowest = 0,  // conditional, function and constructor types
  kTypeUnion = 1,
  kTypeIntersection = 2,
  kTypeOperator = 3,  // keyof, readonly, unique, infer
  kTypePostfix = 4,   // T[], T[K]
  kTypePrimary = 5,
};

// Kinds not listed rank as primary, so a new compound type needs a case here, or it prints without
// parentheses inside stronger positions. For example, a union (1) as an array element (asked for
// at 4) must become `(A | B)[]`.
int typeLevel(const Node* n) {
  switch (n->type) {
    case NodeKind::TSConditionalType:
    case NodeKind::TSFunctionType:
    case NodeKind::TSConstructorType:
      return kTypeLowest;
    case NodeKind::TSUnionType:
      return kTypeUnion;
    case NodeKind::TSIntersectionType:
      return kTypeIntersection;
    case NodeKind::TSTypeOperator:
    case NodeKind::TSInferType:
      return kTypeOperator;
    case NodeKind::TSArrayType:
    case NodeKind::TSIndexedAccessType:
      return kTypePostfix;
    default:
      return kTypePrimary;
  }
}

// The empty result for other kinds is a signal, not an error: printType takes it to mean "not a
// single word" and goes on to its switch.
std::string_view keywordText(NodeKind k) {
  switch (k) {
    case NodeKind::TSAnyKeyword:
      return "any";
    case NodeKind::TSUnknownKeyword:
      return "unknown";
    case NodeKind::TSNumberKeyword:
      return "number";
    case NodeKind::TSObjectKeyword:
      return "object";
    case NodeKind::TSBooleanKeyword:
      return "boolean";
    case NodeKind::TSBigIntKeyword:
      return "bigint";
    case NodeKind::TSStringKeyword:
      return "string";
    case NodeKind::TSSymbolKeyword:
      return "symbol";
    case NodeKind::TSVoidKeyword:
      return "void";
    case NodeKind::TSUndefinedKeyword:
      return "undefined";
    case NodeKind::TSNullKeyword:
      return "null";
    case NodeKind::TSNeverKeyword:
      return "never";
    case NodeKind::TSIntrinsicKeyword:
      return "intrinsic";
    case NodeKind::TSThisType:
      return "this";
    case NodeKind::TSAbstractKeyword:
      return "abstract";
    case NodeKind::TSAsyncKeyword:
      return "async";
    case NodeKind::TSDeclareKeyword:
      return "declare";
    case NodeKind::TSExportKeyword:
      return "export";
    case NodeKind::TSPrivateKeyword:
      return "private";
    case NodeKind::TSProtectedKeyword:
      return "protected";
    case NodeKind::TSPublicKeyword:
      return "public";
    case NodeKind::TSReadonlyKeyword:
      return "readonly";
    case NodeKind::TSStaticKeyword:
      return "static";
    default:
      return {};
  }
}

// Writes one modifier of a mapped type. Plus and Minus put their sign before the word, as in
// `-readonly ` or `-?`, and any other value but None writes the bare word. `before` adds the space
// that parts `readonly` from the `[` after it; the `?` after the `]` takes none.
void writeModifier(Printer& p, Modifier m, std::string_view word, bool before) {
  if (m == Modifier::None) return;
  if (m == Modifier::Plus) p.write('+');
  if (m == Modifier::Minus) p.write('-');
  p.write(word);
  if (before) p.space();
}

}  // namespace

// Accepts the type with or without its TSTypeAnnotation wrapper. The colon is written here, so the
// wrapper is peeled off and just the inner type goes to printType.
void Printer::printAnnotation(const Node* annotation) {
  write(": ");
  if (auto* a = as<NodeKind::TSTypeAnnotation>(annotation)) {
    mark(annotation);
    printType(a->typeAnnotation);
  } else {
    printType(annotation);
  }
}

// The order is fixed by TypeScript's grammar: accessibility, `static`, `readonly`. Each word
// brings its own trailing space, so the key can follow at once whether or not a modifier was
// written.
void Printer::printSignatureModifiers(std::string_view accessibility, bool isStatic, bool readonly) {
  if (!accessibility.empty()) {
    write(accessibility);
    space();
  }
  if (isStatic) write("static ");
  if (readonly) write("readonly ");
}

// Shared by type parameters, type arguments, tuple elements and an interface's `extends` list. The
// comma goes before each item but the first, so an empty list writes nothing.
void Printer::printTypeList(const NodeList& types) {
  bool first = true;
  for (const Node* t : types) {
    if (!first) write(", ");
    first = false;
    printType(t);
  }
}

void Printer::printTypeParameterList(const Node* params, bool forArrow) {
  auto* decl = as<NodeKind::TSTypeParameterDeclaration>(params);
  // A node of another kind writes nothing at all, not even the angle brackets.
  if (!decl) return;
  mark(params);
  write('<');
  printTypeList(decl->params);
  // `<T,>() => x`: a lone bare parameter would read as a JSX tag in .tsx files.
  if (forArrow && decl->params.size() == 1) {
    // A constraint already rules out the JSX reading, so `<T extends U>` gets no extra comma,
    // while `<T = U>`, which has a default but no constraint, still does.
    auto* tp = as<NodeKind::TSTypeParameter>(decl->params[0]);
    if (tp && !tp->constraint) write(',');
  }
  write('>');
}

void Printer::printTypeArgumentList(const Node* args) {
  auto* inst = as<NodeKind::TSTypeParameterInstantiation>(args);
  if (!inst) return;
  mark(args);
  write('<');
  printTypeList(inst->params);
  write('>');
}

// Prints one signature without its terminator; printMembers adds the `;`, whose place differs
// between the inline and the multi-line form.
void Printer::printTypeMember(const Node* member) {
  mark(member);
  switch (member->type) {
    case NodeKind::TSPropertySignature: {
      auto* s = as<NodeKind::TSPropertySignature>(member);
      printSignatureModifiers(s->accessibility, s->isStatic, s->readonly);
      printPropertyKey(s->key, s->computed);
      if (s->optional) write('?');
      printTypeAnnotation(s->typeAnnotation);
      return;
    }
    case NodeKind::TSMethodSignature: {
      auto* s = as<NodeKind::TSMethodSignature>(member);
      printSignatureModifiers(s->accessibility, s->isStatic, s->readonly);
      // Other values of `kind` write nothing, which leaves a plain method.
      if (s->kind == "get") write("get ");
      if (s->kind == "set") write("set ");
      printPropertyKey(s->key, s->computed);
      if (s->optional) write('?');
      printTypeParameters(s->typeParameters);
      printParams(s->params, member);
      printTypeAnnotation(s->returnType);
      return;
    }
    case NodeKind::TSIndexSignature: {
      auto* s = as<NodeKind::TSIndexSignature>(member);
      printSignatureModifiers(s->accessibility, s->isStatic, s->readonly);
      write('[');
      bool first = true;
      // Parameters go through printPattern rather than printParams, since an index signature has
      // them in square brackets.
      for (const Node* p : s->parameters) {
        if (!first) write(", ");
        first = false;
        printPattern(p);
      }
      write(']');
      printTypeAnnotation(s->typeAnnotation);
      return;
    }
    case NodeKind::TSCallSignatureDeclaration: {
      auto* s = as<NodeKind::TSCallSignatureDeclaration>(member);
      printTypeParameters(s->typeParameters);
      printParams(s->params, member);
      printTypeAnnotation(s->returnType);
      return;
    }
    case NodeKind::TSConstructSignatureDeclaration: {
      auto* s = as<NodeKind::TSConstructSignatureDeclaration>(member);
      write("new ");
      printTypeParameters(s->typeParameters);
      printParams(s->params, member);
      printTypeAnnotation(s->returnType);
      return;
    }
    default:
      // printType hands the five signature kinds back to this method. They are all handled above,
      // so the two cannot call each other endlessly; a kind added to that case in printType needs
      // one here as well.
      printType(member);
      return;
  }
}

namespace {

/// Members of an interface body or type literal: one line each, or `{ a: T; b: U }` when short.
void printMembers(Printer& p, const Node* owner, const NodeList& members, bool inlineAllowed) {
  p.mark(owner);
  // span.end is exclusive, so span.end - 1 is the offset of the closing brace, and the test for >
  // 0 keeps the subtraction from wrapping. A comment in front of that brace rules out both short
  // forms below, as neither has a place for it.
  bool closing = Printer::anchored(owner) && owner->span.end > 0 && p.hasCommentBefore(owner->span.end - 1);
  if (members.empty() && !closing) {
    p.write("{}");
    return;
  }
  // Interface bodies pass false for inlineAllowed, so unless empty they take one line per member;
  // type literals may stay on one line.
  bool inlined = inlineAllowed && !closing && p.opensOnSameLine(owner, members);
  if (inlined) {
    p.write("{ ");
    bool first = true;
    for (const Node* m : members) {
      if (!first) p.write("; ");
      first = false;
      p.flushInlineBefore(m);
      p.printTypeMember(m);
    }
    p.write(" }");
    return;
  }
  p.write('{');
  ++p.indent_;
  Printer::CloserScope closer(p, owner);
  for (const Node* m : members) {
    p.ensureLine();
    if (Printer::anchored(m)) p.flushOwnLine(m->span.start);
    p.printTypeMember(m);
    // The `;` must come before the trailing comment: after `a: T // note` it would become part of
    // the comment.
    p.write(';');
    if (Printer::anchored(m)) p.printTrailing(m->span.end);
  }
  // Comments between the last member and the brace are written now, while the output is still
  // inside the body.
  if (closing) p.flushOwnLine(owner->span.end - 1);
  p.closeLine();
  p.write('}');
}

}  // namespace

// Prints any node found in a type position, recursing for nested types. `level` is the weakest
// binding the position accepts without parentheses. A null node writes nothing, so callers can
// pass optional children unchecked.
void Printer::printType(const Node* node, int level) {
  if (!node) return;
  Depth depth(*this);
  // When the depth guard refuses, the whole subtree is left out of the output.
  if (!depth.ok()) return;
  const bool generated = node->flags & NodeFlags::Generated;
  // This comes before the parenthesis below, so a comment ahead of the type also lands ahead of
  // the `(`. Generated nodes skip it, and their span is not consulted.
  if (!generated) flushInline(node->span.start);
  if (!isType(node) && kindCategory(node->type) != NodeCategory::Other) {
    // Expressions in type positions: `typeof x`'s name, literal types' literals.
    printExpr(node, Prec::Primary);
    return;
  }
  // Strictly weaker: equal levels stay bare. `T[][]` asks for 4 from an array type of 4 and gets
  // no parentheses, while `(A & B)[]` asks for 4 from a 2 and does.
  bool wrap = typeLevel(node) < level;
  if (wrap) write('(');
  mark(node);
  std::string_view keyword = keywordText(node->type);
  if (!keyword.empty()) {
    write(keyword);
    // This path returns before the end of the method, so it has to close the parenthesis itself.
    if (wrap) write(')');
    return;
  }
  // Cases leave with break, not return, because the closing parenthesis is written after the
  // switch.
  switch (node->type) {
    case NodeKind::TSTypeAnnotation:
      // The wrapper itself ranks as primary and is never parenthesised, so the level is passed on
      // for the inner type to be judged by.
      printType(as<NodeKind::TSTypeAnnotation>(node)->typeAnnotation, level);
      break;
    case NodeKind::TSTypeParameterDeclaration:
      printTypeParameters(node);
      break;
    case NodeKind::TSTypeParameterInstantiation:
      printTypeArguments(node);
      break;
    case NodeKind::TSTypeParameter: {
      auto* t = as<NodeKind::TSTypeParameter>(node);
      if (t->isConst) write("const ");
      if (t->in) write("in ");
      if (t->out) write("out ");
      printIdentifier(t->name);
      // The constraint has to precede the default: `T extends U = V`.
      if (t->constraint) {
        write(" extends ");
        printType(t->constraint);
      }
      if (t->defaultType) {
        write(" = ");
        printType(t->defaultType);
      }
      break;
    }
    case NodeKind::TSTypeReference: {
      auto* t = as<NodeKind::TSTypeReference>(node);
      // The name may be an identifier, which leaves through the expression path above, or a
      // TSQualifiedName, which comes back to this switch.
      printType(t->typeName);
      printTypeArguments(t->typeArguments);
      break;
    }
    case NodeKind::TSQualifiedName: {
      auto* q = as<NodeKind::TSQualifiedName>(node);
      // Dotted names nest to the left: `A.B.C` holds `A.B` here and `C` on the right, so the
      // recursion writes the names in reading order.
      printType(q->left);
      write('.');
      printIdentifier(q->right);
      break;
    }
    case NodeKind::TSArrayType:
      // Without this level `(keyof T)[]` would print as `keyof T[]`, which applies keyof to the
      // array. The operator's 3 is below 4, so it is wrapped.
      printType(as<NodeKind::TSArrayType>(node)->elementType, kTypePostfix);
      write("[]");
      break;
    case NodeKind::TSTupleType: {
      write('[');
      printTypeList(as<NodeKind::TSTupleType>(node)->elementTypes);
      write(']');
      break;
    }
    case NodeKind::TSNamedTupleMember: {
      auto* m = as<NodeKind::TSNamedTupleMember>(node);
      printIdentifier(m->label);
      if (m->optional) write('?');
      write(": ");
      printType(m->elementType);
      break;
    }
    case NodeKind::TSOptionalType:
      // The postfix level keeps `(A | B)?` whole; bare, the `?` would follow B alone.
      printType(as<NodeKind::TSOptionalType>(node)->typeAnnotation, kTypePostfix);
      write('?');
      break;
    case NodeKind::TSRestType:
      write("...");
      printType(as<NodeKind::TSRestType>(node)->typeAnnotation);
      break;
    case NodeKind::TSUnionType:
    case NodeKind::TSIntersectionType: {
      bool isUnion = node->type == NodeKind::TSUnionType;
      const NodeList& types =
          isUnion ? as<NodeKind::TSUnionType>(node)->types : as<NodeKind::TSIntersectionType>(node)->types;
      // A one-member union (`| A`, from a leading bar) keeps its bar, or it would read back as A.
      if (types.size() == 1) write(isUnion ? "| " : "& ");
      bool first = true;
      for (const Node* t : types) {
        if (!first) write(isUnion ? " | " : " & ");
        first = false;
        // Each member must bind tighter than the list it is in. In a union, a function type (0 <
        // 2) becomes `(() => A) | B`, as otherwise `| B` would join its return type, while `A & B
        // | C` needs no parentheses. In an intersection, a union (1 < 3) becomes `(A | B) & C`.
        printType(t, isUnion ? kTypeIntersection : kTypeOperator);
      }
      break;
    }
    case NodeKind::TSFunctionType:
    case NodeKind::TSConstructorType: {
      // Both branches below fill these three, so the two kinds share the code that prints
      // parameters and return type; the constructor form differs in its leading words.
      const Node* typeParams;
      const NodeList* params;
      const Node* ret;
      if (auto* f = as<NodeKind::TSFunctionType>(node)) {
        typeParams = f->typeParameters;
        params = &f->params;
        ret = f->returnType;
      } else {
        auto* c = as<NodeKind::TSConstructorType>(node);
        if (c->abstract) write("abstract ");
        write("new ");
        typeParams = c->typeParameters;
        params = &c->params;
        ret = c->returnType;
      }
      printTypeParameters(typeParams);
      printParams(*params, node);
      write(" => ");
      // The `=>` stands in for the colon, so an annotation wrapper is peeled off here instead of
      // going through printAnnotation.
      if (auto* a = as<NodeKind::TSTypeAnnotation>(ret)) {
        printType(a->typeAnnotation);
      } else {
        printType(ret);
      }
      break;
    }
    case NodeKind::TSConditionalType: {
      auto* c = as<NodeKind::TSConditionalType>(node);
      // Asking for the union level on both sides of `extends` wraps conditional and function types
      // (0 < 1), so a nested check reads `(A extends B ? C : D) extends E`. Unions stay bare.
      printType(c->checkType, kTypeUnion);
      write(" extends ");
      printType(c->extendsType, kTypeUnion);
      write(" ? ");
      printType(c->trueType);
      write(" : ");
      printType(c->falseType);
      break;
    }
    case NodeKind::TSInferType: {
      auto* i = as<NodeKind::TSInferType>(node);
      write("infer ");
      // The type parameter prints its own constraint, which gives `infer U extends string`.
      printType(i->typeParameter);
      break;
    }
    case NodeKind::TSTypeOperator: {
      auto* o = as<NodeKind::TSTypeOperator>(node);
      write(o->op);
      space();
      // `keyof (A | B)` keeps its parentheses (1 < 3), as `keyof A | B` would mean `(keyof A) |
      // B`. Stacked operators and postfix types stay bare: `keyof T[]` already applies to the
      // whole array type.
      printType(o->typeAnnotation, kTypeOperator);
      break;
    }
    case NodeKind::TSIndexedAccessType: {
      auto* i = as<NodeKind::TSIndexedAccessType>(node);
      // Just the object needs a level; the index is enclosed by its brackets. `(A | B)[K]` is
      // wrapped, `T[K][L]` is not.
      printType(i->objectType, kTypePostfix);
      write('[');
      printType(i->indexType);
      write(']');
      break;
    }
    // The pieces follow one fixed order, as in `{ -readonly [K in C as N]?: T }`. The form stays
    // on one line, and without a type the colon is dropped too.
    case NodeKind::TSMappedType: {
      auto* m = as<NodeKind::TSMappedType>(node);
      write("{ ");
      writeModifier(*this, m->readonly, "readonly", true);
      write('[');
      printIdentifier(m->key);
      write(" in ");
      printType(m->constraint);
      if (m->nameType) {
        write(" as ");
        printType(m->nameType);
      }
      write(']');
      writeModifier(*this, m->optional, "?", false);
      if (m->typeAnnotation) {
        write(": ");
        printType(m->typeAnnotation);
      }
      write(" }");
      break;
    }
    case NodeKind::TSLiteralType: {
      const Node* lit = as<NodeKind::TSLiteralType>(node)->literal;
      // A literal type may hold a unary expression such as `-1`, hence the prefix level rather
      // than the primary one.
      printExpr(lit, Prec::Prefix);
      break;
    }
    case NodeKind::TSTemplateLiteralType: {
      auto* t = as<NodeKind::TSTemplateLiteralType>(node);
      write('`');
      // Text pieces and types alternate, beginning with text. For `a${T}b` the first round writes
      // `a` and `${T}`, the second writes `b` and finds no second type. The raw text is written as
      // it stands, with its escapes in place.
      for (uint32_t i = 0; i < t->quasis.size(); ++i) {
        if (auto* q = as<NodeKind::TemplateElement>(t->quasis[i])) write(q->raw);
        if (i < t->types.size()) {
          write("${");
          printType(t->types[i]);
          write('}');
        }
      }
      write('`');
      break;
    }
    case NodeKind::TSTypeLiteral:
      printMembers(*this, node, as<NodeKind::TSTypeLiteral>(node)->members, true);
      break;
    case NodeKind::TSInterfaceBody:
      printMembers(*this, node, as<NodeKind::TSInterfaceBody>(node)->body, false);
      break;
    case NodeKind::TSTypeQuery: {
      auto* q = as<NodeKind::TSTypeQuery>(node);
      write("typeof ");
      printType(q->exprName);
      printTypeArguments(q->typeArguments);
      break;
    }
    case NodeKind::TSImportType: {
      auto* i = as<NodeKind::TSImportType>(node);
      write("import(");
      // The module is held either as an expression in `source` or as a type in `argument`;
      // `source` wins when set.
      if (i->source)
        printExpr(i->source, Prec::Assign);
      else
        printType(i->argument);
      if (i->options) {
        write(", ");
        printExpr(i->options, Prec::Assign);
      }
      write(')');
      // The qualifier follows the closing parenthesis and the type arguments come last:
      // `import("m").A<T>`.
      if (i->qualifier) {
        write('.');
        printType(i->qualifier);
      }
      printTypeArguments(i->typeArguments);
      break;
    }
    case NodeKind::TSTypePredicate: {
      auto* t = as<NodeKind::TSTypePredicate>(node);
      // Either half may be absent, which gives `x is T`, `asserts x` or `asserts x is T`.
      if (t->asserts) write("asserts ");
      printType(t->parameterName);
      if (t->typeAnnotation) {
        write(" is ");
        printType(t->typeAnnotation);
      }
      break;
    }
    case NodeKind::TSInterfaceHeritage: {
      auto* h = as<NodeKind::TSInterfaceHeritage>(node);
      // Reached through printTypeList for an interface's `extends` list. The base is an expression
      // node, so it goes to printExpr, and its type arguments are added after it.
      printExpr(h->expression, Prec::New);
      printTypeArguments(h->typeArguments);
      break;
    }
    case NodeKind::TSClassImplements: {
      auto* h = as<NodeKind::TSClassImplements>(node);
      printExpr(h->expression, Prec::New);
      printTypeArguments(h->typeArguments);
      break;
    }
    case NodeKind::TSPropertySignature:
    case NodeKind::TSMethodSignature:
    case NodeKind::TSIndexSignature:
    case NodeKind::TSCallSignatureDeclaration:
    case NodeKind::TSConstructSignatureDeclaration:
      printTypeMember(node);
      break;
    case NodeKind::TSEnumMember: {
      auto* m = as<NodeKind::TSEnumMember>(node);
      printPropertyKey(m->id, m->computed);
      if (m->initializer) {
        write(" = ");
        // The assignment level has a comma expression parenthesised, since a bare comma would end
        // the enum member.
        printExpr(m->initializer, Prec::Assign);
      }
      break;
    }
    case NodeKind::TSExternalModuleReference:
      write("require(");
      printExpr(as<NodeKind::TSExternalModuleReference>(node)->expression, Prec::Assign);
      write(')');
      break;
    default:
      // Last resort for kinds without a case: expressions and statements go to their own printers,
      // and anything else writes nothing.
      if (isExpression(node)) {
        printExpr(node, Prec::Primary);
      } else if (kindCategory(node->type) == NodeCategory::Stmt) {
        printStatement(node);
      }
      break;
  }
  if (wrap) write(')');
}

// Prints a whole declaration, leading `declare` and final `;` included. Forms that end in a brace
// get no `;`. Unlike printType, it neither flushes comments ahead of `node` nor marks it, and a
// kind it does not know writes nothing.
void Printer::printTsDeclaration(const Node* node) {
  switch (node->type) {
    case NodeKind::TSTypeAliasDeclaration: {
      auto* d = as<NodeKind::TSTypeAliasDeclaration>(node);
      if (d->declare) write("declare ");
      write("type ");
      printIdentifier(d->id);
      printTypeParameters(d->typeParameters);
      write(" = ");
      printType(d->typeAnnotation);
      write(';');
      return;
    }
    case NodeKind::TSInterfaceDeclaration: {
      auto* d = as<NodeKind::TSInterfaceDeclaration>(node);
      if (d->declare) write("declare ");
      write("interface ");
      printIdentifier(d->id);
      printTypeParameters(d->typeParameters);
      // The keyword depends on the list, as `extends` with no name after it would not parse.
      if (!d->extends.empty()) {
        write(" extends ");
        printTypeList(d->extends);
      }
      space();
      if (d->body) {
        printType(d->body);
      } else {
        // With no body node, empty braces still make it a complete declaration.
        write("{}");
      }
      return;
    }
    case NodeKind::TSEnumDeclaration: {
      auto* d = as<NodeKind::TSEnumDeclaration>(node);
      if (d->declare) write("declare ");
      if (d->isConst) write("const ");
      write("enum ");
      printIdentifier(d->id);
      space();
      auto* body = as<NodeKind::TSEnumBody>(d->body);
      // Without a body node the declaration stands in as owner, since both would end at the same
      // closing brace.
      const Node* owner = body ? static_cast<const Node*>(body) : node;
      bool closing = anchored(owner) && owner->span.end > 0 && hasCommentBefore(owner->span.end - 1);
      // A missing body and an empty one both collapse to `{}`, unless a comment before the brace
      // needs the multi-line form.
      if ((!body || body->members.empty()) && !closing) {
        write("{}");
        return;
      }
      if (body) mark(body);
      write('{');
      ++indent_;
      CloserScope closer(*this, owner);
      // The body can still be null here, when a comment alone kept the braces open.
      if (body) {
        uint32_t count = body->members.size();
        for (uint32_t i = 0; i < count; ++i) {
          const Node* m = body->members[i];
          ensureLine();
          if (anchored(m)) flushOwnLine(m->span.start);
          printType(m);
          // Commas separate, so the last member gets none: with three members they follow the
          // first and second. Each goes before the trailing comment, where a `//` comment cannot
          // swallow it.
          if (i + 1 < count) write(',');
          if (anchored(m)) printTrailing(m->span.end);
        }
      }
      if (closing) flushOwnLine(owner->span.end - 1);
      closeLine();
      write('}');
      return;
    }
    case NodeKind::TSModuleDeclaration: {
      auto* d = as<NodeKind::TSModuleDeclaration>(node);
      if (d->declare) write("declare ");
      // Either the kind or the flag marks `declare global`, which has no `namespace` or `module`
      // keyword. The word is written directly when the id is not an identifier named `global`.
      if (d->kind == "global" || d->global) {
        auto* id = as<NodeKind::Identifier>(d->id);
        if (id && id->name == "global") {
          printIdentifier(id);
        } else {
          write("global");
        }
      } else {
        // An empty kind falls back to `namespace`; otherwise the stored keyword is kept, so
        // `module` stays `module`.
        write(d->kind.empty() ? std::string_view("namespace") : d->kind.text());
        space();
        printIdentifier(d->id);
      }
      const Node* body = d->body;
      // The older nested form of `namespace A.B {}`.
      while (auto* inner = as<NodeKind::TSModuleDeclaration>(body)) {
        // For `A.B.C` the outer name is already out. The loop then adds `.B` and `.C` and leaves
        // `body` at the innermost block. The keywords of the inner declarations are not repeated.
        write('.');
        printIdentifier(inner->id);
        body = inner->body;
      }
      // Tested after the loop, so it also covers nested names whose innermost declaration has no
      // body. `declare module "m";` ends here.
      if (!body) {
        write(';');
        return;
      }
      space();
      printBlock(body);
      return;
    }
    case NodeKind::TSImportEqualsDeclaration: {
      auto* d = as<NodeKind::TSImportEqualsDeclaration>(node);
      if (d->isExport) write("export ");
      write("import ");
      if (d->importKind == "type") write("type ");
      printIdentifier(d->id);
      write(" = ");
      // Three forms of target: `require("m")`, a single name, and the rest, such as the dotted
      // `A.B`, which printType takes apart.
      if (d->moduleReference && d->moduleReference->type == NodeKind::TSExternalModuleReference) {
        mark(d->moduleReference);
        printType(d->moduleReference);
      } else if (d->moduleReference && d->moduleReference->type == NodeKind::Identifier) {
        printIdentifier(d->moduleReference);
      } else {
        printType(d->moduleReference);
      }
      write(';');
      return;
    }
    case NodeKind::TSExportAssignment:
      write("export = ");
      printExpr(as<NodeKind::TSExportAssignment>(node)->expression, Prec::Assign);
      write(';');
      return;
    case NodeKind::TSNamespaceExportDeclaration:
      write("export as namespace ");
      printIdentifier(as<NodeKind::TSNamespaceExportDeclaration>(node)->id);
      write(';');
      return;
    default:
      return;
  }
}

}  // namespace jsx::syntax::detail
