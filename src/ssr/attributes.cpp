// Attributes of native elements in SSR output: HTML text and escaped holes inside templates, and
// the props object of the spread form `_$ssrElement(tag, props, children, keyed)`.
//
// A server writes no event handler and no `ref` (both belong to the client), a static style
// object as its CSS text and a static class list as its class names, so the page is the one the
// DOM output builds. Attribute strings mean what they mean in every mode: their character
// references are decoded, then the value is escaped once.

#include <optional>

#include "shared/element_tables.h"
#include "shared/jsx_forms.h"
#include "shared/jsx_text.h"
#include "shared/static_attributes.h"
#include "ssr/diagnostics.h"
#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

namespace {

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

bool isEmpty(const Node* value) {
  auto* container = as<NodeKind::JSXExpressionContainer>(value);
  return container && (!container->expression || container->expression->type == NodeKind::JSXEmptyExpression);
}

/// The attribute a namespaced name writes on a server: `attr:x` is `x`, an XML namespace keeps
/// its whole name (`xlink:href`, which the HTML parser reads into its namespace inside SVG).
/// Empty for the forms that act on the client's node (`prop:`, `on:`, `oncapture:`, `use:`),
/// which write nothing; nullopt for a prefix that is no namespace.
std::optional<std::string_view> serverAttributeName(Arena& a, JSXAttribute* attribute,
                                                    JSXNamespacedName* ns) {
  switch (shared::attributeNamespace(as<NodeKind::JSXIdentifier>(ns->ns)->name)) {
    case shared::AttributeNamespace::Unknown:
      return std::nullopt;
    case shared::AttributeNamespace::Attribute:
      return as<NodeKind::JSXIdentifier>(ns->name)->name;
    case shared::AttributeNamespace::Xml:
      return shared::attributeName(a, attribute);
    default:
      return std::string_view{};
  }
}

}  // namespace

bool SsrTransformer::fitsTemplate(JSXElement* element) {
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  for (Node* item : opening->attributes) {
    if (item->type == NodeKind::JSXSpreadAttribute) return false;
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name);
        ns && !serverAttributeName(arena(), attribute, ns))
      return false;
  }
  return true;
}

Status SsrTransformer::appendSsrAttributes(JSXOpeningElement* opening, SsrTemplate& t,
                                           JSXAttribute*& content) {
  Arena& a = arena();
  shared::braceElementValues(a, opening);
  for (Node* item : opening->attributes) {
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (!attribute) return genericFailure("Expected no spread attribute in a template");
    std::string_view name;
    // Written under exactly this name, with none of the meanings of a plain name.
    bool asWritten = false;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      auto server = serverAttributeName(a, attribute, ns);
      if (!server) return failureAt(kNamespacedAttribute, attribute);
      if (server->empty()) continue;
      name = *server;
      asWritten = true;
    } else {
      name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
      // The client sets these as properties of the node: the text ones are its content, and
      // `children` sets nothing.
      if (shared::isChildProperty(name)) {
        if (name != "children" && !isEmpty(attribute->value)) content = attribute;
        continue;
      }
    }
    // A known `className` value is the class, written as a `class` one would be (a run-time one
    // is renamed below).
    if (!asWritten && name == "className") name = "class";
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
    Node* e = container->expression;
    if (!e || e->type == NodeKind::JSXEmptyExpression) continue;
    if (asWritten) {
      // No special name: the attribute is set to the value as it is.
    } else if (name == "style") {
      if (auto text = shared::staticStyleText(a, e)) {
        if (!text->empty()) appendAttribute(t.text, name, *text);
        continue;
      }
    } else if (name == "class" || name == "className" || name == "classList") {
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
    if (!asWritten) {
      if (isClientOnly(name)) continue;
      // A run-time class value sets the class, as the client's class helper does.
      if (name == "className" || name == "classList") name = "class";
    }
    t.text += ' ';
    t.text += name;
    t.text += "=\"";
    processExpression(container->expression);
    t.pushHole(escapeCall(container->expression, true, container->span));
    t.text += '"';
  }
  return {};
}

void SsrTransformer::appendSsrContent(JSXAttribute* content, SsrTemplate& t) {
  Arena& a = arena();
  const bool html = as<NodeKind::JSXIdentifier>(content->name)->name == "innerHTML";
  auto append = [&](std::string_view text) {
    if (html)
      t.text += text;
    else
      shared::appendEscapedStaticText(t.text, text);
  };
  Node* value = content->value;
  if (!value) return append("true");
  if (auto* literal = as<NodeKind::Literal>(value))
    return append(shared::decodeJsxEntities(a, literal->value));
  auto* container = as<NodeKind::JSXExpressionContainer>(value);
  shared::StaticValue v = literalValue(container->expression);
  if (v.isStatic()) {
    // `null` empties the node, as assigning it does.
    if (!v.isNull()) append(shared::staticValueText(a, v));
    return;
  }
  processExpression(container->expression);
  // A single value given to `ssr` is HTML as it is; `escape` makes a value text.
  Node* e = container->expression;
  t.pushHole(html ? static_cast<Node*>(
                        shared::makeCall(a, helper(Helper::Ssr, container->span), {e}, container->span))
                  : escapeCall(e, false, container->span));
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

  shared::braceElementValues(a, opening);
  NodeList sources;
  NodeList group;
  // The namespaced attributes, which the client sets after the spread: they win over its keys.
  NodeList after;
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
    std::string_view name;
    NodeList* into = &group;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      auto server = serverAttributeName(a, attribute, ns);
      if (!server) return failureAt(kNamespacedAttribute, attribute);
      if (!server->empty()) {
        name = *server;
        into = &after;
      } else if (shared::attributeNamespace(as<NodeKind::JSXIdentifier>(ns->ns)->name) ==
                 shared::AttributeNamespace::Property) {
        // A key of the spread's props, as the client passes it to its spread helper.
        name = as<NodeKind::JSXIdentifier>(ns->name)->name;
      } else {
        continue;
      }
    } else {
      name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
    }
    Span at = attribute->span;
    if (Node* constant = shared::constantAttributeValue(a, attribute)) {
      // The runtime escapes the value it writes.
      into->push(a, shared::makeObjectProperty(a, name, constant, at));
    } else {
      auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
      Node* e = container->expression;
      if (!e || e->type == NodeKind::JSXEmptyExpression) continue;
      if (into == &group && isClientOnly(name) && !literalValue(e).isStatic()) continue;
      processExpression(container->expression);
      into->push(a, shared::makeObjectProperty(a, name, container->expression, at));
    }
  }
  flush(span);
  if (!after.empty()) sources.push(a, shared::makeObject(a, after, span));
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
