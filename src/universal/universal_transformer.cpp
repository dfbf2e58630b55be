// The universal output's face towards the program walk: construction, the DOM side of dynamic
// mode, and the runtime imports.

#include "universal/universal_transformer.h"

#include <utility>

namespace jsx::universal {

using namespace jsx::syntax;

UniversalTransformer::UniversalTransformer(Arena& arena, std::string_view sourceText,
                                           std::string_view moduleName,
                                           const shared::UniversalOptions& options, DomSide domSide)
    : ProgramWalk(arena, sourceText),
      arena_(arena),
      options_(options),
      registry_(arena, shared::OutputMode::Universal, moduleName, domSide.transformer != nullptr),
      domSide_(std::move(domSide)) {
  // The DOM side never walks the program itself: the `this` alias, constants and known names
  // of the code around its elements are this walk's.
  if (domSide_.transformer) domSide_.transformer->shareWalkState(*this);
}

UniversalTransformer::~UniversalTransformer() = default;

void UniversalTransformer::runtimeStatements(NodeList& header, NodeList& footer) {
  if (!domSide_.transformer) {
    shared::runtimeStatements(registry_, nullptr, header, footer);
    return;
  }
  shared::DomRuntimeImports dom = domSide_.transformer->runtimeImports();
  shared::runtimeStatements(registry_, &dom, header, footer);
}

bool UniversalTransformer::isClaimed(std::string_view tag) const {
  for (const std::string& claimed : domSide_.elements)
    if (claimed == tag) return true;
  return false;
}

Result<ElementResult> UniversalTransformer::transformClaimed(Node* element) {
  dom::DomTransformer& dom = *domSide_.transformer;
  auto expression = dom.elementToExpression(element);
  if (!expression) return expression.error();
  // JSX nested in the element's expressions failed on the DOM side, which records it there:
  // the element fails with it here, so nothing half-built is printed.
  if (dom.error()) return *dom.error();
  ElementResult result;
  result.expression = *expression;
  return result;
}

}  // namespace jsx::universal
