// Effects and refs: the two effect shapes, property assignments on element nodes, and the `ref`
// attribute of native elements.

#include "dom/dom_transformer.h"
#include "shared/liveness.h"
#include "shared/refs.h"

namespace jsx::dom {

using namespace jsx::syntax;

namespace {

// Builds `effect(() => value, (params) => { update })`. `update` goes into the block as it is, so
// it must already be a statement, and it should read the value through a parameter: `value` itself
// belongs to the first arrow.
Node* effectCall(DomTransformer& c, Node* value, NodeList params, Node* update) {
  Arena& a = c.arena();
  Span span = value->span;
  Node* compute = shared::makeThunk(a, value, span);
  Node* apply = shared::makeArrowBlock(a, params, shared::makeNodeList(a, {update}), span);
  Node* call = shared::makeCall(a, c.helper(Helper::Effect, span), {compute, apply}, span);
  return shared::makeExpressionStatement(a, call, span);
}

}  // namespace

bool DomTransformer::appliesInEffect(const Node* value) {
  return options_.effectWrapper && shared::isLiveValue(*this, value);
}

Node* DomTransformer::reactiveUpdate(Node* value, Node* update) {
  return effectCall(*this, value, shared::makeNodeList(arena_, {ident("_v$", value->span)}), update);
}

// Same shape as reactiveUpdate, but `update` may also refer to `_$p`, the second parameter of the
// apply arrow.
Node* DomTransformer::reactiveUpdateWithPrevious(Node* value, Node* update) {
  return effectCall(*this, value,
                    shared::makeNodeList(arena_, {ident("_v$", value->span), ident("_$p", value->span)}),
                    update);
}

Node* DomTransformer::assignElementProperty(std::string_view elementVar, std::string_view name, Node* value,
                                            Span span) {
  Node* target = member(ident(elementVar, span), name, span);
  return shared::makeExpressionStatement(arena_, shared::makeAssignment(arena_, target, value, span), span);
}

// For `_el$`, `title` and a live value `v` this gives `effect(() => v, (_v$) => { _el$.title =
// _v$; })`; otherwise the plain statement `_el$.title = v`.
Node* DomTransformer::setElementProperty(std::string_view elementVar, std::string_view name, Node* value,
                                         Span span) {
  if (!appliesInEffect(value)) return assignElementProperty(elementVar, name, value, span);
  return reactiveUpdate(value, assignElementProperty(elementVar, name, ident("_v$", span), span));
}

void DomTransformer::compileRef(ElementContext& context, Node* r) {
  Span span = r->span;
  Node* refHelper = helper(Helper::Ref, span);
  // A function literal is known to be callable and cannot be an assignment target, so it needs
  // neither the variable nor the run-time test below.
  if (r->type == NodeKind::ArrowFunctionExpression || r->type == NodeKind::FunctionExpression) {
    Node* call = shared::makeCall(
        arena_, refHelper, {shared::makeThunk(arena_, r, span), ident(context.elementVar, span)}, span);
    context.statements.push_back(shared::makeExpressionStatement(arena_, call, span));
    return;
  }
  // The variable makes the ref expression's value be read once, though both the test and the call
  // use it. `var` is not scoped to the block, hence a fresh name for each ref. The initializer
  // takes a copy because `r` itself goes to assignTo below.
  std::string_view name = refName();
  Node* declaration = shared::makeVariableDeclaration(arena_, "var", name, copy(r), span);
  Node* call = shared::makeCall(
      arena_, refHelper,
      {shared::makeThunk(arena_, ident(name, span), span), ident(context.elementVar, span)}, span);
  Node* test = shared::refCallableTest(arena_, ident(name, span), span);
  // With `box` as the ref, the block is `var _ref$ = box;` and then `test ? ref(() => _ref$, _el$)
  // : box = _el$`. When assignTo yields null there is nothing to assign, and only `test &&
  // ref(...)` remains.
  Node* assign = shared::assignTo(arena_, r, ident(context.elementVar, span), span);
  Node* update = assign ? static_cast<Node*>(shared::makeConditional(arena_, test, call, assign, span))
                        : static_cast<Node*>(shared::makeLogical(arena_, Op::And, test, call, span));
  NodeList body =
      shared::makeNodeList(arena_, {declaration, shared::makeExpressionStatement(arena_, update, span)});
  context.statements.push_back(shared::makeBlock(arena_, body, span));
}

}  // namespace jsx::dom
