// Components in SSR output are called directly, `Comp(props)`: a props object with getters for
// values read lazily, merged spreads, and the `children` value.

#include "shared/callee.h"
#include "shared/jsx_forms.h"
#include "shared/jsx_text.h"
#include "shared/prop_sources.h"
#include "shared/text_search.h"
#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

namespace {

/// Props of these kinds are read when the component asks for them.
bool isLazyProp(const Node* e) {
  return e->type == NodeKind::JSXElement || e->type == NodeKind::MemberExpression;
}

}  // namespace

Result<Node*> SsrTransformer::transformSsrComponent(JSXElement* element) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  Arena& a = arena();
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  Span span = element->span;
  shared::CalleeContext calleeContext{a, registry_, options_.builtIns, *this};
  auto callee = shared::resolveComponentCallee(calleeContext, opening->name);
  if (!callee) return callee.error();

  shared::braceElementValues(a, opening);
  shared::PropSources props(a);
  if (!opening->attributes.empty() || !element->children.empty())
    props.reserve(opening->attributes.size() + 1);
  const std::string_view marker = options_.staticMarker;

  for (Node* item : opening->attributes) {
    if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
      processExpression(spread->argument);
      props.addSpread(spread->argument, spread->span);
      continue;
    }
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    // A component has no node for a namespaced form to act on: it is a prop under its whole
    // name (`on:x`, `xlink:href`), for the component to read or pass on.
    std::string_view name = shared::attributeName(a, attribute);
    Span at = attribute->span;
    if (Node* constant = shared::constantAttributeValue(a, attribute)) {
      props.addProperty(shared::makeObjectProperty(a, name, constant, at));
      continue;
    }
    auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
    Node* written = container->expression;
    if (!written || written->type == NodeKind::JSXEmptyExpression) continue;
    // The marker is looked for from `{` to `}`, so a comment in the braces marks the value.
    bool getter = name != "ref" && !marker.empty() && isLazyProp(written) &&
                  !shared::containsText(sourceOf(container), marker);
    Node* value = prepareJsxExpression(written);
    props.addProperty(getter ? static_cast<Node*>(shared::makeGetterProperty(a, name, NodeList{}, value, at))
                             : static_cast<Node*>(shared::makeObjectProperty(a, name, value, at)));
  }

  auto children = ssrChildrenValue(element->children, true);
  if (!children) return children.error();
  Node* c = *children;
  if (!(c->type == NodeKind::Identifier && as<NodeKind::Identifier>(c)->name == "undefined")) {
    bool lazy = false;
    for (Node* child : element->children)
      if (child && child->type != NodeKind::JSXText) lazy = true;
    props.addProperty(lazy
                          ? static_cast<Node*>(shared::makeGetterProperty(a, "children", NodeList{}, c, span))
                          : static_cast<Node*>(shared::makeObjectProperty(a, "children", c, span)));
  }
  Node* object = props.props(span, [&] { return helper(Helper::MergeProps, span); });
  return static_cast<Node*>(shared::makeCall(a, *callee, {object}, span));
}

}  // namespace jsx::ssr
