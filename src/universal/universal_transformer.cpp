// The universal output's face towards the program walk: construction, the DOM side of dynamic
// mode, and the runtime imports.

#include "universal/universal_transformer.h"

#include <utility>

namespace jsx::universal {

using namespace jsx::syntax;

UniversalTransformer::UniversalTransformer(Arena& arena, std::string_view sourceText,
                                           const syntax::JsxPresence& jsx, std::string_view moduleName,
                                           const shared::UniversalOptions& options, DomSide domSide)
    : ProgramWalk(arena, sourceText, jsx),
      arena_(arena),
      options_(options),
      registry_(arena, shared::HelperSet::Universal, moduleName, domSide.transformer != nullptr),
      domSide_(std::move(domSide)) {
  // The DOM side never walks the program itself: the `this` alias, constants and known names
  // of the code around its elements are this walk's.
  if (domSide_.transformer) domSide_.transformer->shareWalkState(*this);
}

UniversalTransformer::~UniversalTransformer() = default;

void UniversalTransformer::runtimeStatements(NodeList& header, NodeList& footer) {
  // The universal imports first, then (dynamic mode) the DOM side's imports and templates, with
  // its `_$delegateEvents` call as the footer. A builtIns component both sides use would be
  // imported twice under one alias: the DOM side's import serves both.
  const shared::HelperRegistry* domHelpers = nullptr;
  NodeList domHeader;
  if (domSide_.transformer) {
    dom::DomRuntimeImports dom = domSide_.transformer->runtimeImports();
    domHelpers = dom.helpers;
    dom::domRuntimeStatements(dom, domHeader, footer);
  }
  shared::appendHelperImports(header, registry_, domHelpers);
  for (Node* statement : domHeader) header.push(arena_, statement);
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
