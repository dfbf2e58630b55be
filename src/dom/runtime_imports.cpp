/*
 * Builds the statements a compiled DOM module needs around its own code and appends them to two
 * lists the caller owns. It reads the used helpers, templates and delegated events as they stand,
 * so it has to run after the module's elements are compiled. Aliases come from the registry, which
 * keeps these calls in step with the imports.
 */
#include "dom/runtime_imports.h"

#include "shared/builders.h"

namespace jsx::dom {

using namespace jsx::shared;
using syntax::Arena;
using syntax::NodeList;

void domRuntimeStatements(const DomRuntimeImports& dom, NodeList& header, NodeList& footer) {
  const HelperRegistry& registry = *dom.helpers;
  Arena& arena = registry.arena();
  // One list of the final size: the imports, then the templates.
  header.reserve(arena, header.size() + registry.usedCount() +
                            static_cast<uint32_t>(registry.extraHelpers().size() + dom.templates.size()));
  appendHelperImports(header, registry);
  // registerTemplate already handed out templateName(n) for the clone expressions, so skipping or
  // reordering entries would bind them to the wrong HTML.
  for (uint32_t n = 0; n < dom.templates.size(); ++n) {
    const TemplateEntry& entry = dom.templates[n];
    NodeList arguments = makeNodeList(arena, {makeTemplateLiteral(arena, entry.html)});
    if (entry.customElement) arguments.push(arena, makeNumberLiteral(arena, 1));
    auto* call =
        makeCall(arena, makeIdentifier(arena, registry.alias(Helper::Template)), arguments, {}, true);
    header.push(arena, makeVariableDeclaration(arena, "var", templateName(arena, n), call));
  }
  if (registry.isUsed(Helper::DelegateEvents)) {
    NodeList names;
    names.reserve(arena, static_cast<uint32_t>(dom.delegatedEvents.size()));
    for (std::string_view name : dom.delegatedEvents) names.push(arena, makeStringLiteral(arena, name));
    auto* call = makeCall(arena, makeIdentifier(arena, registry.alias(Helper::DelegateEvents)),
                          {makeArray(arena, names)});
    footer.push(arena, makeExpressionStatement(arena, call));
  }
}

}  // namespace jsx::dom
