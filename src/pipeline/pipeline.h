#pragma once
// One call of the compiler, free of Node: source type, parse, moduleName check, mode dispatch,
// transform, print. The binding reads the options and converts the outcome.

#include <optional>
#include <string>
#include <string_view>

#include "pipeline/transform_options.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"
#include "syntax/printer/printer_buffer.h"

namespace jsx::pipeline {

inline constexpr const char* kModuleNameRequired = "AST-native transform requires a `moduleName` option";
inline constexpr const char* kUnknownMode =
    "The @weftline/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only";

/// The outcome of a successful call. The texts stay in the printer's buffers: the binding reads
/// them as string views.
struct TransformResult {
  syntax::OutputText code;
  /// Source map JSON (revision 3); present only when `sourceMap` was true.
  std::optional<syntax::OutputText> map;
};

/// Compiles one module. Errors carry the source offset of the offending construct when known.
Result<TransformResult> transform(std::string_view code, const TransformOptions& options);

/// transform() with the tree in `arena` (for tools that measure it).
Result<TransformResult> transformIn(syntax::Arena& arena, std::string_view code,
                                    const TransformOptions& options);

}  // namespace jsx::pipeline
