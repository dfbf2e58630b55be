// The DOM output's face towards the program walk: its runtime statements and delegated events.

#include "dom/dom_transformer.h"

namespace jsx::dom {

using namespace jsx::syntax;

// ---- Compiler ------------------------------------------------------------------------------

DomTransformer::DomTransformer(Arena& arena, std::string_view sourceText, const JsxPresence& jsx,
                               std::string_view moduleName, const shared::DomOptions& options)
    : ProgramWalk(arena, sourceText, jsx),
      arena_(arena),
      options_(options),
      registry_(arena, shared::HelperSet::Dom, moduleName) {}

// The template and event lists are passed as pointer and size, so the result shows only what was
// registered before this call. Ask for it once the walk has compiled every element.
DomRuntimeImports DomTransformer::runtimeImports() const {
  DomRuntimeImports dom;
  dom.helpers = &registry_;
  dom.templates = {templates_.data(), templates_.size()};
  dom.delegatedEvents = {delegatedEvents_.data(), delegatedEvents_.size()};
  return dom;
}

void DomTransformer::runtimeStatements(NodeList& header, NodeList& footer) {
  domRuntimeStatements(runtimeImports(), header, footer);
}

// The list keeps the view itself and not a copy of the characters, so `name` must live as long as
// the arena. The linear scan keeps first-use order: click, input, click gives click, input.
void DomTransformer::addDelegatedEvent(std::string_view name) {
  registry_.markUsed(Helper::DelegateEvents);
  for (auto n : delegatedEvents_)
    if (n == name) return;
  delegatedEvents_.push(arena_, name);
}

}  // namespace jsx::dom
