#pragma once
// JSX forms that mean the same as a plainer form in every output mode: a mode reads them through
// these functions, so each compiles them as it compiles their plain counterparts.

#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

/// Raw characters of a JSX text child (character references not decoded).
inline std::string_view jsxTextRaw(const syntax::JSXText* text) {
  return text->raw.empty() ? text->value : text->raw;
}

/// An attribute value written as an element without braces (`title=<b/>`, `icon=<Icon/>`,
/// `slot=<>x</>`) means the element in braces: each such value of `opening` becomes an expression
/// container holding it, in place. Harmless to ask again.
void braceElementValues(syntax::Arena& arena, syntax::JSXOpeningElement* opening);
/// The same for one attribute.
void braceElementValue(syntax::Arena& arena, syntax::JSXAttribute* attribute);

/// A fragment among an element's children contributes its children in place, in order, as if
/// they were written there (`<ul>{x}<><li/>a</></ul>` reads as `<ul>{x}<li/>a</ul>`); fragments
/// inside fragments are opened too. `children` is replaced only when it holds a fragment.
void spliceFragmentChildren(syntax::Arena& arena, syntax::NodeList& children);

/// The value of an attribute written without braces: `true` for a bare name, the decoded text of
/// a string; null for a value in braces.
syntax::Node* constantAttributeValue(syntax::Arena& arena, const syntax::JSXAttribute* attribute);

/// `children={x}` on a native element is its content, as `<div>{x}</div>` is: the attribute is
/// taken off and becomes the element's only child when nothing stands between its tags (children
/// written there win). A string value is its decoded text. An element with a spread keeps the
/// attribute, which the spread's props carry to the runtime. Harmless to ask again.
void moveChildrenAttribute(syntax::Arena& arena, syntax::JSXElement* element);

/// What the prefix of a namespaced attribute name (`prefix:name`) asks for.
enum class AttributeNamespace : uint8_t {
  /// `prop:value`: a property of the node.
  Property,
  /// `on:my-event`: a listener under the exact event name, never delegated.
  Event,
  /// `oncapture:click`: the same in the capture phase.
  CaptureEvent,
  /// `attr:value`: always the attribute, never a property.
  Attribute,
  /// `use:tooltip={v}`: the directive `tooltip` called with the element and an accessor of v.
  Directive,
  /// `xlink:href`, `xml:lang`, `xmlns:xlink`, `svg:x`, `mathml:x`: an attribute in that namespace
  /// (xmlNamespaceUri).
  Xml,
  /// Any other prefix: no namespace is known for it.
  Unknown,
};
AttributeNamespace attributeNamespace(std::string_view prefix);

/// The namespace URI of an Xml prefix (`xlink` gives the XLink namespace); empty for others.
std::string_view xmlNamespaceUri(std::string_view prefix);

/// True for the namespaced attributes the HTML parser itself puts into their namespace when it
/// meets them on an SVG or MathML element (`xlink:href`, `xml:lang`, `xmlns:xlink`, ...): written
/// into markup there, they mean what setting them with their namespace means.
bool htmlParserNamespaces(std::string_view prefix, std::string_view name);

/// The attribute's name as written: `title`, or `prefix:name` (arena text) for a namespaced name.
std::string_view attributeName(syntax::Arena& arena, const syntax::JSXAttribute* attribute);

/// True when `name` can stand as an identifier reference (`tooltip`, `$x`), not a reserved word
/// and without the `-` that JSX names allow (`my-dir`).
bool isReferenceName(std::string_view name);

}  // namespace jsx::shared
