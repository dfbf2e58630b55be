#pragma once
// The DOM output mode: native element trees become hoisted HTML templates that are cloned at
// run time and wired with insert/effect/event calls; components become createComponent calls.
//
// DomTransformer is the mode on the shared program walk: the walk hands it each outermost element
// and fragment. The element, attribute, child, event, effect, spread and component passes are its
// member functions, split over the files of src/dom/. The universal transformer of dynamic mode
// embeds one and hands it the elements its "dom" renderer claims through elementToExpression.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dom/runtime_imports.h"
#include "shared/builders.h"
#include "shared/callee.h"
#include "shared/element_tables.h"
#include "shared/helpers.h"
#include "shared/jsx_text.h"
#include "shared/options.h"
#include "shared/program_walk.h"
#include "shared/static_attributes.h"
#include "shared/static_value.h"
#include "syntax/ast/ast.h"
#include "syntax/ast/walker.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::dom {

using shared::ElementResult;
using shared::failureAt;
using shared::Helper;
using shared::NestedScope;
using shared::nestedTooDeeply;
using syntax::Arena;
using syntax::Node;
using syntax::NodeKind;
using syntax::NodeList;
using syntax::Span;

/// The working set of one native element while it is compiled. The elements of one template
/// share its text and statement list: each appends its part in place, so nothing is copied up.
/// Both are scratch buffers of the compiler; the statements reach the arena once, at their
/// final size.
struct ElementContext {
  ElementContext(std::string& templateText, std::vector<Node*>& templateStatements)
      : html(templateText), statements(templateStatements) {}

  std::string_view tag;
  /// Variable that holds the element's cloned node (`_el$`, `_el$2`, ...).
  std::string_view elementVar;
  /// Template text built so far; this element and its descendants write at its end.
  std::string& html;
  /// Statements to run after the nodes exist, in order of generation.
  std::vector<Node*>& statements;
  /// The HTML parser reads the element as SVG or MathML (it is `svg` or `math`, or stands inside
  /// one in the same template): there it puts `xlink:href` and the like into their namespace.
  bool foreign = false;

  /// Whether the element's children are read as SVG or MathML: below an integration point
  /// (`foreignObject`, `desc`, `title`, MathML text elements) they are HTML again.
  bool foreignChildren() const { return foreign && !isIntegrationPoint(tag); }
  static bool opensForeignContent(std::string_view tag) { return tag == "svg" || tag == "math"; }
  static bool isIntegrationPoint(std::string_view tag) {
    for (std::string_view t :
         {"foreignObject", "desc", "title", "annotation-xml", "mi", "mo", "mn", "ms", "mtext"})
      if (t == tag) return true;
    return false;
  }
};

/// Outcome of trying to write one attribute as template text.
enum class StaticAttribute : uint8_t { Written, Dynamic, Spread };

using shared::StyleValue;

class DomTransformer : public shared::ProgramWalk {
 public:
  /// `sourceText` and `jsx` as for ProgramWalk; `moduleName` is the module every runtime
  /// helper is imported from.
  DomTransformer(Arena& arena, std::string_view sourceText, const syntax::JsxPresence& jsx,
                 std::string_view moduleName, const shared::DomOptions& options);

  Result<ElementResult> compileElement(Node* element) override { return transformDomElement(element); }
  Result<Node*> compileFragment(syntax::JSXFragment* fragment) override {
    return transformFragment(fragment);
  }
  void runtimeStatements(NodeList& header, NodeList& footer) override;
  DomRuntimeImports runtimeImports() const;

  // ---- Elements (template.cpp) -------------------------------------------------------------
  Result<ElementResult> transformDomElement(Node* element);
  /// The template text and statements of a native element and its children, into `context`;
  /// `closingContext` decides whether its own closing tag is written.
  Status compileNativeElement(syntax::JSXElement* element, const shared::ClosingContext& closingContext,
                              ElementContext& context);
  /// Appends the template text of a child subtree that needs no run-time code and returns true;
  /// false, with `html` as it was, when the subtree does need some.
  /// `foreignParent`: the parent's children are read as SVG or MathML (foreignChildren).
  Result<bool> appendStaticSubtree(Node* element, const shared::ClosingContext& context, std::string& html,
                                   bool foreignParent);
  Result<bool> appendStaticSubtree(Node* element, const shared::ClosingContext& context, std::string& html,
                                   bool foreignParent, bool nested);
  std::string_view registerTemplate(std::string_view html, bool customElement);
  bool isCustomElement(const syntax::JSXOpeningElement* opening, std::string_view tag) const;

  // ---- Children (children.cpp) -------------------------------------------------------------
  Status compileChildren(syntax::JSXElement* element, ElementContext& context,
                         const shared::ClosingContext& own);
  Node* wrapConditional(Node* expression);
  Node* wrapBranch(Node* expression);
  Node* conditionMemo(Node* condition);

  // ---- Static attribute text (static_attributes.cpp) --------------------------------------
  /// `foreign`: the element is read as SVG or MathML (ElementContext::foreign).
  Result<StaticAttribute> tryStaticAttribute(Node* attribute, std::string& html, bool foreign);
  void appendAttributeText(std::string& html, std::string_view name, std::string_view value) const;
  std::optional<std::string> staticStyleText(Node* expression);
  std::optional<std::string> staticPropertyKey(Node* key);
  StyleValue staticStyleValue(Node* expression);

  // ---- Attributes, events, effects, spreads (attributes.cpp, events.cpp, effects.cpp, spread.cpp)
  Status compileAttributes(syntax::JSXOpeningElement* opening, ElementContext& context, bool hasChildren);
  void compileEvent(ElementContext& context, std::string_view attributeName, Node* handler);
  /// `on:name={h}` (`_$addEvent(_el$, "name", h)`, never delegated) and `oncapture:name={h}`
  /// (a capture-phase listener): `name` is the event name exactly as written.
  void compileListener(ElementContext& context, std::string_view name, Node* handler, bool capture);
  void compileRef(ElementContext& context, Node* expression);
  /// The props of an element with a spread; the namespaced attributes that the props cannot
  /// carry (events, directives, `attr:`, XML namespaces) are left to the attribute pass, which
  /// applies them after the spread.
  Status compileSpreadAttributes(syntax::JSXOpeningElement* opening, ElementContext& context,
                                 bool hasChildren);
  /// Whether a value is applied inside an effect: effects are on and the value is live
  /// (shared::isLiveValue). Every attribute form asks this one test.
  bool appliesInEffect(const Node* value);
  Node* reactiveUpdate(Node* value, Node* update);
  Node* reactiveUpdateWithPrevious(Node* value, Node* update);
  Node* assignElementProperty(std::string_view elementVar, std::string_view name, Node* value, Span span);
  Node* setElementProperty(std::string_view elementVar, std::string_view name, Node* value, Span span);

  // ---- Components and fragments (components.cpp) ------------------------------------------
  Result<ElementResult> transformComponent(syntax::JSXElement* element);
  Result<Node*> transformFragment(syntax::JSXFragment* fragment);
  /// A prop or child value from an expression container's expression.
  Node* prepareDynamicValue(Node* expression);
  Node* memoChild(Node* expression);

  // ---- Shared small services ----------------------------------------------------------------
  syntax::Identifier* helper(Helper h, Span span = {}) {
    registry_.markUsed(h);
    return ident(registry_.alias(h), span);
  }
  std::string_view elementName() { return shared::uniqueName(arena_, "_el", elementCounter_); }
  std::string_view refName() { return shared::uniqueName(arena_, "_ref", refCounter_); }
  std::string_view conditionName() { return shared::uniqueName(arena_, "_c", conditionCounter_); }
  syntax::Identifier* ident(std::string_view name, Span span = {}) {
    return shared::makeIdentifier(arena_, name, span);
  }
  /// `object.property` (generated property name).
  syntax::MemberExpression* member(Node* object, std::string_view property, Span span = {}) {
    return shared::makeMember(arena_, object, property, span);
  }
  const shared::DomOptions& options() const { return options_; }
  shared::ClosingOptions closing() const { return shared::closingOptions(options_); }
  /// A copy of the expression, for code that must keep the original intact.
  Node* copy(Node* expression) { return syntax::cloneNode(arena_, expression); }
  /// Marks `delegateEvents` used and records the event name (arena text) once, in first-use order.
  void addDelegatedEvent(std::string_view name);

 private:
  Arena& arena_;
  shared::DomOptions options_;
  shared::HelperRegistry registry_;

  /// Per-call lists live in the arena: a call allocates nothing from the heap for them.
  syntax::ArenaVector<TemplateEntry> templates_;
  /// Template number by text, for plain and custom-element templates; filled only once a module
  /// holds more templates than registerTemplate scans.
  std::unordered_map<std::string_view, uint32_t> templateIndex_[2];
  syntax::ArenaVector<std::string_view> delegatedEvents_;

  /// Text and statement buffers of the templates being compiled, one per nesting level (an
  /// element inside a dynamic child is compiled while its parent's template is open), kept
  /// for reuse across the call.
  struct TemplateScratch {
    std::string html;
    std::vector<Node*> statements;
  };
  TemplateScratch outerScratch_;
  /// The levels below the outermost one.
  std::vector<std::unique_ptr<TemplateScratch>> templateScratch_;
  uint32_t openTemplates_ = 0;
  friend class TemplateScratchLease;

  /// Elements below the root of a failed static-subtree attempt, on the way to its first
  /// dynamic part: each is asked about once more (see appendStaticSubtree).
  std::vector<const Node*> knownDynamic_;
  uint32_t elementCounter_ = 0;
  uint32_t refCounter_ = 0;
  uint32_t conditionCounter_ = 0;
};

}  // namespace jsx::dom
