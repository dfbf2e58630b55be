#pragma once
// Every message the DOM output fails with, in one place: a text is changed here only.

#include <string_view>

namespace jsx::dom {

inline constexpr std::string_view kOnlyExpressionNamespaced =
    "Only expression namespaced DOM attributes are implemented in the AST-native milestone";
inline constexpr std::string_view kPropElementValue =
    "JSX prop:* attribute element values are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kChildPropertyElementValue =
    "JSX child-property attribute element values are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kStyleElementValue =
    "JSX style attribute element values are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kFragmentChild =
    "Fragments and spread children are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kComponentNamespace =
    "Component namespace attributes are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kComponentJsxValue =
    "Component JSX attribute values are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kComponentChildren =
    "Only text and expression component children are implemented in the AST-native milestone";
inline constexpr std::string_view kFragmentSpread =
    "Fragment spread children are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kNamespacedAttribute =
    "Namespaced attributes are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kJsxSpreadValue =
    "JSX spread attribute object values are not implemented in the AST-native milestone yet";
inline constexpr std::string_view kJsxAttributeValue =
    "JSX attribute element values are not implemented in the AST-native milestone yet";

}  // namespace jsx::dom
