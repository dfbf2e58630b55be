// Event attributes: delegation through `$$<event>` node properties and one module-level
// `_$delegateEvents([...])` call, the `_$addEvent` helper, or a direct `addEventListener`.

#include "dom/dom_transformer.h"

namespace jsx::dom {

using namespace jsx::syntax;

namespace {

constexpr std::string_view kDefaultDelegatedEvents[] = {
    "click",       "input",       "keyup",       "focusin",    "keydown",    "mouseup",
    "dblclick",    "focusout",    "mouseout",    "touchend",   "mousedown",  "mousemove",
    "mouseover",   "pointerup",   "touchmove",   "pointerout", "touchstart", "beforeinput",
    "contextmenu", "pointerdown", "pointermove", "pointerover"};

// A copy of one element of an array handler, for the kinds that can stand alone.
Node* copyHandlerPart(Arena& arena, Node* element) {
  if (!element) return nullptr;
  switch (element->type) {
    case NodeKind::Identifier:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::CallExpression:
      return cloneNode(arena, element);
    case NodeKind::Literal: {
      auto kind = as<NodeKind::Literal>(element)->literalKind;
      return kind == LiteralKind::Number || kind == LiteralKind::String ? cloneNode(arena, element) : nullptr;
    }
    case NodeKind::MemberExpression: {
      auto* m = as<NodeKind::MemberExpression>(element);
      bool staticAccess =
          !m->computed && !m->optional && m->property && m->property->type == NodeKind::Identifier;
      return staticAccess ? cloneNode(arena, element) : nullptr;
    }
    default:
      return nullptr;
  }
}

// `[handler]` or `[handler, data, ...]` taken apart; `handler` is null when the array has no
// usable form (empty, or a part that cannot stand alone), `data` only with two or more elements.
struct ArrayHandler {
  Node* handler = nullptr;
  Node* data = nullptr;
};

// Looks at the first two elements only; later ones are ignored.
ArrayHandler splitArrayHandler(Arena& arena, const ArrayExpression* array) {
  ArrayHandler out;
  if (array->elements.empty()) return out;
  Node* handler = copyHandlerPart(arena, array->elements[0]);
  if (array->elements.size() == 1) {
    out.handler = handler;
    return out;
  }
  Node* data = copyHandlerPart(arena, array->elements[1]);
  // Both parts or neither: if the data can't be copied the handler is dropped as well, so the
  // caller falls back instead of silently losing the data.
  if (handler && data) out = {handler, data};
  return out;
}

// The listener an array handler gives addEventListener: the handler alone, or with data
// `(e) => handler(data, e)` (the bound data first); null when the array has no usable form.
Node* arrayListener(Arena& arena, const ArrayExpression* array, Span span) {
  ArrayHandler parts = splitArrayHandler(arena, array);
  if (!parts.handler || !parts.data) return parts.handler;
  Node* call =
      shared::makeCall(arena, parts.handler, {parts.data, shared::makeIdentifier(arena, "e", span)}, span);
  return shared::makeArrowBlock(arena,
                                shared::makeNodeList(arena, {shared::makeIdentifier(arena, "e", span)}),
                                shared::makeNodeList(arena, {shared::makeReturn(arena, call, span)}), span);
}

}  // namespace

void DomTransformer::compileEvent(ElementContext& context, std::string_view attributeName, Node* handler) {
  Span span = handler->span;
  std::string event(attributeName.substr(2));
  for (char& ch : event)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
  std::string_view n = arena_.copy(event);

  bool delegatable = false;
  if (options_.delegateEvents) {
    for (auto d : kDefaultDelegatedEvents) delegatable = delegatable || d == n;
    for (const auto& d : options_.delegatedEvents) delegatable = delegatable || d == n;
  }
  auto push = [&](Node* statement) { context.statements.push_back(statement); };
  auto exprStatement = [&](Node* e) { return shared::makeExpressionStatement(arena_, e, span); };
  Node* element = ident(context.elementVar, span);
  auto* array = as<NodeKind::ArrayExpression>(handler);

  if (delegatable) {
    Node* h = nullptr;
    Node* data = nullptr;
    bool delegate = false;
    if (array) {
      ArrayHandler parts = splitArrayHandler(arena_, array);
      h = parts.handler;
      data = parts.data;
      delegate = h != nullptr;
    } else if (handler->type == NodeKind::ArrowFunctionExpression ||
               handler->type == NodeKind::FunctionExpression) {
      h = handler;
      delegate = true;
    } else if (auto* id = as<NodeKind::Identifier>(handler); id && isKnownName(id->name)) {
      h = handler;
      delegate = true;
    }
    if (!delegate) {
      // The runtime stores the handler on the node like a delegated one, so the event must be
      // registered for delegation all the same.
      addDelegatedEvent(n);
      Node* call = shared::makeCall(arena_, helper(Helper::AddEvent, span),
                                    {element, shared::makeStringLiteral(arena_, n, span), handler,
                                     shared::makeBooleanLiteral(arena_, true, span)},
                                    span);
      push(exprStatement(call));
      return;
    }
    addDelegatedEvent(n);
    Node* assign = exprStatement(shared::makeAssignment(
        arena_, shared::makeMember(arena_, element, arena_.concat({"$$", n}), span), h, span));
    Node* s = assign;
    if (data) {
      Node* dataAssign = exprStatement(shared::makeAssignment(
          arena_,
          shared::makeMember(arena_, ident(context.elementVar, span), arena_.concat({"$$", n, "Data"}), span),
          data, span));
      s = shared::makeBlock(arena_, shared::makeNodeList(arena_, {assign, dataAssign}), span);
    }
    if (options_.hydratable) {
      Node* run =
          exprStatement(shared::makeCall(arena_, helper(Helper::RunHydrationEvents, span), NodeList{}, span));
      s = shared::makeBlock(arena_, shared::makeNodeList(arena_, {s, run}), span);
    }
    push(s);
    return;
  }

  auto listen = [&](Node* listener) {
    Node* callee = member(element, "addEventListener", span);
    push(exprStatement(
        shared::makeCall(arena_, callee, {shared::makeStringLiteral(arena_, n, span), listener}, span)));
  };
  if (array) {
    Node* listener = arrayListener(arena_, array, span);
    return listen(listener ? listener : handler);
  }
  if (auto* id = as<NodeKind::Identifier>(handler)) {
    if (isFunctionName(id->name)) return listen(handler);
    Node* call = shared::makeCall(arena_, helper(Helper::AddEvent, span),
                                  {element, shared::makeStringLiteral(arena_, n, span), handler}, span);
    push(exprStatement(call));
    return;
  }
  listen(handler);
}

void DomTransformer::compileListener(ElementContext& context, std::string_view name, Node* handler,
                                     bool capture) {
  Span span = handler->span;
  Node* element = ident(context.elementVar, span);
  Node* event = shared::makeStringLiteral(arena_, name, span);
  Node* call;
  if (!capture) {
    // The helper takes every handler form (a function, `[handler, data]`) as the plain
    // non-delegated events do.
    call = shared::makeCall(arena_, helper(Helper::AddEvent, span), {element, event, handler}, span);
  } else {
    // The platform's own capture flag; an array handler is unpacked as for the plain
    // non-delegated events.
    Node* listener = handler;
    if (auto* array = as<NodeKind::ArrayExpression>(handler))
      if (Node* unpacked = arrayListener(arena_, array, span)) listener = unpacked;
    call = shared::makeCall(arena_, member(element, "addEventListener", span),
                            {event, listener, shared::makeBooleanLiteral(arena_, true, span)}, span);
  }
  context.statements.push_back(shared::makeExpressionStatement(arena_, call, span));
}

}  // namespace jsx::dom
