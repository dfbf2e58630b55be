#pragma once
// What a DOM module needs besides its rewritten statements: the helper imports, the hoisted
// template declarations, and the `_$delegateEvents([...])` call at the end.

#include <span>
#include <string_view>

#include "shared/helpers.h"
#include "syntax/ast/ast.h"

namespace jsx::dom {

/// A hoisted template: its HTML text (arena or source text) and whether it contains a custom
/// element (then `_$template` gets a second argument `1`). The position in the list is its name.
struct TemplateEntry {
  std::string_view html;
  bool customElement = false;
};

/// What the DOM runtime statements are made from.
struct DomRuntimeImports {
  const shared::HelperRegistry* helpers = nullptr;
  /// Templates in registration order; entry n is declared as templateName(n).
  std::span<const TemplateEntry> templates;
  /// Delegated event names in first-use order, for the trailing `_$delegateEvents([...])`.
  std::span<const std::string_view> delegatedEvents;
};

/// `header` (after the program's directives): the used DOM helper imports (fixed order, then
/// extra helpers), then `var _tmpl$N = /* @__PURE__ */ _$template(`html`[, 1]);` for each
/// template; `footer` (after the last statement): `_$delegateEvents([...]);` when events were
/// delegated.
void domRuntimeStatements(const DomRuntimeImports& dom, syntax::NodeList& header, syntax::NodeList& footer);

}  // namespace jsx::dom
