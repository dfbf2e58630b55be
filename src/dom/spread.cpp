// Elements with spread attributes: the whole attribute list becomes one props expression applied
// at run time by `_$spread(node, props, hasChildren)`.

#include "dom/diagnostics.h"
#include "dom/dom_transformer.h"
#include "dom/expression_kinds.h"
#include "shared/jsx_forms.h"
#include "shared/text_search.h"

namespace jsx::dom {

using namespace jsx::syntax;

// Walks the attributes in source order, gathering plain ones in `pending` and closing that run
// into an object literal at each spread, so their relative order survives. For `a="1" {...p}
// b={x()}` the sources become `{a: "1"}`, `p` and an object with a getter `b`, merged in that
// order.
Status DomTransformer::compileSpreadAttributes(JSXOpeningElement* opening, ElementContext& context,
                                               bool hasChildren) {
  Span elementSpan = opening->span;
  Node* spreadHelper = helper(Helper::Spread, elementSpan);
  NodeList sources;
  NodeList pending;
  auto flush = [&](Span span) {
    if (pending.empty()) return;
    sources.push(arena_, shared::makeObject(arena_, pending, span));
    pending = NodeList();
  };
  for (Node* item : opening->attributes) {
    if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
      flush(spread->span);
      processExpression(spread->argument);
      Node* value = spread->argument;
      // Tests the argument as processing left it: a call such as `{...f()}` is passed as a
      // function, while `{...p}` goes in as the value itself.
      if (value->type == NodeKind::CallExpression) value = shared::makeThunk(arena_, value, value->span);
      sources.push(arena_, value);
      continue;
    }
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    std::string_view key;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      auto kind = shared::attributeNamespace(as<NodeKind::JSXIdentifier>(ns->ns)->name);
      if (kind == shared::AttributeNamespace::Unknown) return failureAt(kNamespacedAttribute, attribute);
      // The attribute pass applies the other forms after the spread.
      if (kind != shared::AttributeNamespace::Property) continue;
      key = as<NodeKind::JSXIdentifier>(ns->name)->name;
    } else {
      key = as<NodeKind::JSXIdentifier>(attribute->name)->name;
    }
    Span span = attribute->span;
    if (Node* constant = shared::constantAttributeValue(arena_, attribute)) {
      pending.push(arena_, shared::makeObjectProperty(arena_, key, constant, span));
    } else {
      // The marker test reads the container's own text, comments included.
      auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
      bool getter = false;
      // A marked value stays a plain property, even under `class` or `style`.
      if (!shared::containsText(sourceOf(container), options_.staticMarker)) {
        Node* e = container->expression;
        switch (e->type) {
          case NodeKind::ArrayExpression:
          case NodeKind::CallExpression:
          case NodeKind::ObjectExpression:
            getter = true;
            break;
          case NodeKind::MemberExpression:
            // `a.b` gets a getter; `a.#b` does not by its shape, though the key and reactive-read
            // tests below can still ask for one.
            getter = as<NodeKind::MemberExpression>(e)->property->type != NodeKind::PrivateIdentifier;
            break;
          default:
            break;
        }
        // Values that read reactively inside (`a?.b`, `ok() ? x : y`) are read lazily too.
        getter = getter || key == "className" || key == "class" || key == "style" || readsReactively(e);
      }
      // Comes after the getter decision, which is made on the expression as written; processing
      // may replace the node, so it is read again below.
      processExpression(container->expression);
      Node* e = container->expression;
      pending.push(arena_,
                   getter ? static_cast<Node*>(shared::makeGetterProperty(arena_, key, NodeList{}, e, span))
                          : static_cast<Node*>(shared::makeObjectProperty(arena_, key, e, span)));
    }
  }
  // Attributes after the last spread are still pending here and would be lost without this call.
  flush(Span{});
  Node* props;
  // Sources are empty when the namespace test skipped every attribute; a lone source needs no
  // merge and is passed directly.
  if (sources.empty())
    props = shared::makeObject(arena_, NodeList{}, elementSpan);
  else if (sources.size() == 1)
    props = sources[0];
  else
    props = shared::makeCall(arena_, helper(Helper::MergeProps, elementSpan), sources, elementSpan);
  Node* call = shared::makeCall(arena_, spreadHelper,
                                {ident(context.elementVar, elementSpan), props,
                                 shared::makeBooleanLiteral(arena_, hasChildren, elementSpan)},
                                elementSpan);
  // transformDomElement emits these statements after the `var` that declares `context.elementVar`,
  // so the node exists when the call runs.
  context.statements.push_back(shared::makeExpressionStatement(arena_, call, elementSpan));
  return {};
}

}  // namespace jsx::dom
