#pragma once
// The parser's source type, derived from the `filename` option.

#include <optional>
#include <string>
#include <string_view>

#include "syntax/base/result.h"
#include "syntax/parser/parser.h"

namespace jsx::pipeline {

inline constexpr const char* kInvalidFileName = "Please provide a valid file name.";
inline constexpr const char* kInvalidFileExtension =
    "Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, "
    ".cts or .tsx for TypeScript";

/// The final file-name component of `path` ('/' and '\' both separate), or nothing when the path
/// has none: empty, a bare root, "." or a path ending in "..". Trailing separators and "."
/// components are ignored, so "src/App.jsx/." names "App.jsx".
std::optional<std::string_view> finalFileName(std::string_view path);

/// Source type for `filename`: by its exact, lower-case extension; declaration files
/// (`x.d.ts`, `x.d.mts`, `x.d.cts`) are TypeScript declarations. Without a file name the input
/// may hold both TypeScript and JSX.
Result<syntax::SourceType> sourceTypeFromFilename(const std::optional<std::string>& filename);

}  // namespace jsx::pipeline
