#pragma once
// The messages of the SSR output mode, for the JSX it does not compile.

#include <string_view>

namespace jsx::ssr {

/// A native element attribute `ns:name` whose prefix is no namespace and no compiler form
/// (`foo:bar`): there is nothing it could be written as.
inline constexpr std::string_view kNamespacedAttribute =
    "SSR namespaced attributes are not implemented in the AST-native milestone yet";

}  // namespace jsx::ssr
