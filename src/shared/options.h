#pragma once
// Resolved option sets handed to the output modes. The pipeline reads the caller's options
// object once and resolves these; the transformers only ever see resolved values.

#include <string>
#include <vector>

namespace jsx::shared {

/// Options every output mode reads.
struct CommonOptions {
  /// Comment text that marks a value to pass as a plain property.
  std::string staticMarker = "@static";
  /// Component names imported from the runtime module when used.
  std::vector<std::string> builtIns;
};

/// Options of the DOM output, with every default applied.
struct DomOptions : CommonOptions {
  std::vector<std::string> delegatedEvents;
  bool hydratable = false;
  bool dev = false;
  bool contextToCustomElements = true;
  bool delegateEvents = true;
  bool omitQuotes = true;
  bool omitAttributeSpacing = true;
  bool inlineStyles = true;
  bool effectWrapper = true;
  bool wrapConditionals = true;
  bool memoWrapper = true;
  bool omitNestedClosingTags = false;
  bool omitLastClosingTag = true;
};

/// Options of the SSR output.
struct SsrOptions : CommonOptions {
  bool hydratable = false;
};

/// Options of the universal output.
struct UniversalOptions : CommonOptions {};

}  // namespace jsx::shared
