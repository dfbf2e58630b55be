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

/// The runtime helper set a registry imports from, with its import order: one per output mode
/// that owns a registry (the caller's choice of mode is pipeline::GenerateMode). Dynamic mode
/// uses a Universal registry with suffixed aliases plus an embedded Dom registry.
enum class HelperSet : uint8_t { Dom, Ssr, Universal };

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
  Use,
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
/// The fixed helpers of a mode in import order (DOM 22, SSR 5, universal 8).
std::span<const Helper> helperImportOrder(HelperSet mode);

/// Records the helpers one transformer's output uses. Lives in the transformer; the arena and the
/// module name are those of the call.
class HelperRegistry {
 public:
  /// `moduleName` is copied into the arena. `suffixedAliases` gives the universal side of dynamic
  /// mode its "2" aliases (ignored for the other modes).
  HelperRegistry(Arena& arena, HelperSet mode, std::string_view moduleName, bool suffixedAliases = false);

  Arena& arena() const { return *arena_; }
  HelperSet mode() const { return mode_; }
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
  HelperSet mode_;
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

/// Number of directive statements ("use strict") at the head of `body`: they stay first, and
/// runtime imports go after them.
uint32_t leadingDirectives(const syntax::NodeList& body);

/// Appends one import per helper the registry used: the fixed helpers in the mode's order, then
/// the extra (builtIns) helpers in first-use order, leaving out the extra helpers `skip` already
/// imports (dynamic mode: a component both sides use is imported once, by the DOM side, under
/// the one alias both refer to).
void appendHelperImports(syntax::NodeList& out, const HelperRegistry& registry,
                         const HelperRegistry* skip = nullptr);

/// The whole-program form of a mode's runtime statements: `header` after the program's
/// directives, `footer` after its last statement.
void placeRuntimeStatements(Arena& arena, syntax::Program* program, const syntax::NodeList& header,
                            const syntax::NodeList& footer);

}  // namespace jsx::shared
