// The program walk every output mode shares: where JSX is replaced, where the statements an
// element needs are placed, the bindings later code may treat as constants, and `this` aliasing.

#include "shared/program_walk.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "shared/builders.h"
#include "shared/expression_kinds.h"
#include "shared/helpers.h"
#include "shared/text_search.h"
#include "syntax/ast/bound_names.h"

namespace jsx::shared {

using namespace jsx::syntax;

ProgramWalk::ProgramWalk(Arena& arena, std::string_view sourceText, const JsxPresence& jsx)
    : arena_(arena), sourceText_(sourceText), jsxPresence_(jsx) {
  // The hooks look for JSX and rewrite arrows and statement lists; leaves hold none of them.
  skipLeaves_ = true;
}

ProgramWalk::~ProgramWalk() = default;

size_t NameSet::slotOf(std::string_view name) const {
  // FNV-1a: names are short, and a library hash costs more than the probe it saves.
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  const size_t mask = slotCount_ - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask)
    if (!slots_[i].data() || slots_[i] == name) return i;
}

bool NameSet::contains(Arena& arena, std::string_view name) {
  for (; indexed_ < log_.size(); ++indexed_) {
    // At most half full, so every probe ends at an empty slot.
    if (2 * (used_ + 1) > slotCount_) {
      std::string_view* old = slots_;
      const size_t oldCount = slotCount_;
      slotCount_ = std::max<size_t>(64, 2 * slotCount_);
      slots_ = static_cast<std::string_view*>(
          arena.allocate(sizeof(std::string_view) * slotCount_, alignof(std::string_view)));
      std::uninitialized_value_construct_n(slots_, slotCount_);
      for (size_t k = 0; k < oldCount; ++k)
        if (old[k].data()) slots_[slotOf(old[k])] = old[k];
    }
    std::string_view& slot = slots_[slotOf(log_[static_cast<uint32_t>(indexed_)])];
    if (!slot.data()) {
      slot = log_[static_cast<uint32_t>(indexed_)];
      ++used_;
    }
  }
  return slotCount_ != 0 && slots_[slotOf(name)].data();
}

void ProgramWalk::beginStatements() {
  topLevel_.depth = depth_++;
}

void ProgramWalk::transformStatement(Node* statement, NodeList& out) {
  Node* s = processStatement(topLevel_, statement, out);
  out.push(arena_, s);
}

void ProgramWalk::endStatements() {
  --depth_;
  if (!error_ && overflowed()) recordError(nestedTooDeeply());
}

void ProgramWalk::recordError(const TransformError& error, const Node* failed) {
  error_ = error;
  error_->fromTransformer = true;
  // The text and its position always describe the same failure.
  if (error_->offset < 0 && failed) error_->offset = static_cast<long>(failed->span.start);
}

void ProgramWalk::shareWalkState(ProgramWalk& outer) {
  state_ = outer.state_;
  // Deeper than any list that places a declaration: a `this` alias stays pending for `outer`,
  // except inside the ordinary functions this walk meets, whose `this` is their own.
  depth_ = 2;
}

std::string_view ProgramWalk::sourceOf(const Node* node) const {
  if (!node || node->span.end > sourceText_.size() || node->span.start > node->span.end) return {};
  return sourceText_.substr(node->span.start, node->span.end - node->span.start);
}

StaticValue ProgramWalk::staticValue(const Node* expression) {
  return staticExpressionValue(arena_, expression, state_->constBindings);
}

Result<Node*> ProgramWalk::elementToExpression(Node* element) {
  auto r = compileElement(element);
  if (!r) return r.error();
  if (r->statements.empty()) return r->expression;
  // `(() => { statements; return expression; })()`. The list is the result's own, made with
  // room for the return, so it takes it in place.
  Span span = element->span;
  NodeList body = r->statements;
  body.push(arena_, makeReturn(arena_, r->expression, span));
  Node* arrow = makeArrowBlock(arena_, NodeList{}, body, span);
  return static_cast<Node*>(makeCall(arena_, arrow, NodeList{}, span));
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

void ProgramWalk::processStatements(NodeList& list) {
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

Node* ProgramWalk::processStatement(StatementRun& run, Node* s, NodeList& before) {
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
    jsx = unwrapParentheses(ret->argument);
  }
  NodeList held;
  bool walk = true;
  // The slot an element transform filled: generated code is not walked again.
  Node** replaced = nullptr;
  if (jsx && jsx->type == NodeKind::JSXElement) {
    auto r = compileElement(jsx);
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
    auto r = compileFragment(as<NodeKind::JSXFragment>(jsx));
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
    if (s->type == NodeKind::FunctionDeclaration)
      walkFunctionWithOwnThis(s);
    else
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

namespace {

/// Visits what a class element evaluates outside the class body: its decorators and a computed
/// key. False for elements that have neither (static blocks, index signatures).
bool visitOutsideOfBody(Walker& walker, Node* element) {
  NodeList* decorators = nullptr;
  Node** key = nullptr;
  bool computed = false;
  switch (element->type) {
    case NodeKind::MethodDefinition:
    case NodeKind::TSAbstractMethodDefinition: {
      auto* m = cast<Method>(element);
      decorators = &m->decorators;
      key = &m->key;
      computed = m->computed;
      break;
    }
    case NodeKind::PropertyDefinition:
    case NodeKind::TSAbstractPropertyDefinition:
    case NodeKind::AccessorProperty:
    case NodeKind::TSAbstractAccessorProperty: {
      auto* f = cast<FieldDef>(element);
      decorators = &f->decorators;
      key = &f->key;
      computed = f->computed;
      break;
    }
    default:
      return false;
  }
  for (uint32_t i = 0; i < decorators->size(); ++i)
    if ((*decorators)[i]) walker.visit((*decorators)[i]);
  if (computed && *key) walker.visit(*key);
  return true;
}

}  // namespace

void ProgramWalk::processClassElement(Node*& element) {
  if (error_ || !element) return;
  if (!visitOutsideOfBody(*this, element)) {
    // Static blocks (their body is a statement list), index signatures and the rest.
    walkChildren(element);
    return;
  }
  switch (element->type) {
    case NodeKind::MethodDefinition:
    case NodeKind::TSAbstractMethodDefinition: {
      auto* m = cast<Method>(element);
      if (m->value && !error_) walkFunctionWithOwnThis(m->value);
      return;
    }
    case NodeKind::PropertyDefinition:
    case NodeKind::TSAbstractPropertyDefinition: {
      auto* p = cast<FieldDef>(element);
      if (p->value && !error_) {
        // The initializer's `this` is the instance: an alias the enclosing code has pending
        // (a class inside a prop value) is not the initializer's to declare.
        std::optional<std::string_view> enclosing = std::exchange(state_->pendingSelf, std::nullopt);
        processFieldInitializer(p);
        if (enclosing) state_->pendingSelf = enclosing;
      }
      return;
    }
    case NodeKind::AccessorProperty:
    case NodeKind::TSAbstractAccessorProperty: {
      auto* p = cast<FieldDef>(element);
      if (p->value && !error_) visit(p->value);
      return;
    }
    default:
      return;
  }
}

// A field initializer runs with `this` bound to the instance, so the alias its JSX needed is
// declared inside the initializer rather than in front of the class.
void ProgramWalk::processFieldInitializer(FieldDef* field) {
  Span span = field->span;
  auto* arrow = as<NodeKind::ArrowFunctionExpression>(field->value);
  bool expressionArrow = arrow && arrow->expression;
  Node* body = expressionArrow ? arrow->body : field->value;
  if (body && body->type == NodeKind::JSXElement) {
    auto r = compileElement(body);
    if (!r) {
      recordError(r.error(), body);
      return;
    }
    NodeList statements;
    if (Node* self = takeSelfDeclaration(span)) statements.push(arena_, self);
    for (Node* s : r->statements) statements.push(arena_, s);
    if (expressionArrow) {
      // `render = () => <div/>` becomes `render = () => { return _tmpl$(); }`.
      statements.push(arena_, makeReturn(arena_, r->expression, body->span));
      arrow->body = makeBlock(arena_, statements, body->span);
      arrow->expression = false;
    } else {
      field->value =
          statements.empty() ? r->expression : makeIife(arena_, statements, r->expression, body->span);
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
      NodeList statements = makeNodeList(arena_, {self, makeReturn(arena_, arrow->body, arrow->body->span)});
      arrow->body = makeBlock(arena_, statements, arrow->body->span);
      arrow->expression = false;
    }
    return;
  }
  if (body->type == NodeKind::JSXFragment) {
    auto r = compileFragment(as<NodeKind::JSXFragment>(body));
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
    field->value = makeIife(arena_, makeNodeList(arena_, {self}), field->value, field->value->span);
}

void ProgramWalk::processExpression(Node*& slot) {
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
    auto r = compileFragment(as<NodeKind::JSXFragment>(slot));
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
        NodeList body = makeNodeList(arena_, {self, makeReturn(arena_, arrow->body, bodySpan)});
        arrow->body = makeBlock(arena_, body, arrow->span);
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
  if (slot->type == NodeKind::FunctionExpression)
    walkFunctionWithOwnThis(slot);
  else
    walkChildren(slot);
}

void ProgramWalk::walkFunctionWithOwnThis(Node* function) {
  // The function binds its own `this`: the statements of its body declare the aliases its JSX
  // needs, as a top-level function's do, and an alias the enclosing code has pending is not
  // theirs to declare.
  std::optional<std::string_view> enclosing = std::exchange(state_->pendingSelf, std::nullopt);
  uint32_t depth = std::exchange(depth_, 1);
  walkChildren(function);
  depth_ = depth;
  if (enclosing) state_->pendingSelf = enclosing;
}

// ---- Bindings ------------------------------------------------------------------------------

void ProgramWalk::recordBindings(Node* statement) {
  if (!statement) return;
  if (auto* decl = as<NodeKind::VariableDeclaration>(statement)) {
    if (decl->kind == "const")
      for (Node* d : decl->declarations)
        if (auto* vd = as<NodeKind::VariableDeclarator>(d); vd && vd->id)
          state_->unnamedBindings.push(arena_, vd->id);
    for (Node* d : decl->declarations) {
      auto* vd = as<NodeKind::VariableDeclarator>(d);
      if (!vd || !vd->init) continue;
      auto* id = as<NodeKind::Identifier>(vd->id);
      if (!id) continue;
      StaticValue v = staticOperandValue(arena_, vd->init, state_->constBindings);
      if (!v.isStatic()) continue;
      state_->constBindings.set(id->name, v);
    }
    return;
  }
  if (auto* fn = as<NodeKind::FunctionDeclaration>(statement)) {
    if (auto* id = as<NodeKind::Identifier>(fn->id)) state_->functionNames.add(arena_, id->name);
    return;
  }
  if (statement->type == NodeKind::ImportDeclaration) state_->unnamedBindings.push(arena_, statement);
}

bool ProgramWalk::isKnownName(std::string_view name) {
  if (!state_->unnamedBindings.empty()) nameBindings();
  return state_->knownNames.contains(arena_, name);
}

void ProgramWalk::nameBindings() {
  NameSet& names = state_->knownNames;
  for (const Node* binding : state_->unnamedBindings) {
    if (auto* imp = as<NodeKind::ImportDeclaration>(binding)) {
      for (const Node* specifier : imp->specifiers) {
        if (auto* id = as<NodeKind::Identifier>(importLocal(specifier))) names.add(arena_, id->name);
      }
      continue;
    }
    forEachBoundName(guard_, binding,
                     [&](const Node* id) { names.add(arena_, as<NodeKind::Identifier>(id)->name); });
  }
  state_->unnamedBindings.clear();
}

// ---- `this` aliasing -----------------------------------------------------------------------

Identifier* ProgramWalk::selfReference(Span span) {
  if (!state_->pendingSelf) state_->pendingSelf = uniqueName(arena_, "_self", state_->selfCounter);
  return makeIdentifier(arena_, *state_->pendingSelf, span);
}

Node* ProgramWalk::takeSelfDeclaration(Span span) {
  if (!state_->pendingSelf) return nullptr;
  std::string_view name = *state_->pendingSelf;
  state_->pendingSelf.reset();
  return makeVariableDeclaration(arena_, "const", name, makeThis(arena_, span), span);
}

namespace {

/// Replaces the reads of the enclosing `this`. Ordinary functions, class bodies and object
/// methods and accessors (whose values are function expressions) have a `this` of their own,
/// bound by their caller at run time: the walk does not enter them. A class's decorators,
/// `extends` clause and computed keys are evaluated outside its body, so they are rewritten.
class ThisRewriter : public Walker {
 public:
  explicit ThisRewriter(ProgramWalk& walk) : walk_(walk) { skipLeaves_ = true; }
  void visitExpression(Node*& slot) override {
    switch (slot->type) {
      case NodeKind::ThisExpression:
        slot = walk_.selfReference(slot->span);
        return;
      case NodeKind::FunctionExpression:
      case NodeKind::TSEmptyBodyFunctionExpression:
        return;
      default:
        walkChildren(slot);
        return;
    }
  }
  void visitStatementList(NodeList& list) override {
    for (uint32_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->type != NodeKind::FunctionDeclaration) visit(list[i]);
  }
  void visitClassElement(Node*& element) override {
    // Static blocks run with the class as `this`; index signatures hold types only.
    visitOutsideOfBody(*this, element);
  }

 private:
  ProgramWalk& walk_;
};

}  // namespace

void ProgramWalk::rewriteThis(Node*& slot) {
  if (!slot || rewrittenScopes_) return;
  // The commonest values, a name or a literal, hold no `this` whatever their text.
  if (slot->type == NodeKind::Identifier || slot->type == NodeKind::Literal) return;
  // `this` is a keyword, never spelled with escapes: input code without the word holds no read
  // of it, and a search of its text costs less than a walk of its nodes. A class's decorators
  // stand before its span, so a class is walked regardless.
  const Span span = slot->span;
  if (!(slot->flags & NodeFlags::Generated) && slot->type != NodeKind::ClassExpression &&
      span.start <= span.end && span.end <= sourceText_.size() &&
      !containsText(sourceText_.substr(span.start, span.end - span.start), "this"))
    return;
  // One rewriter serves the call: measuring the stack for a new one costs more than a small walk.
  if (!thisRewriter_) thisRewriter_ = std::make_unique<ThisRewriter>(*this);
  thisRewriter_->visit(slot);
  if (thisRewriter_->overflowed() && !error_) recordError(nestedTooDeeply());
}

}  // namespace jsx::shared
