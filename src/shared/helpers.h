#pragma once
// Runtime helpers: which ones the output of a transform uses, their local aliases, the names of
// generated identifiers, and the import emission that runs once after a successful walk.
//
// Each transformer owns one HelperRegistry for the call. Transformers mark helpers as they
// generate code that refers to them (useHelper / useBuiltIn); emitRuntimeImports then prepends one
// import per used helper, in the fixed order of the output mode, to the program.

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/builders.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/span.h"

namespace jsx::shared {

/// The output modes that own a registry. Dynamic mode uses a Universal registry with suffixed
/// aliases plus an embedded Dom registry.
enum class OutputMode : uint8_t { Dom, Ssr, Universal };

/// Every fixed runtime helper of any mode. Which of them a mode imports, and in which order, is
/// given by helperImportOrder.
enum class Helper : uint8_t {
  // DOM output, in DOM import order.
  Template,
  GetNextElement,
  GetFirstChild,
  GetNextSibling,
  GetOwner,
  Insert,
  Memo,
  CreateComponent,
  Spread,
  MergeProps,
  ApplyRef,
  Ref,
  Style,
  SetStyleProperty,
  ClassName,
  Effect,
  SetAttribute,
  SetAttributeNS,
  AddEvent,
  DelegateEvents,
  RunHydrationEvents,
  // SSR output only.
  Escape,
  Ssr,
  SsrHydrationKey,
  SsrElement,
  // Universal output only.
  CreateTextNode,
  InsertNode,
  SetProp,
  CreateElement,
  Count_
};

/// Exported name of a helper in the runtime module (`insert`).
std::string_view helperName(Helper helper);
/// Local alias of a fixed helper: "_$" + name, or "_$" + name + "2" when `suffixed` (the universal
/// side of dynamic mode with a "dom" renderer). Constant text, never allocated.
std::string_view helperAlias(Helper helper, bool suffixed = false);
/// The fixed helpers of a mode in import order (DOM 21, SSR 5, universal 8).
std::span<const Helper> helperImportOrder(OutputMode mode);

/// Records the helpers one transformer's output uses. Lives in the transformer; the arena and the
/// module name are those of the call.
class HelperRegistry {
 public:
  /// `moduleName` is copied into the arena. `suffixedAliases` gives the universal side of dynamic
  /// mode its "2" aliases (ignored for the other modes).
  HelperRegistry(Arena& arena, OutputMode mode, std::string_view moduleName, bool suffixedAliases = false);

  Arena& arena() const { return *arena_; }
  OutputMode mode() const { return mode_; }
  /// Module every helper import of this registry names.
  std::string_view moduleName() const { return moduleName_; }
  bool suffixedAliases() const { return suffixed_; }

  bool isUsed(Helper helper) const { return (used_ >> static_cast<unsigned>(helper)) & 1u; }
  void markUsed(Helper helper) { used_ |= uint64_t(1) << static_cast<unsigned>(helper); }
  /// Alias of a fixed helper as this registry writes it (with the "2" form where it applies).
  std::string_view alias(Helper helper) const;

  /// `builtIns` components used as callees, in first-use order, each once.
  const std::vector<std::string_view>& extraHelpers() const { return extraHelpers_; }
  /// Appends `name` to the extra list unless an equal entry is there (exact text).
  void addExtraHelper(std::string_view name);
  bool hasExtraHelper(std::string_view name) const;

  /// True when any fixed helper of the mode or any extra helper was used.
  bool anyUsed() const;
  /// Number of fixed helpers marked used, of any mode: a bound on the imports of this one.
  uint32_t usedCount() const { return static_cast<uint32_t>(std::popcount(used_)); }

 private:
  Arena* arena_;
  std::string_view moduleName_;
  std::vector<std::string_view> extraHelpers_;
  uint64_t used_ = 0;
  OutputMode mode_;
  bool suffixed_;
};

/// Marks `helper` used and returns a fresh identifier reference to its alias, spanning `span`.
/// Asking again is harmless.
syntax::Identifier* useHelper(HelperRegistry& registry, Helper helper, Span span = {});

/// Component callee `name`: when `builtIns` lists it (exact, case-sensitive), records it as an
/// extra helper and returns the identifier `_$name`; otherwise the identifier `name` itself.
syntax::Identifier* useBuiltIn(HelperRegistry& registry, std::span<const std::string> builtIns,
                               std::string_view name, Span span = {});

/// Generated identifier from `base` and its counter: reads and increments `counter`, giving
/// base + "$" for 0, then base + "$2", "$3", ... (`_el$`, `_el$2`). Text lives in the arena.
std::string_view uniqueName(Arena& arena, std::string_view base, uint32_t& counter);
/// Name of the n-th hoisted template (from 0): "_tmpl$", "_tmpl$2", ...
std::string_view templateName(Arena& arena, uint32_t n);

/// A hoisted DOM template: its HTML text (arena or source text) and whether it contains a custom
/// element (then `_$template` gets a second argument `1`). The position in the list is its name.
struct TemplateEntry {
  std::string_view html;
  bool customElement = false;
};

/// What the DOM form of the import emission reads from a DomTransformer.
struct DomRuntimeImports {
  const HelperRegistry* helpers = nullptr;
  /// Templates in registration order; entry n is declared as templateName(n).
  std::span<const TemplateEntry> templates;
  /// Delegated event names in first-use order, for the trailing `_$delegateEvents([...])`.
  std::span<const std::string_view> delegatedEvents;
};

/// DOM form: rewrites the program's top-level list to the used DOM helper imports (fixed order,
/// then extra helpers), the `var _tmpl$N = /* @__PURE__ */ _$template(`html`[, 1]);`
/// declarations, the existing statements and, when `delegateEvents` is used, a final
/// `_$delegateEvents([...]);`. Leading directives ("use strict") stay first.
void emitRuntimeImports(syntax::Program* program, const DomRuntimeImports& dom);

/// What that DOM form adds: `header` goes after the program's directives, `footer` after its
/// last statement.
void domRuntimeStatements(const DomRuntimeImports& dom, syntax::NodeList& header, syntax::NodeList& footer);

/// Number of directive statements ("use strict") at the head of `body`: they stay first, and
/// runtime imports go after them.
uint32_t leadingDirectives(const syntax::NodeList& body);

/// What the import emission adds for any mode, chosen by the registry's mode: `header` goes after
/// the program's directives, `footer` after its last statement. SSR: the used helper imports in
/// fixed order, then extra helpers. Universal: those imports, then (dynamic mode, `embeddedDom`
/// given) the DOM side's imports and templates, with its `_$delegateEvents` call as the footer.
void runtimeStatements(const HelperRegistry& registry, const DomRuntimeImports* embeddedDom,
                       syntax::NodeList& header, syntax::NodeList& footer);

/// The whole-program form of runtimeStatements: SSR and universal forms, chosen by the registry's mode. SSR:
/// used helper imports in fixed order, then extra helpers, then the existing statements (untouched when
/// nothing was used). Universal: when `embeddedDom` is given (dynamic mode), the DOM form runs on it first;
/// then the universal imports and extra helpers go in front of the (rewritten) list. An extra helper the
/// embedded DOM side already imports is not imported twice (same alias). A Dom-mode registry
/// here gets the DOM form without templates or events.
void emitRuntimeImports(syntax::Program* program, const HelperRegistry& registry,
                        const DomRuntimeImports* embeddedDom = nullptr);

}  // namespace jsx::shared
