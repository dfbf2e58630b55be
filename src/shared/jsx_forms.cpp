/*
 * Rewrites JSX nodes in place so that later stages meet fewer forms, and answers questions about
 * attribute names. Element values get braces, nested fragments dissolve into their parent's child
 * list, and a children attribute turns into a real child. The rewrites change the tree they are
 * given and take new nodes and lists from the arena. moveChildrenAttribute builds on
 * braceElementValue and constantAttributeValue, while the name functions only read.
 */
#include "shared/jsx_forms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shared/builders.h"
#include "shared/jsx_text.h"

namespace jsx::shared {

using namespace jsx::syntax;

// Turns a=<b/> into a={<b/>}. Repeating the call changes nothing, since the value is then a
// container and no longer an element or fragment.
void braceElementValue(Arena& arena, JSXAttribute* attribute) {
  if (!attribute || !attribute->value) return;
  NodeKind kind = attribute->value->type;
  if (kind != NodeKind::JSXElement && kind != NodeKind::JSXFragment) return;
  auto* container =
      make<NodeKind::JSXExpressionContainer>(arena, attribute->value->span, NodeFlags::Generated);
  container->expression = attribute->value;
  attribute->value = container;
}

void braceElementValues(Arena& arena, JSXOpeningElement* opening) {
  // Asked of every element, and again of some: the common value kinds are passed over here.
  for (Node* item : opening->attributes) {
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    if (!attribute || !attribute->value) continue;
    NodeKind kind = attribute->value->type;
    if (kind == NodeKind::JSXElement || kind == NodeKind::JSXFragment) braceElementValue(arena, attribute);
  }
}

// Flattens fragments in source order: a, <>b<>c</></>, d becomes a, b, c, d. A list without a
// fragment is left exactly as it was; otherwise null entries are dropped too.
void spliceFragmentChildren(Arena& arena, NodeList& children) {
  auto isFragment = [](const Node* child) { return child && child->type == NodeKind::JSXFragment; };
  if (std::none_of(children.begin(), children.end(), isFragment)) return;
  // Opened with a stack of its own, so fragments nested to any depth cost no recursion.
  NodeList out;
  out.reserve(arena, children.size());
  // Each entry is a list and the index of its next child, so a parent list resumes behind the
  // fragment once that fragment is exhausted.
  std::vector<std::pair<const NodeList*, uint32_t>> open{{&children, 0}};
  while (!open.empty()) {
    auto& [list, at] = open.back();
    if (at == list->size()) {
      open.pop_back();
      continue;
    }
    // The index advances before a fragment is opened, because emplace_back may move the entries
    // and leave list and at dangling. Neither is used after that point.
    Node* child = (*list)[at++];
    if (auto* fragment = as<NodeKind::JSXFragment>(child))
      open.emplace_back(&fragment->children, 0);
    else if (child)
      out.push(arena, child);
  }
  // Assigned last, since the bottom entry of the stack reads from children until the loop ends.
  children = out;
}

// A missing value means true, as in <input disabled>, and a quoted one becomes a string with its
// entities decoded. Null tells the caller that the value is not constant text and must be taken
// from its node.
Node* constantAttributeValue(Arena& arena, const JSXAttribute* attribute) {
  if (!attribute->value) return makeBooleanLiteral(arena, true, attribute->span);
  if (auto* literal = as<NodeKind::Literal>(attribute->value))
    return makeStringLiteral(arena, decodeJsxEntities(arena, literal->value), literal->span);
  return nullptr;
}

void moveChildrenAttribute(Arena& arena, JSXElement* element) {
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  JSXAttribute* last = nullptr;
  for (Node* item : opening->attributes) {
    // With a spread anywhere among the attributes, the element stays untouched, children attribute
    // included.
    if (item->type == NodeKind::JSXSpreadAttribute) return;
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    auto* name = as<NodeKind::JSXIdentifier>(attribute->name);
    // Later duplicates win: children="a" children="b" yields "b", and the loop below removes both.
    if (name && name->name == "children") last = attribute;
  }
  if (!last) return;
  NodeList kept;
  // At least one children attribute was found, so the subtraction cannot wrap.
  kept.reserve(arena, opening->attributes.size() - 1);
  for (Node* item : opening->attributes) {
    auto* name = as<NodeKind::JSXIdentifier>(as<NodeKind::JSXAttribute>(item)->name);
    if (!name || name->name != "children") kept.push(arena, item);
  }
  // Happens before the element's own children are examined, so the attribute is gone even when
  // they take precedence or its container is empty.
  opening->attributes = kept;
  // White space over several lines between the tags is no child.
  for (Node* child : element->children) {
    auto* text = as<NodeKind::JSXText>(child);
    // One child that is not blank text is enough to keep the existing children and discard the
    // attribute's value.
    if (!text || !isBlankJsxText(jsxTextRaw(text))) return;
  }
  // Puts a bare element or fragment into a container first, so a value that is not constant can be
  // read as a container below.
  braceElementValue(arena, last);
  Node* content = constantAttributeValue(arena, last);
  if (!content) {
    auto* container = as<NodeKind::JSXExpressionContainer>(last->value);
    // `children={}` holds nothing.
    if (!container->expression || container->expression->type == NodeKind::JSXEmptyExpression) return;
    content = container->expression;
  }
  // Constants are wrapped too: children="x" becomes the child {"x"}, whose decoded text is then an
  // expression and not JSX text.
  auto* child = make<NodeKind::JSXExpressionContainer>(arena, last->span, NodeFlags::Generated);
  child->expression = content;
  NodeList children;
  children.push(arena, child);
  element->children = children;
}

AttributeNamespace attributeNamespace(std::string_view prefix) {
  if (prefix == "prop") return AttributeNamespace::Property;
  if (prefix == "on") return AttributeNamespace::Event;
  if (prefix == "oncapture") return AttributeNamespace::CaptureEvent;
  if (prefix == "attr") return AttributeNamespace::Attribute;
  if (prefix == "use") return AttributeNamespace::Directive;
  // Uses the URI table as the list of XML prefixes, so a prefix added there is recognised here
  // without another edit.
  if (!xmlNamespaceUri(prefix).empty()) return AttributeNamespace::Xml;
  return AttributeNamespace::Unknown;
}

std::string_view xmlNamespaceUri(std::string_view prefix) {
  if (prefix == "svg") return "http://www.w3.org/2000/svg";
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  if (prefix == "xlink") return "http://www.w3.org/1999/xlink";
  if (prefix == "mathml") return "http://www.w3.org/1998/Math/MathML";
  if (prefix == "xmlns") return "http://www.w3.org/2000/xmlns/";
  // An empty result marks an unknown prefix, and attributeNamespace depends on that.
  return {};
}

// The prefixed names that an HTML parser itself places in a namespace on SVG and MathML elements.
// So xlink:href and xml:lang give true, while xml:base and xmlns:foo give false.
bool htmlParserNamespaces(std::string_view prefix, std::string_view name) {
  if (prefix == "xlink") {
    for (std::string_view n : {"actuate", "arcrole", "href", "role", "show", "title", "type"})
      if (n == name) return true;
    return false;
  }
  if (prefix == "xml") return name == "lang" || name == "space";
  return prefix == "xmlns" && name == "xlink";
}

// Only a namespaced name is joined in the arena, as in xlink:href; a plain one needs no new text.
std::string_view attributeName(Arena& arena, const JSXAttribute* attribute) {
  if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name))
    return arena.concat(
        {as<NodeKind::JSXIdentifier>(ns->ns)->name, ":", as<NodeKind::JSXIdentifier>(ns->name)->name});
  return as<NodeKind::JSXIdentifier>(attribute->name)->name;
}

// Tells whether an attribute name can also stand as a variable reference: foo can, data-x and
// class cannot. Only hyphens, a leading digit and reserved words are tested, so the name must
// already be a valid JSX identifier.
bool isReferenceName(std::string_view name) {
  if (name.empty() || name.find('-') != std::string_view::npos) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  // Includes words reserved only in strict or module code, such as let, static and await.
  static constexpr std::string_view kReserved[] = {
      "await",     "break",  "case",     "catch",  "class",      "const",   "continue",  "debugger",
      "default",   "delete", "do",       "else",   "enum",       "export",  "extends",   "false",
      "finally",   "for",    "function", "if",     "implements", "import",  "in",        "instanceof",
      "interface", "let",    "new",      "null",   "package",    "private", "protected", "public",
      "return",    "static", "super",    "switch", "this",       "throw",   "true",      "try",
      "typeof",    "var",    "void",     "while",  "with",       "yield"};
  for (std::string_view word : kReserved)
    if (word == name) return false;
  return true;
}

}  // namespace jsx::shared
