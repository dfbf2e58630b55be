// The DOM transformer's walk over the program: where JSX is replaced, where the statements an
// element needs are placed, the bindings later code may treat as constants, and `this` aliasing.

#include "dom/dom_transformer.h"

#include "dom/dom_compiler.h"
#include "shared/expression_kinds.h"

namespace jsx::dom {

using namespace jsx::syntax;

// ---- Public face ---------------------------------------------------------------------------

DomTransformer::DomTransformer(Arena& arena, std::string_view sourceText, std::string_view moduleName,
                               const shared::DomOptions& options)
    : impl_(std::make_unique<DomCompiler>(arena, sourceText, moduleName, options)) {}
DomTransformer::~DomTransformer() = default;

void DomTransformer::transformProgram(Program* program) {
  impl_->transformProgram(program);
}
const std::optional<std::string>& DomTransformer::error() const {
  return impl_->error();
}
long DomTransformer::errorOffset() const {
  return impl_->errorOffset();
}
void DomTransformer::emitRuntimeImports(Program* program) {
  impl_->emitImports(program);
}
void DomTransformer::beginStatements() {
  impl_->beginStatements();
}
void DomTransformer::transformStatement(Node* statement, NodeList& out) {
  impl_->transformStatement(statement, out);
}
void DomTransformer::endStatements() {
  impl_->endStatements();
}
void DomTransformer::runtimeStatements(NodeList& header, NodeList& footer) {
  impl_->runtimeStatements(header, footer);
}
Result<Node*> DomTransformer::elementToExpression(Node* element) {
  return impl_->elementToExpression(element);
}
void DomTransformer::recordError(const TransformError& error) {
  impl_->recordError(error);
}

// ---- Compiler ------------------------------------------------------------------------------

DomCompiler::DomCompiler(Arena& arena, std::string_view sourceText, std::string_view moduleName,
                         const shared::DomOptions& options)
    : arena_(arena),
      sourceText_(sourceText),
      options_(options),
      registry_(arena, shared::OutputMode::Dom, moduleName),
      jsxPresence_(sourceText) {
  // The hooks look for JSX and rewrite arrows and statement lists; leaves hold none of them.
  skipLeaves_ = true;
}

void DomCompiler::transformProgram(Program* program) {
  if (!program) return;
  processStatements(program->body);
  if (!error_ && overflowed()) recordError(nestedTooDeeply());
}

void DomCompiler::beginStatements() {
  topLevel_.depth = depth_++;
}

void DomCompiler::transformStatement(Node* statement, NodeList& out) {
  Node* s = processStatement(topLevel_, statement, out);
  out.push(arena_, s);
}

void DomCompiler::endStatements() {
  --depth_;
  if (!error_ && overflowed()) recordError(nestedTooDeeply());
}

shared::DomRuntimeImports DomCompiler::runtimeImports() const {
  shared::DomRuntimeImports dom;
  dom.helpers = &registry_;
  dom.templates = templates_;
  dom.delegatedEvents = delegatedEvents_;
  return dom;
}

void DomCompiler::emitImports(Program* program) {
  shared::emitRuntimeImports(program, runtimeImports());
}

void DomCompiler::runtimeStatements(NodeList& header, NodeList& footer) {
  shared::domRuntimeStatements(runtimeImports(), header, footer);
}

void DomCompiler::recordError(const TransformError& error, const Node* failed) {
  std::string text = errorStatusName(error.status);
  if (!error.reason.empty()) {
    text += ", ";
    text += error.reason;
  }
  error_ = std::move(text);
  // The text and its position always describe the same failure.
  errorOffset_ = error.offset >= 0 ? error.offset : failed ? static_cast<long>(failed->span.start) : -1;
}

std::string_view DomCompiler::sourceOf(const Node* node) const {
  if (!node || node->span.end > sourceText_.size() || node->span.start > node->span.end) return {};
  return sourceText_.substr(node->span.start, node->span.end - node->span.start);
}

shared::StaticValue DomCompiler::staticValue(const Node* expression) {
  return shared::staticExpressionValue(arena_, expression, constBindings_);
}

bool DomCompiler::isKnownName(std::string_view name) const {
  return knownNames_.contains(name);
}

bool DomCompiler::isFunctionName(std::string_view name) const {
  return functionNames_.contains(name);
}

void DomCompiler::addDelegatedEvent(std::string_view name) {
  registry_.markUsed(Helper::DelegateEvents);
  for (auto n : delegatedEvents_)
    if (n == name) return;
  delegatedEvents_.push_back(name);
}

namespace {

// The declarator of a declaration with exactly one declarator that has an initializer (else null).
VariableDeclarator* singleDeclarator(Node* statement) {
  auto* decl = as<NodeKind::VariableDeclaration>(statement);
  if (!decl || decl->declarations.size() != 1) return nullptr;
  auto* d = as<NodeKind::VariableDeclarator>(decl->declarations[0]);
  return d && d->init ? d : nullptr;
}

// A statement whose decorators may stand before its span: a class, or the export of one.
bool mayBeDecorated(const Node* statement) {
  switch (statement->type) {
    case NodeKind::ClassDeclaration:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportDefaultDeclaration:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DomCompiler::processStatements(NodeList& list) {
  StatementRun run;
  run.depth = depth_++;
  // Most lists gain no statement: they are edited in place, and only a list that does is
  // copied, once, from the first insertion on.
  NodeList out;
  NodeList before;
  bool rebuilt = false;
  for (uint32_t i = 0; i < list.size(); ++i) {
    Node* s = processStatement(run, list[i], before);
    if (!before.empty()) {
      if (!rebuilt) {
        // Room for what goes in now, so the common case (one element returned) never regrows.
        out.reserve(arena_, list.size() + before.size() + 2);
        for (uint32_t k = 0; k < i; ++k) out.push(arena_, list[k]);
        rebuilt = true;
      }
      for (Node* b : before) out.push(arena_, b);
      before.erase(0, before.size());
    }
    if (rebuilt)
      out.push(arena_, s);
    else
      list[i] = s;
  }
  if (rebuilt) list = out;
  --depth_;
}

Node* DomCompiler::processStatement(StatementRun& run, Node* s, NodeList& before) {
  if (error_ || !s) return s;
  // Source bytes from the end of the previous statement: a class's decorators stand before the
  // statement's own span, so the gap is searched too.
  uint32_t from = run.havePrevious && run.previousEnd < s->span.start ? run.previousEnd : s->span.start;
  bool mayHoldJsx = (s->flags & NodeFlags::Generated) || (!run.havePrevious && mayBeDecorated(s)) ||
                    jsxPresence_.mayHoldJsx(from, s->span.end);
  run.previousEnd = s->span.end;
  run.havePrevious = true;
  // The slot of a declaration's initializer or a `return`'s argument that holds JSX; a
  // returned element loses its parentheses, a declared one keeps them and is left to the walk.
  Node** slot = nullptr;
  Node* jsx = nullptr;
  if (VariableDeclarator* d1 = singleDeclarator(s)) {
    slot = &d1->init;
    jsx = d1->init;
  } else if (auto* ret = as<NodeKind::ReturnStatement>(s); ret && ret->argument) {
    slot = &ret->argument;
    jsx = shared::unwrapParentheses(ret->argument);
  }
  NodeList held;
  bool walk = true;
  // The slot an element transform filled: generated code is not walked again.
  Node** replaced = nullptr;
  if (jsx && jsx->type == NodeKind::JSXElement) {
    auto r = transformDomElement(jsx);
    if (r) {
      *slot = r->expression;
      held = r->statements;
      walk = held.empty();
      replaced = slot;
    } else {
      recordError(r.error(), jsx);
      walk = false;
    }
  } else if (jsx && jsx->type == NodeKind::JSXFragment) {
    auto r = transformFragment(as<NodeKind::JSXFragment>(jsx));
    if (r)
      *slot = *r;
    else
      recordError(r.error(), jsx);
    walk = false;
  }
  if (walk && mayHoldJsx && !error_) {
    Node* generated = replaced ? *replaced : nullptr;
    if (replaced) *replaced = nullptr;
    Node* root = s;
    visit(root);
    s = root;
    if (replaced) *replaced = generated;
  }
  recordBindings(s);
  if (run.depth <= 1) {
    if (Node* self = takeSelfDeclaration(s->span)) {
      if (before.empty()) before.reserve(arena_, held.size() + 1);
      before.push(arena_, self);
    }
  }
  for (Node* h : held) before.push(arena_, h);
  return s;
}

void DomCompiler::processClassElement(Node*& element) {
  if (error_ || !element) return;
  auto visitDecoratorsAndKey = [&](NodeList& decorators, Node*& key, bool computed) {
    for (uint32_t i = 0; i < decorators.size(); ++i)
      if (decorators[i]) visit(decorators[i]);
    if (computed && key) visit(key);
  };
  switch (element->type) {
    case NodeKind::MethodDefinition:
    case NodeKind::TSAbstractMethodDefinition: {
      auto* m = cast<Method>(element);
      visitDecoratorsAndKey(m->decorators, m->key, m->computed);
      if (m->value && !error_) walkChildren(m->value);
      return;
    }
    case NodeKind::PropertyDefinition:
    case NodeKind::TSAbstractPropertyDefinition: {
      auto* p = cast<FieldDef>(element);
      visitDecoratorsAndKey(p->decorators, p->key, p->computed);
      if (p->value && !error_) processFieldInitializer(p);
      return;
    }
    case NodeKind::AccessorProperty:
    case NodeKind::TSAbstractAccessorProperty: {
      auto* p = cast<FieldDef>(element);
      visitDecoratorsAndKey(p->decorators, p->key, p->computed);
      if (p->value && !error_) visit(p->value);
      return;
    }
    default:
      // Static blocks (their body is a statement list), index signatures and the rest.
      walkChildren(element);
      return;
  }
}

// A field initializer runs with `this` bound to the instance, so the alias its JSX needed is
// declared inside the initializer rather than in front of the class.
void DomCompiler::processFieldInitializer(FieldDef* field) {
  Span span = field->span;
  auto* arrow = as<NodeKind::ArrowFunctionExpression>(field->value);
  bool expressionArrow = arrow && arrow->expression;
  Node* body = expressionArrow ? arrow->body : field->value;
  if (body && body->type == NodeKind::JSXElement) {
    auto r = transformDomElement(body);
    if (!r) {
      recordError(r.error(), body);
      return;
    }
    NodeList statements;
    if (Node* self = takeSelfDeclaration(span)) statements.push(arena_, self);
    for (Node* s : r->statements) statements.push(arena_, s);
    if (expressionArrow) {
      // `render = () => <div/>` becomes `render = () => { return _tmpl$(); }`.
      statements.push(arena_, shared::makeReturn(arena_, r->expression, body->span));
      arrow->body = shared::makeBlock(arena_, statements, body->span);
      arrow->expression = false;
    } else {
      field->value = statements.empty() ? r->expression
                                        : shared::makeIife(arena_, statements, r->expression, body->span);
    }
    return;
  }
  if (expressionArrow) {
    // The body is processed as an expression; an alias that its props needed is declared
    // inside the arrow, where `this` is the instance.
    for (uint32_t i = 0; i < arrow->params.size(); ++i)
      if (arrow->params[i]) visit(arrow->params[i]);
    if (arrow->body) visit(arrow->body);
    if (Node* self = takeSelfDeclaration(span)) {
      NodeList statements =
          shared::makeNodeList(arena_, {self, shared::makeReturn(arena_, arrow->body, arrow->body->span)});
      arrow->body = shared::makeBlock(arena_, statements, arrow->body->span);
      arrow->expression = false;
    }
    return;
  }
  if (body->type == NodeKind::JSXFragment) {
    auto r = transformFragment(as<NodeKind::JSXFragment>(body));
    if (!r) {
      recordError(r.error(), body);
      return;
    }
    field->value = *r;
  } else {
    visit(field->value);
    if (error_) return;
  }
  if (Node* self = takeSelfDeclaration(span))
    field->value =
        shared::makeIife(arena_, shared::makeNodeList(arena_, {self}), field->value, field->value->span);
}

void DomCompiler::processExpression(Node*& slot) {
  if (error_ || !slot) return;
  if (slot->type == NodeKind::JSXElement) {
    auto r = elementToExpression(slot);
    if (r)
      slot = *r;
    else
      recordError(r.error(), slot);
    return;
  }
  if (slot->type == NodeKind::JSXFragment) {
    auto r = transformFragment(as<NodeKind::JSXFragment>(slot));
    if (r)
      slot = *r;
    else
      recordError(r.error(), slot);
    return;
  }
  if (auto* arrow = as<NodeKind::ArrowFunctionExpression>(slot); arrow && arrow->expression && arrow->body) {
    NestedScope scope(*this);
    if (!scope.ok()) return;
    for (uint32_t i = 0; i < arrow->params.size(); ++i)
      if (arrow->params[i] && !isType(arrow->params[i])) visit(arrow->params[i]);
    // An expression body is processed as a statement list of one expression statement; such a
    // list gains nothing but a `this` alias, so the statement is only built when one is needed.
    Span bodySpan = arrow->body->span;
    bool skipped = error_.has_value();
    uint32_t d = depth_++;
    if (!skipped && guard_.enter()) {
      visit(arrow->body);
      guard_.leave();
    }
    --depth_;
    if (d <= 1 && !skipped) {
      if (Node* self = takeSelfDeclaration(bodySpan)) {
        NodeList body =
            shared::makeNodeList(arena_, {self, shared::makeReturn(arena_, arrow->body, bodySpan)});
        arrow->body = shared::makeBlock(arena_, body, arrow->span);
        arrow->expression = false;
      }
    }
    return;
  }
  // Source without `<` holds no JSX. Identifiers and classes are walked regardless: their
  // decorators stand before their span.
  if (!(slot->flags & NodeFlags::Generated) && slot->type != NodeKind::Identifier &&
      slot->type != NodeKind::ClassExpression && !jsxPresence_.mayHoldJsx(slot->span.start, slot->span.end))
    return;
  walkChildren(slot);
}

// ---- Bindings ------------------------------------------------------------------------------

void DomCompiler::addKnownName(std::string_view name) {
  knownNames_.add(name);
}

void DomCompiler::addPatternNames(Node* pattern) {
  if (!pattern) return;
  switch (pattern->type) {
    case NodeKind::Identifier:
      addKnownName(as<NodeKind::Identifier>(pattern)->name);
      break;
    case NodeKind::ObjectPattern:
      for (Node* p : as<NodeKind::ObjectPattern>(pattern)->properties) {
        if (auto* prop = as<NodeKind::Property>(p))
          addPatternNames(prop->value);
        else
          addPatternNames(p);
      }
      break;
    case NodeKind::ArrayPattern:
      for (Node* e : as<NodeKind::ArrayPattern>(pattern)->elements) addPatternNames(e);
      break;
    case NodeKind::RestElement:
      addPatternNames(as<NodeKind::RestElement>(pattern)->argument);
      break;
    case NodeKind::AssignmentPattern:
      addPatternNames(as<NodeKind::AssignmentPattern>(pattern)->left);
      break;
    default:
      break;
  }
}

void DomCompiler::recordBindings(Node* statement) {
  if (!statement) return;
  if (auto* decl = as<NodeKind::VariableDeclaration>(statement)) {
    if (decl->kind == "const")
      for (Node* d : decl->declarations)
        if (auto* vd = as<NodeKind::VariableDeclarator>(d)) addPatternNames(vd->id);
    for (Node* d : decl->declarations) {
      auto* vd = as<NodeKind::VariableDeclarator>(d);
      if (!vd || !vd->init) continue;
      auto* id = as<NodeKind::Identifier>(vd->id);
      if (!id) continue;
      shared::StaticValue v = shared::staticOperandValue(arena_, vd->init, constBindings_);
      if (!v.isStatic()) continue;
      constBindings_.set(id->name, v);
    }
    return;
  }
  if (auto* fn = as<NodeKind::FunctionDeclaration>(statement)) {
    if (auto* id = as<NodeKind::Identifier>(fn->id)) functionNames_.add(id->name);
    return;
  }
  if (auto* imp = as<NodeKind::ImportDeclaration>(statement)) {
    for (Node* specifier : imp->specifiers) {
      Node* local = nullptr;
      if (auto* s = as<NodeKind::ImportSpecifier>(specifier))
        local = s->local;
      else if (auto* s2 = as<NodeKind::ImportDefaultSpecifier>(specifier))
        local = s2->local;
      else if (auto* s3 = as<NodeKind::ImportNamespaceSpecifier>(specifier))
        local = s3->local;
      if (auto* id = as<NodeKind::Identifier>(local)) addKnownName(id->name);
    }
  }
}

// ---- `this` aliasing -----------------------------------------------------------------------

Identifier* DomCompiler::selfReference(Span span) {
  if (!pendingSelf_) pendingSelf_ = shared::uniqueName(arena_, "_self", selfCounter_);
  return ident(*pendingSelf_, span);
}

Node* DomCompiler::takeSelfDeclaration(Span span) {
  if (!pendingSelf_) return nullptr;
  std::string_view name = *pendingSelf_;
  pendingSelf_.reset();
  return shared::makeVariableDeclaration(arena_, "const", name, shared::makeThis(arena_, span), span);
}

namespace {

class ThisRewriter : public Walker {
 public:
  explicit ThisRewriter(DomCompiler& compiler) : compiler_(compiler) { skipLeaves_ = true; }
  void visitExpression(Node*& slot) override {
    if (slot->type == NodeKind::ThisExpression) {
      slot = compiler_.selfReference(slot->span);
      return;
    }
    walkChildren(slot);
  }

 private:
  DomCompiler& compiler_;
};

}  // namespace

void DomCompiler::rewriteThis(Node*& slot) {
  if (!slot || rewrittenScopes_) return;
  // `this` is a keyword, never spelled with escapes: input code without the word holds no read
  // of it, and a search of its text costs less than a walk of its nodes. A class's decorators
  // stand before its span, so a class is walked regardless.
  const Span span = slot->span;
  if (!(slot->flags & NodeFlags::Generated) && slot->type != NodeKind::ClassExpression &&
      span.start <= span.end && span.end <= sourceText_.size() &&
      sourceText_.substr(span.start, span.end - span.start).find("this") == std::string_view::npos)
    return;
  // One rewriter serves the call: measuring the stack for a new one costs more than a small walk.
  if (!thisRewriter_) thisRewriter_ = std::make_unique<ThisRewriter>(*this);
  thisRewriter_->visit(slot);
  if (thisRewriter_->overflowed() && !error_) recordError(nestedTooDeeply());
}

}  // namespace jsx::dom
