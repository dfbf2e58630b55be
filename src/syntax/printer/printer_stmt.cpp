// Statements, declarations, functions, classes and modules.
#include "syntax/printer/printer_internal.h"

namespace jsx::syntax::detail {

namespace {

/// True when `stmt` ends in an `if` without `else`, which would capture a following `else`.
bool endsInOpenIf(const Node* stmt) {
  // Follows the last nested statement until the answer is known. For `while (b) if (c) d;` it
  // steps from the loop to its body and finds an `if` without `else`, so the result is true. A
  // do-while lands in the default case, since its own `while (...)` ends it. The counter bounds
  // the walk at 10000 steps.
  for (int guard = 0; stmt && guard < 10000; ++guard) {
    switch (stmt->type) {
      case NodeKind::IfStatement: {
        auto* s = as<NodeKind::IfStatement>(stmt);
        if (!s->alternate) return true;
        // An `if` that has an `else` can still end open, as in `if (a) b; else if (c) d;`, so the
        // search goes on in the alternate.
        stmt = s->alternate;
        break;
      }
      case NodeKind::ForStatement:
        stmt = as<NodeKind::ForStatement>(stmt)->body;
        break;
      case NodeKind::ForInStatement:
        stmt = as<NodeKind::ForInStatement>(stmt)->body;
        break;
      case NodeKind::ForOfStatement:
        stmt = as<NodeKind::ForOfStatement>(stmt)->body;
        break;
      case NodeKind::WhileStatement:
        stmt = as<NodeKind::WhileStatement>(stmt)->body;
        break;
      case NodeKind::WithStatement:
        stmt = as<NodeKind::WithStatement>(stmt)->body;
        break;
      case NodeKind::LabeledStatement:
        stmt = as<NodeKind::LabeledStatement>(stmt)->body;
        break;
      default:
        return false;
    }
  }
  return false;
}

bool isStringLiteral(const Node* n) {
  auto* lit = as<NodeKind::Literal>(n);
  return lit && lit->literalKind == LiteralKind::String;
}

/// `for (let ...` and `for (async of` would be read as a declaration or an async arrow.
bool forHeadNeedsParens(const Node* left, bool isOf) {
  const Node* leftmost = left;
  // Steps down to the operand that is printed first, so `let.a.b` and `let[0]()` both arrive at
  // the identifier `let`.
  while (leftmost) {
    if (auto* m = as<NodeKind::MemberExpression>(leftmost)) {
      leftmost = m->object;
    } else if (auto* c = as<NodeKind::CallExpression>(leftmost)) {
      leftmost = c->callee;
    } else if (auto* t = as<NodeKind::TaggedTemplateExpression>(leftmost)) {
      leftmost = t->tag;
    } else if (auto* n = as<NodeKind::TSNonNullExpression>(leftmost)) {
      leftmost = n->expression;
    } else {
      break;
    }
  }
  auto* id = as<NodeKind::Identifier>(leftmost);
  if (!id) return false;
  // In a for-of head any target starting with `let` gets parentheses. In the other heads a bare
  // `let`, as in `for (let in obj)`, is left alone, while `let.x` or `let[0]` is wrapped because
  // more follows the name.
  if (id->name == "let") return isOf || leftmost != left;
  // `async` matters only when it is the whole target: `for (async of` is wrapped, `for (async.x
  // of` is not.
  return isOf && left == leftmost && id->name == "async";
}

}  // namespace

void Printer::printStatementList(const NodeList& list, bool directives) {
  for (const Node* stmt : list) printListStatement(stmt);
}

// Prints a braced list for blocks, function bodies, module blocks and static blocks. `owner` is
// the node whose span ends with the closing brace, so span.end - 1 is the brace's offset and the
// limit for comments that belong inside.
void Printer::printBlockBody(const NodeList& body, const Node* owner, bool directives) {
  // Tested before any statement is printed, so it is also true when the pending comment belongs to
  // the first statement. The later flush then handles whatever the statements did not take. For an
  // empty body it decides between `{}` and an open block holding the comments.
  bool closingComments = anchored(owner) && owner->span.end > 0 && hasCommentBefore(owner->span.end - 1);
  if (body.empty() && !closingComments) {
    write("{}");
    return;
  }
  write('{');
  // No matching decrement follows in this method; closeLine() is what ends the indented part
  // before the brace is written.
  ++indent_;
  CloserScope closer(*this, owner);
  printStatementList(body, directives);
  if (closingComments) flushOwnLine(owner->span.end - 1);
  closeLine();
  write('}');
}

// Prints a node where the grammar demands braces, such as after `try` or `finally`. A null block
// becomes `{}`, and a lone statement is wrapped so that the output still parses.
void Printer::printBlock(const Node* block) {
  if (!block) {
    write("{}");
    return;
  }
  mark(block);
  if (auto* b = as<NodeKind::BlockStatement>(block)) {
    printBlockBody(b->body, block, false);
  } else if (auto* m = as<NodeKind::TSModuleBlock>(block)) {
    printBlockBody(m->body, block, false);
  } else {
    // A single statement where braces belong.
    write('{');
    ++indent_;
    newline();
    printStatement(block);
    closeLine();
    write('}');
  }
}

// A block body goes straight to printBlockBody() with the directives argument set to true, where
// printBlock() passes false. That bypasses printBlock(), so the mark is made here.
void Printer::printFunctionBody(const Node* body) {
  if (auto* b = as<NodeKind::BlockStatement>(body)) {
    mark(body);
    printBlockBody(b->body, body, true);
  } else {
    printBlock(body);
  }
}

// Prints the statement after a header such as `while (...)`. A missing or empty body puts `;`
// directly after the parenthesis, and other bodies get a space first. Callers must therefore not
// write a space of their own.
void Printer::printBody(const Node* body) {
  if (!body) {
    write(';');
    return;
  }
  if (body->type == NodeKind::BlockStatement) {
    space();
    if (anchored(body)) flushInline(body->span.start);
    printBlock(body);
    return;
  }
  if (body->type == NodeKind::EmptyStatement) {
    write(';');
    return;
  }
  space();
  printStatement(body);
}

// Prints the declaration without a final `;`, because it also serves loop heads; the statement
// case adds one. The node must be a VariableDeclaration, since the cast result is used unchecked.
// Marking the node is left to the caller.
void Printer::printVariableDeclaration(const Node* node, bool inFor) {
  auto* decl = as<NodeKind::VariableDeclaration>(node);
  if (decl->declare) write("declare ");
  // A declaration with no recorded kind is printed as `var`.
  write(decl->kind.empty() ? std::string_view("var") : decl->kind.text());
  space();
  bool first = true;
  for (const Node* d : decl->declarations) {
    if (!first) write(", ");
    first = false;
    auto* v = as<NodeKind::VariableDeclarator>(d);
    if (!v) continue;
    flushInlineBefore(v);
    mark(v);
    auto* id = as<NodeKind::Identifier>(v->id);
    // printPattern() would print name and annotation as one unit with no place for the `!`, so
    // this case writes the parts itself. It needs a plain identifier; a destructuring pattern
    // takes the other branch.
    if (v->definite && id) {
      // `let x!: T`: the mark stands between the name and its annotation.
      flushInlineBefore(id);
      markName(id, id->name);
      write(id->name);
      write('!');
      printTypeAnnotation(id->typeAnnotation());
    } else {
      printPattern(v->id);
    }
    if (v->init) {
      write(" = ");
      // In a loop head a bare `in` inside an initializer would turn `for (var i = a in b;;)` into
      // a for-in head, so the expression printer is told to forbid it.
      printExpr(v->init, Prec::Assign, inFor ? ctx::kForbidIn : 0);
    }
  }
}

void Printer::printParams(const NodeList& params, const Node* owner) {
  write('(');
  bool first = true;
  for (const Node* p : params) {
    if (!first) write(", ");
    first = false;
    printPattern(p);
  }
  write(')');
}

void Printer::printDecoratorList(const NodeList& decorators, bool ownLine) {
  for (const Node* d : decorators) {
    auto* dec = as<NodeKind::Decorator>(d);
    if (!dec) continue;
    flushInlineBefore(dec);
    mark(dec);
    write('@');
    // `@a.b.c` and `@a.b(args)` stand bare; anything else is parenthesized.
    const Node* e = dec->expression;
    const Node* chain = e;
    // Only one call is peeled off. `@a.b(x)` reduces to `a.b` and then to the identifier `a`, so
    // it stays bare. `@f()()` leaves a call as the callee, which is neither an identifier nor a
    // member access, and is printed as `@(f()())`.
    if (auto* call = as<NodeKind::CallExpression>(chain)) chain = call->callee;
    bool simple = true;
    while (chain) {
      if (chain->type == NodeKind::Identifier) break;
      auto* m = as<NodeKind::MemberExpression>(chain);
      if (!m || m->computed || m->optional) {
        simple = false;
        break;
      }
      chain = m->object;
    }
    // The loop looked at the callee alone, so an optional call such as `a?.()` has to be caught
    // separately.
    if (auto* call = as<NodeKind::CallExpression>(e); call && call->optional) simple = false;
    // A parenthesized node brings its own parentheses, and wrapping it again would double them.
    if (e && e->type == NodeKind::ParenthesizedExpression) simple = true;
    if (simple) {
      printExpr(e, Prec::Call);
    } else {
      write('(');
      printExpr(e, Prec::Lowest);
      write(')');
    }
    if (ownLine) {
      newline();
    } else {
      space();
    }
  }
}

// Serves declarations, expressions and signatures without a body. The caller has already marked
// the node, and isExpression matters only for the ending when there is no body.
void Printer::printFunction(const Function* fn, bool isExpression) {
  if (fn->declare) write("declare ");
  if (fn->async) write("async ");
  write("function");
  if (fn->generator) write('*');
  if (fn->id) {
    space();
    printIdentifier(fn->id);
  } else if (!fn->typeParameters) {
    space();
  }
  printTypeParameters(fn->typeParameters);
  printParams(fn->params, fn);
  printTypeAnnotation(fn->returnType);
  if (fn->body) {
    space();
    if (anchored(fn->body)) flushInline(fn->body->span.start);
    printFunctionBody(fn->body);
  } else if (!isExpression) {
    write(';');
  }
}

// Prints class declarations and class expressions. Decorators of a declaration go on their own
// lines, while those of an expression stay inline so that it does not break the line it sits in.
void Printer::printClass(const Class* cls) {
  bool isExpr = cls->type == NodeKind::ClassExpression;
  printDecorators(cls->decorators, !isExpr);
  if (cls->declare) write("declare ");
  if (cls->abstract) write("abstract ");
  write("class");
  if (cls->id) {
    space();
    printIdentifier(cls->id);
  }
  printTypeParameters(cls->typeParameters);
  if (cls->superClass) {
    write(" extends ");
    // `extends` accepts only an expression of the kind that can be called or accessed, so looser
    // ones need parentheses, as in `extends (a, b)`. The type arguments are a separate field and
    // follow the expression.
    printExpr(cls->superClass, Prec::New, ctx::kCalleeLike);
    printTypeArguments(cls->superTypeArguments);
  }
  if (!cls->implements.empty()) {
    write(" implements ");
    printTypeList(cls->implements);
  }
  space();
  auto* body = as<NodeKind::ClassBody>(cls->body);
  if (!body) {
    write("{}");
    return;
  }
  mark(body);
  // Same rule as in printBlockBody(): `{}` is used only when the body has neither members nor
  // pending comments before its closing brace.
  bool closingComments = anchored(body) && body->span.end > 0 && hasCommentBefore(body->span.end - 1);
  if (body->body.empty() && !closingComments) {
    write("{}");
    return;
  }
  write('{');
  ++indent_;
  CloserScope closer(*this, body);
  for (const Node* m : body->body) {
    if (!m) continue;
    // The order matters for each member: first a fresh line, then the comments that precede it,
    // then the member, and last the trailing comments found from its end offset. Flushing after
    // the member would move its leading comments below it.
    ensureLine();
    if (anchored(m)) flushOwnLine(m->span.start);
    printClassMember(m);
    if (anchored(m)) printTrailing(m->span.end);
  }
  if (closingComments) flushOwnLine(body->span.end - 1);
  closeLine();
  write('}');
}

// Writes modifiers in the order TypeScript accepts: accessibility, `static`, `abstract`,
// `override`, `readonly`, `accessor`. After them come `async`, `*` and the key. Unlike
// printStatement(), each case returns directly.
void Printer::printClassMember(const Node* member) {
  Depth depth(*this);
  if (!depth.ok()) return;
  mark(member);
  switch (member->type) {
    case NodeKind::MethodDefinition:
    case NodeKind::TSAbstractMethodDefinition: {
      auto* m = cast<Method>(member);
      printDecorators(m->decorators, true);
      if (!m->accessibility.empty()) {
        write(m->accessibility);
        space();
      }
      if (m->isStatic) write("static ");
      if (member->type == NodeKind::TSAbstractMethodDefinition) write("abstract ");
      if (m->override) write("override ");
      // `async` and `*` are recorded on the function value and not on the method, yet they must be
      // printed before the key. So the function is looked up here, ahead of the name.
      auto* fn = isFunction(m->value) ? cast<Function>(m->value) : nullptr;
      if (m->kind == "get") write("get ");
      if (m->kind == "set") write("set ");
      if (fn && fn->async) write("async ");
      if (fn && fn->generator) write('*');
      printPropertyKey(m->key, m->computed);
      if (m->optional) write('?');
      if (fn) {
        // The key has been written by now, so pending comments that stand before the function part
        // land between the name and its parameter list.
        if (anchored(fn)) flushInline(fn->span.start);
        printTypeParameters(fn->typeParameters);
        printParams(fn->params, fn);
        printTypeAnnotation(fn->returnType);
        if (fn->body) {
          space();
          printFunctionBody(fn->body);
        } else {
          write(';');
        }
      } else {
        write("() {}");
      }
      return;
    }
    case NodeKind::PropertyDefinition:
    case NodeKind::TSAbstractPropertyDefinition:
    case NodeKind::AccessorProperty:
    case NodeKind::TSAbstractAccessorProperty: {
      // Four member kinds share this layout; the node type alone decides whether `abstract` and
      // `accessor` are written.
      auto* f = cast<FieldDef>(member);
      printDecorators(f->decorators, true);
      if (f->declare) write("declare ");
      if (!f->accessibility.empty()) {
        write(f->accessibility);
        space();
      }
      if (f->isStatic) write("static ");
      if (member->type == NodeKind::TSAbstractPropertyDefinition ||
          member->type == NodeKind::TSAbstractAccessorProperty)
        write("abstract ");
      if (f->override) write("override ");
      if (f->readonly) write("readonly ");
      if (member->type == NodeKind::AccessorProperty || member->type == NodeKind::TSAbstractAccessorProperty)
        write("accessor ");
      printPropertyKey(f->key, f->computed);
      if (f->optional) write('?');
      if (f->definite) write('!');
      printTypeAnnotation(f->typeAnnotation);
      if (f->value) {
        write(" = ");
        printExpr(f->value, Prec::Assign);
      }
      // The semicolon is needed, not just style. After `a = 1`, a next member `[b] = 2` would
      // otherwise be read as a continuation, `1[b] = 2`.
      write(';');
      return;
    }
    case NodeKind::StaticBlock: {
      write("static ");
      // The static block is its own owner, because its span ends with the brace that closes the
      // list.
      printBlockBody(as<NodeKind::StaticBlock>(member)->body, member, false);
      return;
    }
    case NodeKind::TSIndexSignature:
      printTypeMember(member);
      write(';');
      return;
    default:
      printStatement(member);
      return;
  }
}

// Prints the module name after `from` or a bare `import`. Pending comments before it are written
// first, so they stay between the keyword and the string.
void Printer::printModuleSource(const Node* source) {
  if (!source) return;
  flushInlineBefore(source);
  if (auto* lit = as<NodeKind::Literal>(source)) {
    printExpr(lit, Prec::Primary);
  } else {
    printExpr(source, Prec::Assign);
  }
}

// Writes a clause such as ` with { type: "json" }`, including its leading space, or nothing when
// the list is empty. Callers can thus append it without a check.
void Printer::printImportAttributes(const NodeList& attributes) {
  if (attributes.empty()) return;
  write(" with { ");
  bool first = true;
  for (const Node* a : attributes) {
    if (!first) write(", ");
    first = false;
    auto* attr = as<NodeKind::ImportAttribute>(a);
    if (!attr) continue;
    flushInlineBefore(attr);
    mark(attr);
    printPropertyKey(attr->key, false);
    write(": ");
    printExpr(attr->value, Prec::Assign);
  }
  write(" }");
}

// Prints imports and exports. printStatement() has already marked the node and drops the comments
// of generated ones afterwards, so returning early from a case here is fine. Forms that end in a
// declaration leave the ending to that declaration; the others write their own `;`.
void Printer::printModuleDeclaration(const Node* node) {
  switch (node->type) {
    case NodeKind::ImportDeclaration: {
      auto* d = as<NodeKind::ImportDeclaration>(node);
      write("import");
      if (d->importKind == "type") write(" type");
      if (!d->phase.empty()) {
        space();
        write(d->phase);
      }
      const Node* defaultSpec = nullptr;
      const Node* namespaceSpec = nullptr;
      uint32_t named = 0;
      // Sorts the specifiers by kind first, because the syntax requires the default name before
      // the namespace or the braces, whatever the order in the list. For `import a, { b as c }
      // from "x"` this finds `a` as the default and counts one named entry.
      for (const Node* s : d->specifiers) {
        if (s->type == NodeKind::ImportDefaultSpecifier)
          defaultSpec = s;
        else if (s->type == NodeKind::ImportNamespaceSpecifier)
          namespaceSpec = s;
        else
          ++named;
      }
      // A plain import without specifiers becomes `import "x"`. A type import keeps empty braces,
      // `import type {} from "x"`, because `type` cannot stand directly before the module string.
      if (d->specifiers.empty()) {
        if (d->importKind == "type") write(" {} from");
      } else {
        space();
        bool any = false;
        if (defaultSpec) {
          flushInlineBefore(defaultSpec);
          mark(defaultSpec);
          printIdentifier(as<NodeKind::ImportDefaultSpecifier>(defaultSpec)->local);
          any = true;
        }
        if (namespaceSpec) {
          if (any) write(", ");
          flushInlineBefore(namespaceSpec);
          mark(namespaceSpec);
          write("* as ");
          printIdentifier(as<NodeKind::ImportNamespaceSpecifier>(namespaceSpec)->local);
          any = true;
        }
        if (named || (!defaultSpec && !namespaceSpec)) {
          if (any) write(", ");
          write("{ ");
          bool first = true;
          for (const Node* s : d->specifiers) {
            auto* spec = as<NodeKind::ImportSpecifier>(s);
            // The list also holds the default and namespace entries printed above; the cast
            // filters them out.
            if (!spec) continue;
            if (!first) write(", ");
            first = false;
            flushInlineBefore(spec);
            mark(spec);
            if (spec->importKind == "type") write("type ");
            auto* imported = as<NodeKind::Identifier>(spec->imported);
            auto* local = as<NodeKind::Identifier>(spec->local);
            // Equal names are printed once, so `a as a` becomes `a`. An imported name written as a
            // string is not an identifier, so it takes the other branch and prints as `"a-b" as
            // c`.
            if (imported && local && imported->name == local->name) {
              printIdentifier(spec->local);
            } else {
              printPropertyKey(spec->imported, false);
              write(" as ");
              printIdentifier(spec->local);
            }
          }
          write(" }");
        }
        write(" from");
      }
      space();
      printModuleSource(d->source);
      printImportAttributes(d->attributes);
      write(';');
      return;
    }
    case NodeKind::ExportNamedDeclaration: {
      auto* d = as<NodeKind::ExportNamedDeclaration>(node);
      if (d->declaration) {
        // Decorators written before `export` stay there.
        auto* cls = isClass(d->declaration) ? cast<Class>(d->declaration) : nullptr;
        // The position of the first decorator decides for the whole list. In `export @d class A
        // {}` the export starts at 0 and the decorator at 7, so it stays after the keyword. A
        // decorator starting at or before the export, or one that is not anchored, is printed
        // first.
        bool decoratorsFirst =
            cls && !cls->decorators.empty() &&
            (!anchored(cls->decorators[0]) || cls->decorators[0]->span.start <= node->span.start);
        if (decoratorsFirst) {
          printDecorators(cls->decorators, true);
          write("export ");
          // The class is printed from a shallow copy with an empty decorator list, since
          // printClass() would otherwise write the decorators a second time. The tree itself stays
          // unchanged, and the copy needs to live only as long as this call.
          Class copy = *cls;
          copy.decorators = NodeList();
          printStatement(&copy);
          return;
        }
        write("export ");
        flushInlineBefore(d->declaration);
        printStatement(d->declaration);
        return;
      }
      write("export ");
      if (d->exportKind == "type") write("type ");
      write('{');
      bool first = true;
      for (const Node* s : d->specifiers) {
        auto* spec = as<NodeKind::ExportSpecifier>(s);
        if (!spec) continue;
        // `first` shapes the braces: no specifiers give `{}`, while two give `{ a, b }`. It is
        // tested again after the loop to choose the closing text.
        write(first ? " " : ", ");
        first = false;
        flushInlineBefore(spec);
        mark(spec);
        if (spec->exportKind == "type") write("type ");
        printPropertyKey(spec->local, false);
        auto* local = as<NodeKind::Identifier>(spec->local);
        auto* exported = as<NodeKind::Identifier>(spec->exported);
        // The `as` part is left out when there is no exported name or when both are identifiers
        // with the same name. If either side is a string, both are printed.
        bool same = spec->exported == nullptr || (local && exported && local->name == exported->name);
        if (!same) {
          write(" as ");
          printPropertyKey(spec->exported, false);
        }
      }
      write(first ? "}" : " }");
      if (d->source) {
        write(" from ");
        printModuleSource(d->source);
        printImportAttributes(d->attributes);
      }
      write(';');
      return;
    }
    case NodeKind::ExportDefaultDeclaration: {
      auto* d = as<NodeKind::ExportDefaultDeclaration>(node);
      const Node* decl = d->declaration;
      if (decl) {
        // Only class declarations can have decorators moved before `export default`. Those of a
        // class expression belong to the expression and are printed with it.
        auto* cls = isClass(decl) && decl->type == NodeKind::ClassDeclaration ? cast<Class>(decl) : nullptr;
        if (cls && !cls->decorators.empty() &&
            (!anchored(cls->decorators[0]) || cls->decorators[0]->span.start <= node->span.start)) {
          printDecorators(cls->decorators, true);
          write("export default ");
          Class copy = *cls;
          copy.decorators = NodeList();
          printStatement(&copy);
          return;
        }
      }
      write("export default ");
      if (!decl) {
        write(';');
        return;
      }
      // These kinds are printed as statements and end themselves, so no `;` is added after them.
      // Everything else is an expression, which does need one.
      switch (decl->type) {
        case NodeKind::FunctionDeclaration:
        case NodeKind::TSDeclareFunction:
        case NodeKind::ClassDeclaration:
        case NodeKind::TSInterfaceDeclaration:
        case NodeKind::TSEnumDeclaration:
        case NodeKind::TSModuleDeclaration:
        case NodeKind::TSTypeAliasDeclaration:
          flushInlineBefore(decl);
          printStatement(decl);
          return;
        default:
          break;
      }
      if (anchored(decl)) flushInline(decl->span.start);
      // Records the output position where the expression begins, so it must come after the comment
      // flush, which would shift that position. The start matters because an expression beginning
      // with `function` or `class` would be read here as a declaration.
      exportDefaultStart_ = pos();
      printExpr(decl, Prec::Assign);
      write(';');
      return;
    }
    case NodeKind::ExportAllDeclaration: {
      auto* d = as<NodeKind::ExportAllDeclaration>(node);
      write("export ");
      if (d->exportKind == "type") write("type ");
      write('*');
      if (d->exported) {
        write(" as ");
        printPropertyKey(d->exported, false);
      }
      write(" from ");
      printModuleSource(d->source);
      printImportAttributes(d->attributes);
      write(';');
      return;
    }
    default:
      return;
  }
}

// Dispatch for statements. A null node, or one nested deeper than Depth accepts, prints nothing.
// Cases end with break so that the final step for generated nodes runs.
void Printer::printStatement(const Node* node) {
  if (!node) return;
  Depth depth(*this);
  if (!depth.ok()) return;
  const bool generated = node->flags & NodeFlags::Generated;
  mark(node);
  switch (node->type) {
    case NodeKind::ExpressionStatement: {
      auto* s = as<NodeKind::ExpressionStatement>(node);
      if (isDirective(s)) {
        // Directives are matched by their exact text, so only the quotes may change.
        auto* lit = as<NodeKind::Literal>(s->expression);
        std::string_view raw = lit ? lit->raw.view() : std::string_view();
        // The source spelling counts only if it has at least two characters and starts with a
        // quote.
        if (raw.size() < 2 || (raw.front() != '"' && raw.front() != '\'')) {
          // No source spelling: the directive text between quotes that it does not contain.
          std::string_view text = directiveText(s);
          char quote = text.find('"') == std::string_view::npos ? '"' : '\'';
          write(quote);
          write(text);
          write(quote);
        } else if (raw.front() == '\'' && raw.find('"') == std::string_view::npos &&
                   raw.find('\\') == std::string_view::npos) {
          // Single quotes are changed to double only when the text has no double quote and no
          // backslash, so the characters between them stay the same. `'use strict'` has 12
          // characters; the 10 inside are copied between new quotes.
          write('"');
          write(raw.substr(1, raw.size() - 2));
          write('"');
        } else {
          write(raw);
        }
        write(';');
        break;
      }
      if (s->expression && anchored(s->expression)) flushInline(s->expression->span.start);
      if (isStringLiteral(s->expression)) {
        // A bare string here would read as a directive.
        write('(');
        printExpr(s->expression, Prec::Lowest);
        write(')');
      } else {
        // Taken after comments are flushed, so it is the position of the expression's first
        // character. At the start of a statement `{`, `function` or `class` would be read as a
        // block or declaration, which makes this position significant.
        stmtStart_ = pos();
        printExpr(s->expression, Prec::Lowest);
      }
      write(';');
      break;
    }
    case NodeKind::BlockStatement:
      printBlock(node);
      break;
    case NodeKind::EmptyStatement:
      write(';');
      break;
    case NodeKind::DebuggerStatement:
      write("debugger;");
      break;
    case NodeKind::WithStatement: {
      auto* s = as<NodeKind::WithStatement>(node);
      write("with (");
      printExpr(s->object, Prec::Lowest);
      write(')');
      printBody(s->body);
      break;
    }
    case NodeKind::ReturnStatement:
    case NodeKind::ThrowStatement: {
      const Node* arg = node->type == NodeKind::ReturnStatement
                            ? as<NodeKind::ReturnStatement>(node)->argument
                            : as<NodeKind::ThrowStatement>(node)->argument;
      write(node->type == NodeKind::ReturnStatement ? "return" : "throw");
      if (arg) {
        space();
        // A line break after `return` ends the statement, and after `throw` it is a syntax error.
        // A comment containing a newline counts as one too, so the argument goes through the
        // restricted printer instead of plain printExpr().
        printRestrictedArgument(arg, Prec::Lowest, 0);
      }
      write(';');
      break;
    }
    case NodeKind::LabeledStatement: {
      auto* s = as<NodeKind::LabeledStatement>(node);
      printIdentifier(s->label);
      write(": ");
      if (s->body && s->body->type == NodeKind::EmptyStatement) {
        write(';');
      } else {
        printStatement(s->body);
      }
      break;
    }
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement: {
      const Node* label = node->type == NodeKind::BreakStatement
                              ? as<NodeKind::BreakStatement>(node)->label
                              : as<NodeKind::ContinueStatement>(node)->label;
      write(node->type == NodeKind::BreakStatement ? "break" : "continue");
      if (label) {
        space();
        printIdentifier(label);
      }
      write(';');
      break;
    }
    case NodeKind::IfStatement: {
      auto* s = as<NodeKind::IfStatement>(node);
      write("if (");
      printExpr(s->test, Prec::Lowest);
      write(')');
      const Node* cons = s->consequent;
      // Take an `if (a)` whose consequent is `while (b) if (c) d;` and whose `else` is `e;`.
      // Printed bare, the `else` would attach to `if (c)`. endsInOpenIf() reports the loop as
      // open, so it is wrapped in braces. A block consequent is already closed and skips the test.
      if (s->alternate && cons && cons->type != NodeKind::BlockStatement && endsInOpenIf(cons)) {
        // Braces keep the `else` with this `if`.
        write(" {");
        ++indent_;
        newline();
        printStatement(cons);
        closeLine();
        write('}');
      } else {
        printBody(cons);
      }
      if (s->alternate) {
        write(" else");
        // Keeps a chain flat as `else if`. Comments before the nested `if` are flushed inline
        // here, which printBody() does only for blocks. Each link is a nested printStatement()
        // call and so uses a level of Depth.
        if (s->alternate->type == NodeKind::IfStatement) {
          space();
          if (anchored(s->alternate)) flushInline(s->alternate->span.start);
          printStatement(s->alternate);
        } else {
          printBody(s->alternate);
        }
      }
      break;
    }
    case NodeKind::SwitchStatement: {
      auto* s = as<NodeKind::SwitchStatement>(node);
      write("switch (");
      printExpr(s->discriminant, Prec::Lowest);
      write(") {");
      ++indent_;
      CloserScope closer(*this, node);
      for (const Node* c : s->cases) {
        auto* sc = as<NodeKind::SwitchCase>(c);
        if (!sc) continue;
        // Start the line first, then print the comments above the label; the other way round they
        // could end up attached to the previous case.
        ensureLine();
        if (anchored(sc)) flushOwnLine(sc->span.start);
        mark(sc);
        if (sc->test) {
          write("case ");
          printExpr(sc->test, Prec::Lowest);
          write(':');
        } else {
          write("default:");
        }
        // A case holding just one block keeps its brace on the label's line. The block does not
        // pass through printStatementList(), so its leading and trailing comments are handled
        // here.
        if (sc->consequent.size() == 1 && sc->consequent[0]->type == NodeKind::BlockStatement) {
          space();
          if (anchored(sc->consequent[0])) flushInline(sc->consequent[0]->span.start);
          printStatement(sc->consequent[0]);
          if (anchored(sc->consequent[0])) printTrailing(sc->consequent[0]->span.end);
        } else {
          ++indent_;
          printStatementList(sc->consequent, false);
          // Case bodies have no closing brace, and so no closeLine() to end their indentation; it
          // is undone by hand before the next label.
          --indent_;
        }
      }
      // Comments after the last case belong inside the switch and must go out before its closing
      // brace.
      if (anchored(node) && node->span.end > 0) flushOwnLine(node->span.end - 1);
      closeLine();
      write('}');
      break;
    }
    case NodeKind::TryStatement: {
      auto* s = as<NodeKind::TryStatement>(node);
      write("try ");
      printBlock(s->block);
      if (auto* h = as<NodeKind::CatchClause>(s->handler)) {
        write(" catch ");
        if (anchored(h)) flushInline(h->span.start);
        mark(h);
        // `catch` was written with its trailing space, so a clause without a parameter gives
        // `catch {` and one with a parameter adds its own space after the parenthesis.
        if (h->param) {
          write('(');
          printPattern(h->param);
          write(") ");
        }
        if (h->body && anchored(h->body)) flushInline(h->body->span.start);
        printBlock(h->body);
      }
      if (s->finalizer) {
        write(" finally ");
        if (anchored(s->finalizer)) flushInline(s->finalizer->span.start);
        printBlock(s->finalizer);
      }
      break;
    }
    case NodeKind::WhileStatement: {
      auto* s = as<NodeKind::WhileStatement>(node);
      write("while (");
      printExpr(s->test, Prec::Lowest);
      write(')');
      printBody(s->body);
      break;
    }
    case NodeKind::DoWhileStatement: {
      auto* s = as<NodeKind::DoWhileStatement>(node);
      write("do");
      if (s->body && s->body->type == NodeKind::BlockStatement) {
        printBody(s->body);
        write(" while (");
      } else {
        printBody(s->body);
        write(" while (");
      }
      printExpr(s->test, Prec::Lowest);
      write(");");
      break;
    }
    case NodeKind::ForStatement: {
      auto* s = as<NodeKind::ForStatement>(node);
      write("for (");
      if (s->init) {
        if (s->init->type == NodeKind::VariableDeclaration) {
          // printVariableDeclaration() does not flush comments before the declaration or mark it,
          // so both are done here. Nor does it write a `;`, which the loop head supplies.
          flushInlineBefore(s->init);
          mark(s->init);
          printVariableDeclaration(s->init, true);
        } else {
          bool parens = forHeadNeedsParens(s->init, false);
          if (parens) write('(');
          // Inside added parentheses `in` is harmless, so the restriction applies only when the
          // initializer stands bare.
          printExpr(s->init, Prec::Lowest, parens ? 0 : ctx::kForbidIn);
          if (parens) write(')');
        }
      }
      // Both semicolons are written even when the parts are missing, so a loop with none of them
      // prints as `for (;;)`.
      write(';');
      if (s->test) {
        space();
        printExpr(s->test, Prec::Lowest);
      }
      write(';');
      if (s->update) {
        space();
        printExpr(s->update, Prec::Lowest);
      }
      write(')');
      printBody(s->body);
      break;
    }
    case NodeKind::ForInStatement:
    case NodeKind::ForOfStatement: {
      bool isOf = node->type == NodeKind::ForOfStatement;
      const Node* left =
          isOf ? as<NodeKind::ForOfStatement>(node)->left : as<NodeKind::ForInStatement>(node)->left;
      const Node* right =
          isOf ? as<NodeKind::ForOfStatement>(node)->right : as<NodeKind::ForInStatement>(node)->right;
      const Node* body =
          isOf ? as<NodeKind::ForOfStatement>(node)->body : as<NodeKind::ForInStatement>(node)->body;
      write("for ");
      if (isOf && as<NodeKind::ForOfStatement>(node)->isAwait) write("await ");
      write('(');
      if (left && left->type == NodeKind::VariableDeclaration) {
        flushInlineBefore(left);
        mark(left);
        printVariableDeclaration(left, true);
      } else if (left) {
        bool parens = forHeadNeedsParens(left, isOf);
        if (parens) write('(');
        printPattern(left);
        if (parens) write(')');
      }
      write(isOf ? " of " : " in ");
      // `of` takes a single assignment expression, so a comma expression there needs parentheses,
      // as in `for (x of (a, b))`. After `in` a full expression is allowed: `for (x in a, b)`.
      printExpr(right, isOf ? Prec::Assign : Prec::Lowest);
      write(')');
      printBody(body);
      break;
    }
    case NodeKind::VariableDeclaration:
      printVariableDeclaration(node, false);
      write(';');
      break;
    case NodeKind::FunctionDeclaration:
    case NodeKind::TSDeclareFunction:
      printFunction(cast<Function>(node), false);
      break;
    case NodeKind::ClassDeclaration:
    case NodeKind::ClassExpression:
      printClass(cast<Class>(node));
      break;
    case NodeKind::ImportDeclaration:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportDefaultDeclaration:
    case NodeKind::ExportAllDeclaration:
      printModuleDeclaration(node);
      break;
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::TSInterfaceDeclaration:
    case NodeKind::TSEnumDeclaration:
    case NodeKind::TSModuleDeclaration:
    case NodeKind::TSImportEqualsDeclaration:
    case NodeKind::TSExportAssignment:
    case NodeKind::TSNamespaceExportDeclaration:
      printTsDeclaration(node);
      break;
    default:
      // A bare expression gets the same start position and `;` as an expression statement. A node
      // of any other kind not listed above prints nothing.
      if (isExpression(node)) {
        // An expression placed in a statement list.
        stmtStart_ = pos();
        printExpr(node, Prec::Lowest);
        write(';');
      }
      break;
  }
  if (generated) dropCommentsIn(node->span);
}

}  // namespace jsx::syntax::detail
