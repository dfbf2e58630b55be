// Static attribute text: attributes whose value is known at compile time are written straight
// into the element's template, between the tag name and the `>`.

#include "dom/attribute_names.h"
#include "dom/diagnostics.h"
#include "dom/dom_transformer.h"
#include "shared/jsx_forms.h"

namespace jsx::dom {

using namespace jsx::syntax;

namespace {

// Carriage returns dropped, every other run of white space one space (ends not trimmed).
std::string collapseWhiteSpace(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  bool inRun = false;
  for (size_t i = 0; i < value.size();) {
    // A carriage return is skipped without ending the current run, so a space, `\r\n` and another
    // space still give one space, while `a\rb` becomes `ab`.
    if (value[i] == '\r') {
      ++i;
      continue;
    }
    // The length is in bytes, so a white space character of several bytes is skipped whole.
    if (size_t len = shared::whiteSpaceAt(value, i)) {
      if (!inRun) out += ' ';
      inRun = true;
      i += len;
    } else {
      out += value[i++];
      inRun = false;
    }
  }
  return out;
}

// True when collapseWhiteSpace would leave `value` as it is: no carriage return and no white
// space other than single plain spaces.
bool isCollapsed(std::string_view value) {
  bool afterSpace = false;
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(value[i]);
    if (b == ' ') {
      if (afterSpace) return false;
      afterSpace = true;
      continue;
    }
    afterSpace = false;
    // ASCII is decided here without a call: 0x09 to 0x0D runs from tab to carriage return. Even a
    // single tab fails, since collapsing would turn it into a space.
    if (b < 0x80 ? (b >= 0x09 && b <= 0x0D) : shared::whiteSpaceAt(value, i) != 0) return false;
  }
  return true;
}

// The search resumes after the inserted text, so a replacement is not matched again. `from` must
// not be empty: it would match at every position and the loop would not end.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace

void DomTransformer::appendAttributeText(std::string& html, std::string_view name,
                                         std::string_view value) const {
  std::string normalized;
  bool isStyle = name == "style";
  if (name == "class" || isStyle) {
    // Most values are already in their normal form and are written as they are.
    bool plain = isCollapsed(value) && (!isStyle || (value.find("; ") == std::string_view::npos &&
                                                     value.find(": ") == std::string_view::npos));
    if (!plain) {
      normalized = collapseWhiteSpace(value);
      if (isStyle) {
        replaceAll(normalized, "; ", ";");
        replaceAll(normalized, ": ", ":");
      }
      value = normalized;
    }
  }
  bool separator = true;
  if (!options_.omitQuotes && options_.omitAttributeSpacing) separator = html.empty() || html.back() != '"';
  if (separator) html += ' ';
  html += name;
  html += '=';
  // The value is the attribute's text as the page should hold it: escaped so that the HTML
  // parser, which decodes references in attribute values, gives it back unchanged.
  shared::appendQuotedAttributeValue(html, shared::escapeStaticText(arena_, value), options_.omitQuotes);
}

Result<StaticAttribute> DomTransformer::tryStaticAttribute(Node* node, std::string& html, bool foreign) {
  if (node->type == NodeKind::JSXSpreadAttribute) return StaticAttribute::Spread;
  auto* attribute = as<NodeKind::JSXAttribute>(node);
  shared::braceElementValue(arena_, attribute);
  Node* value = attribute->value;
  // A missing value is the bare name, whatever the spacing options say; a string is decoded.
  auto markup = [&](std::string_view name) {
    if (!value) {
      html += ' ';
      html += name;
      return true;
    }
    auto* literal = as<NodeKind::Literal>(value);
    if (literal) appendAttributeText(html, name, shared::decodeJsxEntities(arena_, literal->value));
    return literal != nullptr;
  };
  if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
    std::string_view prefix = as<NodeKind::JSXIdentifier>(ns->ns)->name;
    std::string_view local = as<NodeKind::JSXIdentifier>(ns->name)->name;
    switch (shared::attributeNamespace(prefix)) {
      case shared::AttributeNamespace::Unknown:
        return failureAt(kNamespacedAttribute, attribute);
      case shared::AttributeNamespace::Xml:
        // Markup only where the HTML parser gives the attribute its namespace; elsewhere the
        // node gets it with setAttributeNS, as an expression value would.
        if (foreign && shared::htmlParserNamespaces(prefix, local) &&
            markup(shared::attributeName(arena_, attribute)))
          return StaticAttribute::Written;
        return StaticAttribute::Dynamic;
      default:
        // Listeners, directives, properties and forced attributes act on the node.
        return StaticAttribute::Dynamic;
    }
  }
  std::string_view name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
  // Applied to the node after cloning, at any depth.
  if (isNodeOnlyAttribute(name)) return StaticAttribute::Dynamic;
  // The HTML parser would read `className` as an unknown attribute: a known value sets the class,
  // as a run-time one does through the class helper.
  if (name == "className") name = "class";
  if (markup(name)) return StaticAttribute::Written;
  if (auto* container = as<NodeKind::JSXExpressionContainer>(value)) {
    Node* e = container->expression;
    if (!e || e->type == NodeKind::JSXEmptyExpression) return StaticAttribute::Dynamic;
    if (name == "style") {
      if (auto text = staticStyleText(e)) {
        if (!text->empty()) appendAttributeText(html, "style", *text);
        return StaticAttribute::Written;
      }
    }
    shared::StaticValue v = staticValue(e);
    if (v.isStatic()) {
      // `null` writes no attribute at all.
      if (auto text = shared::staticAttributeText(arena_, v)) appendAttributeText(html, name, *text);
      return StaticAttribute::Written;
    }
  }
  return StaticAttribute::Dynamic;
}

std::optional<std::string> DomTransformer::staticPropertyKey(Node* key) {
  return shared::staticPropertyKey(arena_, key);
}

StyleValue DomTransformer::staticStyleValue(Node* e) {
  return shared::staticStyleValue(arena_, e);
}

std::optional<std::string> DomTransformer::staticStyleText(Node* e) {
  return shared::staticStyleText(arena_, e);
}

}  // namespace jsx::dom
