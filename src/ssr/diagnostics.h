#pragma once
// The messages of the SSR output mode, for the JSX forms it does not compile.

#include <string_view>

namespace jsx::ssr {

/// A native element attribute `ns:name` whose namespace the form does not accept.
inline constexpr std::string_view kNamespacedAttribute =
    "SSR namespaced attributes are not implemented in the AST-native milestone yet";
/// A native element attribute whose value is written as a JSX element or fragment (`title=<b/>`).
inline constexpr std::string_view kJsxAttributeValue =
    "SSR JSX attribute values are not implemented in the AST-native milestone yet";
/// A fragment as a child of the outermost native element of a template (`<div><>x</></div>`).
inline constexpr std::string_view kFragmentChild =
    "SSR fragments are not implemented in the AST-native milestone yet";
/// A component attribute `ns:name`.
inline constexpr std::string_view kComponentNamespace =
    "SSR component namespace attributes are not implemented in the AST-native milestone yet";
/// A component attribute whose value is written as a JSX element or fragment (`fallback=<b/>`).
inline constexpr std::string_view kComponentJsxValue =
    "SSR component JSX attribute values are not implemented in the AST-native milestone yet";

}  // namespace jsx::ssr
