/*
 * Turns the options as the caller gave them into complete settings for one output mode.
 * generateMode picks the mode, the resolve functions replace absent values with defaults, and
 * selectDynamicConfiguration builds on resolveDomOptions for the DOM part of dynamic mode. The
 * functions share no state and leave the given options unchanged, so no order of calls is needed
 * among them.
 */
#include "pipeline/transform_options.h"

namespace jsx::pipeline {

std::optional<GenerateMode> generateMode(const TransformOptions& options) {
  if (!options.generate) return GenerateMode::Dom;
  const std::string& g = *options.generate;
  if (g == "dom") return GenerateMode::Dom;
  if (g == "ssr") return GenerateMode::Ssr;
  if (g == "universal") return GenerateMode::Universal;
  if (g == "dynamic") return GenerateMode::Dynamic;
  // Any other string, "" and "DOM" included, gives an empty result instead of falling back to DOM,
  // so the caller can report it.
  return std::nullopt;
}

std::string staticMarkerOrDefault(const TransformOptions& options) {
  return options.staticMarker ? *options.staticMarker : std::string("@static");
}

shared::DomOptions resolveDomOptions(const TransformOptions& options, std::vector<std::string> builtIns) {
  // Booleans whose default is true turn off only on an explicit false, and the reverse.
  auto onlyFalse = [](const OptionalBool& b) { return !(b && !*b); };
  // Absent and false both give false here, while onlyFalse gives true for absent and for true.
  // Testing the optional alone would take an explicit false for true.
  auto onlyTrue = [](const OptionalBool& b) { return b && *b; };
  shared::DomOptions dom;
  dom.delegatedEvents = options.delegatedEvents.value_or(std::vector<std::string>{});
  dom.staticMarker = staticMarkerOrDefault(options);
  dom.builtIns = std::move(builtIns);
  dom.hydratable = onlyTrue(options.hydratable);
  dom.dev = onlyTrue(options.dev);
  dom.contextToCustomElements = onlyFalse(options.contextToCustomElements);
  dom.delegateEvents = onlyFalse(options.delegateEvents);
  dom.omitQuotes = onlyFalse(options.omitQuotes);
  dom.omitAttributeSpacing = onlyFalse(options.omitAttributeSpacing);
  dom.inlineStyles = onlyFalse(options.inlineStyles);
  dom.effectWrapper = onlyFalse(options.effectWrapper);
  dom.wrapConditionals = onlyFalse(options.wrapConditionals);
  dom.memoWrapper = onlyFalse(options.memoWrapper);
  // Off unless asked for, unlike omitLastClosingTag below, so the two go through different
  // helpers.
  dom.omitNestedClosingTags = onlyTrue(options.omitNestedClosingTags);
  dom.omitLastClosingTag = onlyFalse(options.omitLastClosingTag);
  return dom;
}

shared::SsrOptions resolveSsrOptions(const TransformOptions& options) {
  shared::SsrOptions ssr;
  ssr.hydratable = options.hydratable && *options.hydratable;
  ssr.staticMarker = staticMarkerOrDefault(options);
  ssr.builtIns = options.builtIns.value_or(std::vector<std::string>{});
  return ssr;
}

shared::UniversalOptions resolveUniversalOptions(const TransformOptions& options) {
  shared::UniversalOptions universal;
  universal.staticMarker = staticMarkerOrDefault(options);
  universal.builtIns = options.builtIns.value_or(std::vector<std::string>{});
  return universal;
}

std::optional<DynamicConfiguration> selectDynamicConfiguration(const TransformOptions& options,
                                                               const std::string& moduleName) {
  if (!options.renderers) return std::nullopt;
  for (const RendererOption& renderer : *options.renderers) {
    // The first match returns at once, so a second "dom" entry is ignored; an empty list ends in
    // the same empty result as an absent one.
    if (renderer.name != "dom") continue;
    DynamicConfiguration config;
    config.elements = renderer.elements;
    // Only an absent name falls back to the top-level one; an empty string given by the renderer
    // is kept.
    config.domModuleName = renderer.moduleName ? *renderer.moduleName : moduleName;
    config.dom = resolveDomOptions(options, options.builtIns.value_or(std::vector<std::string>{}));
    return config;
  }
  return std::nullopt;
}

}  // namespace jsx::pipeline
