// Attributes of native elements in SSR output: HTML text and escaped holes inside templates, and
// the props object of the spread form `_$ssrElement(tag, props, children, keyed)`.
//
// A server writes no event handler and no `ref` (both belong to the client), a static style
// object as its CSS text and a static class list as its class names, so the page is the one the
// DOM output builds. Attribute strings mean what they mean in every mode: their character
// references are decoded, then the value is escaped once.

#include "shared/element_tables.h"
#include "shared/jsx_text.h"
#include "shared/static_attributes.h"
#include "ssr/diagnostics.h"
#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

namespace {

bool isJsx(const Node* n) {
  return n && (n->type == NodeKind::JSXElement || n->type == NodeKind::JSXFragment);
}

bool isTemplateNamespace(std::string_view prefix) {
  return prefix == "svg" || prefix == "xml" || prefix == "xlink" || prefix == "mathml";
}

/// What a client binds instead of rendering: event handlers and refs.
bool isClientOnly(std::string_view name) {
  return name == "ref" || (name.size() >= 2 && name[0] == 'o' && name[1] == 'n');
}

void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscapedAttributeValue(out, value);
  out += '"';
}

}  // namespace

bool SsrTransformer::fitsTemplate(JSXElement* element) {
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  for (Node* item : opening->attributes) {
    if (item->type == NodeKind::JSXSpreadAttribute) return false;
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (isJsx(attribute->value)) return false;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      std::string_view prefix = as<NodeKind::JSXIdentifier>(ns->ns)->name;
      if (prefix != "prop" && !isTemplateNamespace(prefix)) return false;
    }
  }
  auto tag = shared::elementTagName(arena(), opening->name);
  if (tag && shared::isVoidElement(*tag)) return true;
  for (Node* child : element->children)
    if (child && child->type == NodeKind::JSXFragment) return false;
  return true;
}

Status SsrTransformer::appendSsrAttributes(JSXOpeningElement* opening, SsrTemplate& t) {
  Arena& a = arena();
  for (Node* item : opening->attributes) {
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (!attribute) return genericFailure("Expected no spread attribute in a template");
    std::string_view name;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      std::string_view prefix = as<NodeKind::JSXIdentifier>(ns->ns)->name;
      if (prefix == "prop") continue;
      if (!isTemplateNamespace(prefix)) return failureAt(kNamespacedAttribute, attribute);
      name = a.concat({prefix, ":", as<NodeKind::JSXIdentifier>(ns->name)->name});
    } else {
      name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
    }
    Node* value = attribute->value;
    if (!value) {
      t.text += ' ';
      t.text += name;
      continue;
    }
    if (auto* literal = as<NodeKind::Literal>(value)) {
      appendAttribute(t.text, name, shared::decodeJsxEntities(a, literal->value));
      continue;
    }
    auto* container = as<NodeKind::JSXExpressionContainer>(value);
    if (!container) return failureAt(kJsxAttributeValue, value);
    Node* e = container->expression;
    if (!e || e->type == NodeKind::JSXEmptyExpression) continue;
    if (name == "style") {
      if (auto text = shared::staticStyleText(a, e)) {
        if (!text->empty()) appendAttribute(t.text, name, *text);
        continue;
      }
    } else if (name == "class" || name == "className") {
      // A list of names or toggles sets the element's class, whichever name it was given under.
      if (auto text = shared::staticClassText(a, e)) {
        if (!text->empty()) appendAttribute(t.text, "class", *text);
        continue;
      }
    }
    shared::StaticValue v = literalValue(e);
    if (v.isStatic()) {
      // `null` writes no attribute.
      if (auto text = shared::staticAttributeText(a, v)) appendAttribute(t.text, name, *text);
      continue;
    }
    if (isClientOnly(name)) continue;
    // A run-time class value sets the class, as the client's class helper does.
    if (name == "className") name = "class";
    t.text += ' ';
    t.text += name;
    t.text += "=\"";
    processExpression(container->expression);
    t.pushHole(escapeCall(container->expression, true, container->span));
    t.text += '"';
  }
  return {};
}

Result<Node*> SsrTransformer::transformSsrSpreadElement(JSXElement* element, bool keyed) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  Arena& a = arena();
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  Span span = element->span;
  Node* callee = helper(Helper::SsrElement, span);
  auto tag = shared::elementTagName(a, opening->name);
  if (!tag) return tag.error();

  NodeList sources;
  NodeList group;
  auto flush = [&](Span at) {
    if (group.empty()) return;
    sources.push(a, shared::makeObject(a, group, at));
    group = NodeList();
  };
  for (Node* item : opening->attributes) {
    if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
      flush(spread->span);
      processExpression(spread->argument);
      sources.push(a, spread->argument);
      continue;
    }
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      if (as<NodeKind::JSXIdentifier>(ns->ns)->name == "prop") continue;
      return failureAt(kNamespacedAttribute, attribute);
    }
    std::string_view name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
    Span at = attribute->span;
    Node* value = attribute->value;
    if (!value) {
      group.push(a, shared::makeObjectProperty(a, name, shared::makeBooleanLiteral(a, true, at), at));
    } else if (auto* literal = as<NodeKind::Literal>(value)) {
      // The runtime escapes the value it writes.
      Node* text = shared::makeStringLiteral(a, shared::decodeJsxEntities(a, literal->value), literal->span);
      group.push(a, shared::makeObjectProperty(a, name, text, at));
    } else if (auto* container = as<NodeKind::JSXExpressionContainer>(value)) {
      Node* e = container->expression;
      if (!e || e->type == NodeKind::JSXEmptyExpression) continue;
      if (isClientOnly(name) && !literalValue(e).isStatic()) continue;
      processExpression(container->expression);
      group.push(a, shared::makeObjectProperty(a, name, container->expression, at));
    } else {
      return failureAt(kJsxAttributeValue, value);
    }
  }
  flush(span);
  Node* props;
  if (sources.empty())
    props = shared::makeIdentifier(a, "undefined", span);
  else if (sources.size() == 1)
    props = sources[0];
  else
    props = shared::makeCall(a, helper(Helper::MergeProps, span), sources, span);

  auto children = ssrChildrenValue(element->children, false);
  if (!children) return children.error();
  Node* childrenValue = *children;
  const bool withKey = keyed && hydratable();
  // The runtime writes the key when it renders the element: children that may hold keyed
  // elements of their own wait until then, so the keys come in document order.
  if (withKey && childrenValue->type != NodeKind::Identifier && childrenValue->type != NodeKind::Literal)
    childrenValue = shared::makeThunk(a, childrenValue, childrenValue->span);
  return static_cast<Node*>(
      shared::makeCall(a, callee,
                       {static_cast<Node*>(shared::makeStringLiteral(a, *tag, span)), props, childrenValue,
                        static_cast<Node*>(shared::makeBooleanLiteral(a, withKey, span))},
                       span));
}

}  // namespace jsx::ssr
