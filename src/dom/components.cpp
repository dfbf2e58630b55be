// Components and fragments in DOM output: `createComponent(Comp, props)` with getters for values
// that must be read lazily, `mergeProps` for spreads, the `children` prop and component refs;
// fragments become their single child or an array of their children.

#include "dom/dom_transformer.h"
#include "dom/expression_kinds.h"
#include "dom/jsx_children.h"
#include "shared/callee.h"
#include "shared/jsx_forms.h"
#include "shared/refs.h"
#include "shared/text_search.h"

namespace jsx::dom {

using namespace jsx::syntax;

namespace {

// The compiled `children` prop on its way to transformComponent. With `getter` set, `statements`
// followed by the return of `value` become the getter's body; without it `value` is a plain
// property, and `statements` is empty because only element children fill it, and they set `getter`
// too.
struct ComponentChildren {
  Node* value = nullptr;
  NodeList statements;
  bool getter = false;
};

}  // namespace

// Compiles a prop or child value in three steps: replace its `this` reads by the alias, process
// the expression, then hand it to wrapConditional. A bare `this` is the alias itself and needs
// none of these. The caller must use the returned node, since each step may replace the
// expression.
Node* DomTransformer::prepareDynamicValue(Node* expression) {
  if (expression->type == NodeKind::ThisExpression) return selfReference(expression->span);
  rewriteThis(expression);
  {
    // Opened only after rewriteThis has run, because rewriteThis does nothing inside a scope.
    // Swapping the two would leave `this` unreplaced.
    RewrittenScope rewritten(*this);
    processExpression(expression);
  }
  return wrapConditional(expression);
}

// Turns a child value into a function, so that it can be read again later. A call without
// arguments on a plain name already has one: `f()` gives `f`. Anything else, such as `f(1)` or
// `a.b()`, is put in a thunk. With `memoWrapper` set, the function is then passed to the memo
// helper.
Node* DomTransformer::memoChild(Node* e) {
  Node* v;
  auto* call = as<NodeKind::CallExpression>(e);
  if (call && call->arguments.empty() && call->callee && call->callee->type == NodeKind::Identifier)
    v = call->callee;
  else
    v = shared::makeThunk(arena_, e, e->span);
  if (!options_.memoWrapper) return v;
  return shared::makeCall(arena_, helper(Helper::Memo, e->span), {v}, e->span);
}

namespace {

// Collects the children in source order and returns nothing when none of them yields a value, in
// which case the component gets no `children` property. A single value is passed bare, several as
// an array. One child that must be read lazily turns the whole prop into a getter.
Result<std::optional<ComponentChildren>> compileComponentChildren(DomTransformer& c, NodeList& children) {
  Arena& a = c.arena();
  struct Item {
    Node* value;
    bool memo;
  };
  ComponentChildren out;
  // Comes before the reserve and the loop, so both see the list as the splice leaves it.
  shared::spliceFragmentChildren(a, children);
  // In the arena, at most one item a child: no heap allocation per component.
  ArenaVector<Item> items;
  items.reserve(a, children.size());
  // The element's statements run inside the `children` getter, where `this` is the props
  // object: the element's own `this` reads go through the alias.
  auto addElement = [&](Node*& element) -> Status {
    c.rewriteThis(element);
    Result<ElementResult> r = [&] {
      DomTransformer::RewrittenScope rewritten(c);
      return c.transformDomElement(element);
    }();
    if (!r) return r.error();
    items.push(a, {r->expression, false});
    // Statements of several element children share one list in source order, and all run before
    // the getter returns its value.
    for (Node* s : r->statements) out.statements.push(a, s);
    out.getter = true;
    return {};
  };
  for (Node* child : children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText: {
        // Entities are decoded only after the text is normalized, so whitespace written as an
        // entity is still in its escaped form when layout whitespace is handled.
        std::string_view text = shared::normalizeJsxText(a, jsxTextRaw(as<NodeKind::JSXText>(child)));
        if (!text.empty())
          items.push(a,
                     {shared::makeStringLiteral(a, shared::decodeJsxEntities(a, text), child->span), false});
        break;
      }
      case NodeKind::JSXElement: {
        Node* element = child;
        if (Status s = addElement(element); !s) return s.error();
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        if (isEmptyContainer(container)) break;
        // An element in braces, `{<b/>}`, is treated as if it stood bare, so it is never marked
        // for a memo.
        if (container->expression->type == NodeKind::JSXElement) {
          if (Status s = addElement(container->expression); !s) return s.error();
          break;
        }
        // Asked about the expression as written, before prepareDynamicValue rewrites it;
        // isMemoWorthy below is asked about the rewritten value.
        if (isGetterWorthy(container->expression)) out.getter = true;
        Node* v = c.prepareDynamicValue(container->expression);
        items.push(a, {v, isMemoWorthy(v)});
        break;
      }
      case NodeKind::JSXSpreadChild: {
        auto* spread = as<NodeKind::JSXSpreadChild>(child);
        // The unwrapped form serves only this test; the full expression is what gets compiled.
        Node* inner = unwrapExpression(spread->expression);
        if (inner->type == NodeKind::ChainExpression || inner->type == NodeKind::MemberExpression)
          out.getter = true;
        c.processExpression(spread->expression);
        items.push(a, {spread->expression, isMemoWorthy(spread->expression)});
        break;
      }
      default:
        break;
    }
  }
  if (items.empty()) return std::optional<ComponentChildren>();
  // The memo flag counts only when there are several children: `a{f()}` gives `"a"` and the
  // memoized `f` in an array, while `{f()}` alone stays `f()`, and the getter is what can defer
  // it.
  if (items.size() == 1) {
    out.value = items[0].value;
  } else {
    NodeList elements = NodeList::ofSize(a, items.size());
    for (uint32_t k = 0; k < items.size(); ++k)
      elements[k] = items[k].memo ? c.memoChild(items[k].value) : items[k].value;
    out.value = shared::makeArray(a, elements, children[0]->span);
  }
  return std::optional<ComponentChildren>(out);
}

}  // namespace

// Builds the createComponent call from the callee and one props value. Attributes gather in
// `group`, and each spread closes the group, so the sources keep source order: `<C a="1" {...p}
// b="2"/>` merges `{a: "1"}`, `p` and `{b: "2"}`. Children join the last group. The returned
// statements hold only the variables of call refs and must run before the expression.
Result<ElementResult> DomTransformer::transformComponent(JSXElement* element) {
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  Span span = element->span;
  Node* create = helper(Helper::CreateComponent, span);
  shared::CalleeContext calleeContext{arena_, registry_, options_.builtIns, *this};
  auto callee = shared::resolveComponentCallee(calleeContext, opening->name);
  if (!callee) return callee.error();
  shared::braceElementValues(arena_, opening);

  ElementResult result;
  NodeList group;
  // The props sources (objects and spreads). Most components pass one object, which needs no
  // list: one is made only for a merge call.
  Node* firstSource = nullptr;
  NodeList moreSources;
  auto addSource = [&](Node* source) {
    if (!firstSource)
      firstSource = source;
    else
      moreSources.push(arena_, source);
  };
  // Set when a spread is a call and is therefore passed as a function. Such a source needs the
  // merge call even when it is the only one, since a function cannot stand in for the props
  // object.
  bool dynamicSpread = false;
  auto flush = [&](Span at) {
    if (group.empty()) return;
    addSource(shared::makeObject(arena_, group, at));
    group = NodeList();
  };
  // The first group has room for every attribute and the children, so it is not regrown one
  // property at a time (after a spread, a new group grows as it goes).
  if (!opening->attributes.empty() || !element->children.empty())
    group.reserve(arena_, opening->attributes.size() + 1);

  for (Node* item : opening->attributes) {
    if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
      flush(spread->span);
      processExpression(spread->argument);
      Node* v = spread->argument;
      if (v->type == NodeKind::CallExpression) {
        v = shared::makeThunk(arena_, v, v->span);
        dynamicSpread = true;
      }
      addSource(v);
      continue;
    }
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    // A component has no node for a namespaced form to act on: `on:x`, `use:x`, `xlink:href`
    // are props under their whole name, for the component to read or pass on.
    std::string_view name = shared::attributeName(arena_, attribute);
    Span at = attribute->span;
    auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
    Node* value = shared::constantAttributeValue(arena_, attribute);
    // Stays false for constants and for values whose source contains the static marker; these
    // become plain properties, evaluated once when the props object is built.
    bool getter = false;
    // The container is used below without a check, so constantAttributeValue must return a node
    // for every attribute whose value is not an expression in braces.
    if (!value) {
      // The kind test first: it is cheap, and most values it rejects (handlers, callbacks)
      // are the long ones to search.
      getter = isGetterWorthy(container->expression) &&
               !shared::containsText(sourceOf(container), options_.staticMarker);
      value = prepareDynamicValue(container->expression);
    }

    if (name == "ref") {
      // Unwrapped only to choose the form; the code generated below uses `value`.
      Node* kind = unwrapExpression(value);
      if (kind->type == NodeKind::ArrowFunctionExpression || kind->type == NodeKind::FunctionExpression) {
        group.push(arena_, shared::makeObjectProperty(arena_, "ref", value, at));
        continue;
      }
      // Names bound by an import or `const` cannot be assigned, so they are passed as they are.
      // The answer covers only the names recorded so far in the walk.
      if (auto* id = as<NodeKind::Identifier>(kind);
          id && isKnownName(id->name) && !isFunctionName(id->name)) {
        group.push(arena_, shared::makeObjectProperty(arena_, "ref", value, at));
        continue;
      }
      Node* param = ident("r$", at);
      // The call runs once, ahead of the component: `ref={f()}` declares a variable holding `f()`,
      // and the `ref` method applies that variable if it is callable. There is no assignment
      // branch, as a call result is no assignment target.
      if (kind->type == NodeKind::CallExpression) {
        std::string_view refVar = refName();
        result.statements.push(arena_, shared::makeVariableDeclaration(arena_, "var", refVar, value, at));
        Node* apply =
            shared::makeCall(arena_, helper(Helper::ApplyRef, at), {ident(refVar, at), ident("r$", at)}, at);
        Node* body = shared::makeLogical(arena_, Op::And,
                                         shared::refCallableTest(arena_, ident(refVar, at), at), apply, at);
        group.push(
            arena_,
            shared::makeMethodProperty(
                arena_, "ref", shared::makeNodeList(arena_, {param}),
                shared::makeNodeList(arena_, {shared::makeExpressionStatement(arena_, body, at)}), at));
        continue;
      }
      // Take the name only when the value can be assigned at all.
      Node* fallback = shared::assignTo(arena_, copy(value), ident("r$", at), at);
      // A value that cannot be assigned gets no `ref` property at all.
      if (!fallback) continue;
      std::string_view refVar = refName();
      // Declared inside the method, unlike the call case, so the value is read when the ref is
      // delivered. For `ref={el}` the method reads `el`, applies it if callable, and otherwise
      // runs `el = r$`. The assignment uses a copy because the declaration already holds the
      // original node.
      Node* declaration = shared::makeVariableDeclaration(arena_, "var", refVar, value, at);
      Node* apply =
          shared::makeCall(arena_, helper(Helper::ApplyRef, at), {ident(refVar, at), ident("r$", at)}, at);
      Node* test = shared::refCallableTest(arena_, ident(refVar, at), at);
      Node* update = shared::makeConditional(arena_, test, apply, fallback, at);
      group.push(arena_, shared::makeMethodProperty(
                             arena_, "ref", shared::makeNodeList(arena_, {param}),
                             shared::makeNodeList(
                                 arena_, {declaration, shared::makeExpressionStatement(arena_, update, at)}),
                             at));
      continue;
    }
    group.push(arena_,
               getter ? static_cast<Node*>(shared::makeGetterProperty(arena_, name, NodeList{}, value, at))
                      : static_cast<Node*>(shared::makeObjectProperty(arena_, name, value, at)));
  }

  // Compiled after the attributes, so after a trailing spread the children form a source of their
  // own: `<C {...p}>hi</C>` merges `p` and `{children: "hi"}`.
  auto children = compileComponentChildren(*this, element->children);
  if (!children) return children.error();
  if (*children) {
    auto& ch = **children;
    group.push(arena_, ch.getter ? static_cast<Node*>(shared::makeGetterProperty(
                                       arena_, "children", ch.statements, ch.value, span))
                                 : static_cast<Node*>(
                                       shared::makeObjectProperty(arena_, "children", ch.value, span)));
  }
  // Does nothing when the last attribute was a spread and there are no children, so no empty
  // object is merged.
  flush(span);

  Node* props;
  // A component without attributes or children still receives an empty object.
  if (!firstSource) {
    props = shared::makeObject(arena_, NodeList{}, span);
  } else if (moreSources.empty() && !dynamicSpread) {
    // A lone spread that is not a call is passed directly: `<C {...p}/>` hands over `p` itself,
    // not a copy.
    props = firstSource;
  } else {
    NodeList sources = NodeList::ofSize(arena_, moreSources.size() + 1);
    sources[0] = firstSource;
    for (uint32_t k = 0; k < moreSources.size(); ++k) sources[k + 1] = moreSources[k];
    props = shared::makeCall(arena_, helper(Helper::MergeProps, span), sources, span);
  }
  result.expression = shared::makeCall(arena_, create, {*callee, props}, span);
  return result;
}

// Compiles each child to an expression: no values give an empty array, one value is returned bare,
// more give an array. A nested fragment is compiled by recursion and stays one entry, so its array
// is nested rather than spliced as in component children.
Result<Node*> DomTransformer::transformFragment(JSXFragment* fragment) {
  // Guards the recursion against running out of stack; it must be checked before any child is
  // compiled.
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  NodeList values;
  for (Node* child : fragment->children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXElement: {
        auto r = elementToExpression(child);
        if (!r) return r.error();
        values.push(arena_, *r);
        break;
      }
      case NodeKind::JSXFragment: {
        auto r = transformFragment(as<NodeKind::JSXFragment>(child));
        if (!r) return r.error();
        values.push(arena_, *r);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        if (isEmptyContainer(container)) break;
        Node* v = prepareDynamicValue(container->expression);
        // Memoized even when it is the only value, unlike a lone component child, because a
        // fragment has no getter to defer the read: `<>{f()}</>` becomes the memo of `f`.
        values.push(arena_, isMemoWorthy(v) ? memoChild(v) : v);
        break;
      }
      case NodeKind::JSXText: {
        std::string_view text = shared::normalizeJsxText(arena_, jsxTextRaw(as<NodeKind::JSXText>(child)));
        if (!text.empty())
          values.push(arena_, shared::makeStringLiteral(arena_, shared::decodeJsxEntities(arena_, text),
                                                        child->span));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        // `{...items}` contributes the list as `{items}` does: the runtime renders an array.
        Node* v = prepareDynamicValue(as<NodeKind::JSXSpreadChild>(child)->expression);
        values.push(arena_, isMemoWorthy(v) ? memoChild(v) : v);
        break;
      }
      default:
        break;
    }
  }
  if (values.empty()) return static_cast<Node*>(shared::makeArray(arena_, NodeList{}, fragment->span));
  if (values.size() == 1) return values[0];
  return static_cast<Node*>(shared::makeArray(arena_, values, fragment->span));
}

}  // namespace jsx::dom
