/*
 * Keeps track of which runtime helpers the generated code refers to and turns that record into
 * import declarations. useHelper and useBuiltIn hand out identifiers and mark the registry in the
 * same step: fixed helpers as bits, built-in components as a list of names. appendHelperImports
 * later reads both, so it has to run after the last identifier was requested, or that identifier
 * has no import. placeRuntimeStatements then puts the finished statements into the program, behind
 * its directives.
 */
#include "shared/helpers.h"

#include <array>
#include <charconv>

namespace jsx::shared {

using syntax::NodeKind;

namespace {

// Name of every fixed helper, in the order of the Helper enum. The aliases are built from the
// same names at compile time, so no alias is ever formatted at run time.
// clang-format off
#define JSX_HELPER_NAMES(X)                                                                              \
  X(template) X(getNextElement) X(getFirstChild) X(getNextSibling) X(getOwner) X(insert) X(memo)          \
  X(createComponent) X(spread) X(mergeProps) X(applyRef) X(ref) X(use) X(style) X(setStyleProperty) X(className) \
  X(effect) X(setAttribute) X(setAttributeNS) X(addEvent) X(delegateEvents) X(runHydrationEvents)         \
  X(escape) X(ssr) X(ssrHydrationKey) X(ssrElement) X(createTextNode) X(insertNode) X(setProp)            \
  X(createElement)
// clang-format on

struct HelperTexts {
  std::string_view name;
  std::string_view alias;
  std::string_view suffixedAlias;
};

// Indexed by the numeric value of Helper. The entry for insert, for example, holds "insert",
// "_$insert" and "_$insert2", all joined by the preprocessor.
constexpr HelperTexts kHelperTexts[] = {
#define X(name) {#name, "_$" #name, "_$" #name "2"},
    JSX_HELPER_NAMES(X)
#undef X
};
// Compares the lengths only. Two names swapped in one of the lists still compile and give each
// helper the other's import, so the macro and the enum must be edited together.
static_assert(std::size(kHelperTexts) == static_cast<size_t>(Helper::Count_));

// The array order is the order of the emitted imports. A helper that is marked used but absent
// from its mode's array gets no import, so a helper new to a mode must be entered here as well as
// in the enum.
constexpr Helper kDomOrder[] = {Helper::Template,
                                Helper::GetNextElement,
                                Helper::GetFirstChild,
                                Helper::GetNextSibling,
                                Helper::GetOwner,
                                Helper::Insert,
                                Helper::Memo,
                                Helper::CreateComponent,
                                Helper::Spread,
                                Helper::MergeProps,
                                Helper::ApplyRef,
                                Helper::Ref,
                                Helper::Use,
                                Helper::Style,
                                Helper::SetStyleProperty,
                                Helper::ClassName,
                                Helper::Effect,
                                Helper::SetAttribute,
                                Helper::SetAttributeNS,
                                Helper::AddEvent,
                                Helper::DelegateEvents,
                                Helper::RunHydrationEvents};
constexpr Helper kSsrOrder[] = {Helper::Escape, Helper::Ssr, Helper::SsrHydrationKey, Helper::SsrElement,
                                Helper::MergeProps};
constexpr Helper kUniversalOrder[] = {Helper::CreateTextNode, Helper::CreateComponent, Helper::MergeProps,
                                      Helper::Spread,         Helper::Insert,          Helper::InsertNode,
                                      Helper::SetProp,        Helper::CreateElement};

// Count_ is not a valid argument: it would index one past the end of the table.
const HelperTexts& texts(Helper helper) {
  return kHelperTexts[static_cast<size_t>(helper)];
}

bool isDirective(const Node* statement) {
  auto* expression = syntax::as<NodeKind::ExpressionStatement>(statement);
  return expression && !syntax::directiveText(expression).empty();
}

/// Number of import declarations appendHelperImports adds at most.
uint32_t helperImportBound(const HelperRegistry& registry) {
  // May be higher than the real number, since helpers of other modes and skipped extras are
  // counted too. It only sizes a reservation.
  return registry.usedCount() + static_cast<uint32_t>(registry.extraHelpers().size());
}

/// Rebuilds the program list as directives, `head` (filled by `fill`), the remaining statements.
/// `room`: statements `fill` and later appends add at most, so the list is made once.
template <typename Fill>
void prependToProgram(Arena& arena, syntax::Program* program, uint32_t room, Fill fill) {
  // A reference to the program's own list, so the assignment at the end replaces the body in
  // place.
  NodeList& body = program->body;
  uint32_t directives = leadingDirectives(body);
  NodeList out;
  out.reserve(arena, body.size() + room);
  for (uint32_t i = 0; i < directives; ++i) out.push(arena, body[i]);
  // Runs after the directives were copied, because a string statement behind an import would no
  // longer be a directive. With "use strict" and one statement a, two header imports give: "use
  // strict", import, import, a.
  fill(out);
  for (uint32_t i = directives; i < body.size(); ++i) out.push(arena, body[i]);
  body = out;
}

}  // namespace

uint32_t leadingDirectives(const NodeList& body) {
  // Counting stops at the first other statement, so a string expression further down is treated as
  // ordinary code.
  uint32_t n = 0;
  while (n < body.size() && isDirective(body[n])) ++n;
  return n;
}

std::string_view helperName(Helper helper) {
  return texts(helper).name;
}

std::string_view helperAlias(Helper helper, bool suffixed) {
  return suffixed ? texts(helper).suffixedAlias : texts(helper).alias;
}

std::span<const Helper> helperImportOrder(HelperSet mode) {
  switch (mode) {
    case HelperSet::Dom:
      return kDomOrder;
    case HelperSet::Ssr:
      return kSsrOrder;
    case HelperSet::Universal:
      return kUniversalOrder;
  }
  // Reached only for a value outside the enum, which yields no imports.
  return {};
}

// The registry keeps a pointer to the arena, which must outlive it. The suffix request is dropped
// here for modes other than Universal, so alias can rely on suffixed_ alone.
HelperRegistry::HelperRegistry(Arena& arena, HelperSet mode, std::string_view moduleName,
                               bool suffixedAliases)
    : arena_(&arena),
      moduleName_(arena.copy(moduleName)),
      mode_(mode),
      suffixed_(suffixedAliases && mode == HelperSet::Universal) {}

std::string_view HelperRegistry::alias(Helper helper) const {
  return helperAlias(helper, suffixed_);
}

// Stores the view and not a copy of the text, so the characters behind name must live as long as
// the registry.
void HelperRegistry::addExtraHelper(std::string_view name) {
  if (!hasExtraHelper(name)) extraHelpers_.push_back(name);
}

bool HelperRegistry::hasExtraHelper(std::string_view name) const {
  for (std::string_view extra : extraHelpers_) {
    if (extra == name) return true;
  }
  return false;
}

// Looks only at helpers in the mode's import order, so a marked helper foreign to the mode does
// not count here, though usedCount includes it.
bool HelperRegistry::anyUsed() const {
  if (!extraHelpers_.empty()) return true;
  for (Helper helper : helperImportOrder(mode_)) {
    if (isUsed(helper)) return true;
  }
  return false;
}

syntax::Identifier* useHelper(HelperRegistry& registry, Helper helper, Span span) {
  registry.markUsed(helper);
  return makeIdentifier(registry.arena(), registry.alias(helper), span);
}

// With "For" listed, the callee For becomes _$For and is recorded for import. Unlisted, it stays
// For and the registry is untouched, leaving the name to the user's own scope.
syntax::Identifier* useBuiltIn(HelperRegistry& registry, std::span<const std::string> builtIns,
                               std::string_view name, Span span) {
  for (const std::string& builtIn : builtIns) {
    if (builtIn == name) {
      registry.addExtraHelper(name);
      return makeIdentifier(registry.arena(), registry.arena().concat({"_$", name}), span);
    }
  }
  return makeIdentifier(registry.arena(), name, span);
}

// The number written is the counter plus one, so "$1" does not occur: 0 gives _el$, 1 gives _el$2,
// 2 gives _el$3. Names stay distinct only while one base keeps using the same counter.
std::string_view uniqueName(Arena& arena, std::string_view base, uint32_t& counter) {
  uint32_t n = counter++;
  if (n == 0) return arena.concat({base, "$"});
  char digits[16];
  // Widened to 64 bits before adding, so the largest 32-bit counter does not wrap to 0. The result
  // has at most 10 digits and fits the buffer.
  auto r = std::to_chars(digits, digits + sizeof digits, uint64_t(n) + 1);
  return arena.concat({base, "$", std::string_view(digits, static_cast<size_t>(r.ptr - digits))});
}

std::string_view templateName(Arena& arena, uint32_t n) {
  // uniqueName increments its counter, so it gets a local copy. The same n gives the same name
  // each time.
  uint32_t counter = n;
  return uniqueName(arena, "_tmpl", counter);
}

void appendHelperImports(NodeList& out, const HelperRegistry& registry, const HelperRegistry* skip) {
  Arena& arena = registry.arena();
  out.reserve(arena, out.size() + helperImportBound(registry));
  for (Helper helper : helperImportOrder(registry.mode())) {
    if (registry.isUsed(helper)) {
      out.push(arena,
               makeHelperImport(arena, registry.moduleName(), helperName(helper), registry.alias(helper)));
    }
  }
  for (std::string_view name : registry.extraHelpers()) {
    // Both registries would bind the same _$ name, and declaring one import binding twice is a
    // syntax error in a module.
    if (skip && skip->hasExtraHelper(name)) continue;
    out.push(arena, makeHelperImport(arena, registry.moduleName(), name, arena.concat({"_$", name})));
  }
}

void placeRuntimeStatements(Arena& arena, syntax::Program* program, const NodeList& header,
                            const NodeList& footer) {
  // The room covers the footer as well, so the pushes below need no second list.
  prependToProgram(arena, program, header.size() + footer.size(), [&](NodeList& out) {
    for (Node* statement : header) out.push(arena, statement);
  });
  // Must follow prependToProgram, which replaces program->body; the footer goes onto the new list.
  for (Node* statement : footer) program->body.push(arena, statement);
}

}  // namespace jsx::shared
