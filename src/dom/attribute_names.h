#pragma once
// Attribute names that the DOM output applies to the cloned node and never writes as template
// text, wherever the element stands.

#include <string_view>

#include "shared/element_tables.h"

namespace jsx::dom {

using shared::isChildProperty;

/// The child properties and `classList` (class toggles, or the className helper).
inline bool isNodeOnlyAttribute(std::string_view name) {
  return isChildProperty(name) || name == "classList";
}

}  // namespace jsx::dom
