#pragma once
// The caller's options as read from JavaScript: every key absent or holding a value of its type.
// Defaults are applied only when a mode's option set is resolved, never while reading, so that
// "absent" and "given" stay distinguishable (an empty staticMarker is kept, for example).

#include <optional>
#include <string>
#include <vector>

#include "shared/options.h"

namespace jsx::pipeline {

/// One entry of `renderers`; only an entry named exactly "dom" has an effect (dynamic mode).
struct RendererOption {
  std::string name;
  std::optional<std::string> moduleName;
  std::vector<std::string> elements;
};

using OptionalString = std::optional<std::string>;
using OptionalBool = std::optional<bool>;
using OptionalStringList = std::optional<std::vector<std::string>>;
using OptionalRendererList = std::optional<std::vector<RendererOption>>;

/// Every TransformOptions key with its kind, in reading order. The reader, the record and the
/// error suffixes (" on TransformOptions.<key>") all expand this one list.
#define JSX_TRANSFORM_OPTIONS(X)   \
  X(String, filename)              \
  X(String, moduleName)            \
  X(String, generate)              \
  X(Bool, hydratable)              \
  X(Bool, dev)                     \
  X(Bool, sourceMap)               \
  X(Bool, contextToCustomElements) \
  X(Bool, delegateEvents)          \
  X(StringList, delegatedEvents)   \
  X(Bool, omitQuotes)              \
  X(Bool, omitAttributeSpacing)    \
  X(Bool, inlineStyles)            \
  X(Bool, effectWrapper)           \
  X(Bool, wrapConditionals)        \
  X(Bool, memoWrapper)             \
  X(String, staticMarker)          \
  X(Bool, omitNestedClosingTags)   \
  X(Bool, omitLastClosingTag)      \
  X(StringList, builtIns)          \
  X(RendererList, renderers)

/// The options record of one call.
struct TransformOptions {
#define JSX_OPTION_FIELD(Kind, key) Optional##Kind key;
  JSX_TRANSFORM_OPTIONS(JSX_OPTION_FIELD)
#undef JSX_OPTION_FIELD
};

/// The four output modes, selected by the whole, case-sensitive `generate` string.
enum class GenerateMode { Dom, Ssr, Universal, Dynamic };

/// The mode named by `generate` ("dom" when absent); empty for any other string.
std::optional<GenerateMode> generateMode(const TransformOptions& options);

/// The `staticMarker` text, or "@static" when absent (an empty marker is kept).
std::string staticMarkerOrDefault(const TransformOptions& options);

/// DOM output options with every default applied; `builtIns` is passed separately because
/// dynamic mode resolves them from the top-level list as well.
shared::DomOptions resolveDomOptions(const TransformOptions& options, std::vector<std::string> builtIns);
shared::SsrOptions resolveSsrOptions(const TransformOptions& options);
shared::UniversalOptions resolveUniversalOptions(const TransformOptions& options);

/// The DOM side of dynamic mode, taken from the first renderer named exactly "dom".
struct DynamicConfiguration {
  /// Tag names the DOM side claims, in order.
  std::vector<std::string> elements;
  /// The renderer's moduleName, or the top-level one.
  std::string domModuleName;
  shared::DomOptions dom;
};

/// The DOM-side configuration of dynamic mode, or nothing when no renderer is named "dom"
/// (dynamic mode then equals universal mode). `moduleName` is the already checked top-level name.
std::optional<DynamicConfiguration> selectDynamicConfiguration(const TransformOptions& options,
                                                               const std::string& moduleName);

}  // namespace jsx::pipeline
