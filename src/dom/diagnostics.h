#pragma once
// Every message the DOM output fails with, in one place: a text is changed here only. Each
// stands for input that means nothing to a DOM node (README, "Errors").

#include <string_view>

namespace jsx::dom {

/// `data:x="1"`: a prefix that is no namespace the DOM knows and no compiler form.
inline constexpr std::string_view kNamespacedAttribute =
    "Namespaced attributes are not implemented in the AST-native milestone yet";
/// `use:my-dir`, `use:class`: the directive must be a function the name refers to.
inline constexpr std::string_view kDirectiveName =
    "A use: directive must be named by a JavaScript identifier";
/// `on:click="go()"`, `on:click`: a listener is a function, given in braces.
inline constexpr std::string_view kListenerValue =
    "An on: or oncapture: listener must be an expression in braces";

}  // namespace jsx::dom
