#pragma once
// Messages of the compilation support every mode shares, in one place: a text is changed here
// only.

#include <string_view>

namespace jsx::shared {

/// Element names that have no tag name (member expressions and `this`).
inline constexpr std::string_view kOnlySimpleElementNames =
    "Only simple JSX element names are implemented in the AST-native milestone";

}  // namespace jsx::shared
