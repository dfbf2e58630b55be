#pragma once
// Resolved option sets handed to the output modes. The pipeline reads the caller's options
// object once and resolves these; the transformers only ever see resolved values.

#include <string>
#include <vector>

namespace jsx::shared {

/// Options of the DOM output, with every default applied.
struct DomOptions {
  std::vector<std::string> delegatedEvents;
  std::string staticMarker = "@static";
  std::vector<std::string> builtIns;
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
struct SsrOptions {
  bool hydratable = false;
  std::string staticMarker = "@static";
  std::vector<std::string> builtIns;
};

/// Options of the universal output.
struct UniversalOptions {
  std::string staticMarker = "@static";
  std::vector<std::string> builtIns;
};

}  // namespace jsx::shared
