#pragma once
// Attribute names that the DOM output applies to the cloned node and never writes as template
// text, wherever the element stands.

#include <string_view>

namespace jsx::dom {

/// `children`, `innerHTML`, `innerText`, `textContent`: properties that set the element's
/// content. As template attributes they would only give the element an attribute of that name.
inline bool isChildProperty(std::string_view name) {
  return name == "children" || name == "innerHTML" || name == "innerText" || name == "textContent";
}

/// The child properties and `classList` (class toggles, or the className helper).
inline bool isNodeOnlyAttribute(std::string_view name) {
  return isChildProperty(name) || name == "classList";
}

}  // namespace jsx::dom
