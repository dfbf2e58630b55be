#pragma once
// Messages of the universal output for JSX it does not compile. A `this` callee's message is
// shared with the callee resolution (shared::kUniversalThisCallee).

#include <string_view>

namespace jsx::universal {

/// A native element attribute whose value is a JSX element or fragment (`<view a=<b/>/>`).
inline constexpr std::string_view kJsxAttributeValue =
    "Universal JSX attribute values are not implemented in the AST-native milestone yet";
/// The same on a component (`<Comp a=<b/>/>`).
inline constexpr std::string_view kComponentJsxAttributeValue =
    "Universal component JSX attribute values are not implemented in the AST-native milestone yet";
/// A namespaced attribute on a component (`<Comp x:y="1"/>`).
inline constexpr std::string_view kComponentNamespaceAttribute =
    "Universal component namespace attributes are not implemented in the AST-native milestone yet";

}  // namespace jsx::universal
