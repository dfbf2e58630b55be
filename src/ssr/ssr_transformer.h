#pragma once
// The SSR output mode: every JSX element and fragment becomes one expression that produces HTML
// text on a server. A native element tree is one `_$ssr(parts, ...values)` call whose static
// HTML is split around escaped run-time values; a component is called directly with its props
// object; an element with a spread attribute becomes `_$ssrElement(tag, props, children, key)`;
// a fragment is its value or an array of values. With `hydratable`, each element the client
// claims carries a hydration key, and the holes the runtime must evaluate in document order are
// thunks.
//
// SsrTransformer is the mode on the shared program walk, which hands it each outermost element
// and fragment; no element ever needs a statement. The element, attribute, child and component
// passes are its member functions, split over the files of src/ssr/.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/builders.h"
#include "shared/helpers.h"
#include "shared/options.h"
#include "shared/program_walk.h"
#include "shared/static_value.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::ssr {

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

/// The static HTML of one template being built and its run-time values. The parts live end to
/// end in `text`: part i ends at `ends[i]` and the current part runs from the last end to the end
/// of the text; value i stands between part i and part i + 1. Nested native elements write into
/// their parent's template, so merging copies nothing.
struct SsrTemplate {
  explicit SsrTemplate(Arena& arena) : arena(arena) {}

  /// The call's arena, which holds the holes: a template allocates nothing from the heap for
  /// them.
  Arena& arena;
  std::string text;
  syntax::ArenaVector<uint32_t> ends;
  NodeList values;
  /// A hole the runtime calls lazily has been pushed: later components and spread-form elements
  /// of the same call must wait too, so the page's hydration keys come in document order.
  bool functionHoleSeen = false;

  void clear() {
    text.clear();
    ends.clear();
    values.clear();
    functionHoleSeen = false;
  }
  /// Appends a run-time value and starts a new empty part.
  void pushHole(Node* value) {
    ends.push(arena, static_cast<uint32_t>(text.size()));
    values.push(arena, value);
  }
};

class SsrTransformer : public shared::ProgramWalk {
 public:
  SsrTransformer(Arena& arena, std::string_view sourceText, const syntax::JsxPresence& jsx,
                 std::string_view moduleName, const shared::SsrOptions& options);
  ~SsrTransformer() override;

  Result<ElementResult> compileElement(Node* element) override;
  Result<Node*> compileFragment(syntax::JSXFragment* fragment) override {
    return transformSsrFragment(fragment);
  }
  void runtimeStatements(NodeList& header, NodeList& footer) override;

  // ---- Elements (template.cpp) -------------------------------------------------------------
  /// Any JSX element: a component call, the spread form, or an `_$ssr(...)` template. `keyed`:
  /// the element is one the client claims by its hydration key (not a node of an enclosing
  /// template), so with `hydratable` it carries one.
  Result<Node*> transformSsrElement(Node* element, bool keyed = true);
  /// Appends a native element, its attributes and its children to `t`.
  Status buildSsrTemplate(syntax::JSXElement* element, bool withKey, SsrTemplate& t);
  /// `_$escape(expr)`, or `_$escape(expr, true)` for an attribute value.
  Node* escapeCall(Node* expression, bool forAttribute, Span span);

  // ---- Attributes (attributes.cpp) ---------------------------------------------------------
  /// Appends ` name="value"` texts and attribute holes after `<tag`. `content` is set to the
  /// last `innerHTML`, `textContent` or `innerText` attribute, which stands for the children.
  Status appendSsrAttributes(syntax::JSXOpeningElement* opening, SsrTemplate& t,
                             syntax::JSXAttribute*& content);
  /// The element's content from a child property: `innerHTML` as HTML, the others as text.
  void appendSsrContent(syntax::JSXAttribute* content, SsrTemplate& t);
  /// `_$ssrElement("tag", props, children, keyed)`.
  Result<Node*> transformSsrSpreadElement(syntax::JSXElement* element, bool keyed);
  /// True when a nested native element can be written as template text: no spread attribute
  /// and no namespace prefix without a meaning. Its own nested elements that cannot become
  /// holes of its part of the template.
  bool fitsTemplate(syntax::JSXElement* element);

  // ---- Children and components (children.cpp, components.cpp) ------------------------------
  Result<Node*> transformSsrComponent(syntax::JSXElement* element);
  Result<Node*> transformSsrFragment(syntax::JSXFragment* fragment);
  /// The children of a component or a spread-form element as one value (`undefined` for none).
  /// `keyedElements`: native element children are claimed by the client on their own (the
  /// children of a component), rather than being nodes of the enclosing element's template.
  Result<Node*> ssrChildrenValue(const NodeList& children, bool keyedElements);
  /// A container's expression for props, children and fragment values: `this` reads become the
  /// statement's alias, nested JSX is compiled.
  Node* prepareJsxExpression(Node* expression);

  // ---- Small services ------------------------------------------------------------------------
  syntax::Identifier* helper(Helper h, Span span = {}) {
    registry_.markUsed(h);
    return shared::makeIdentifier(arena(), registry_.alias(h), span);
  }
  bool hydratable() const { return options_.hydratable; }
  /// Compile-time value without constants: in SSR output an identifier is read at run time.
  shared::StaticValue literalValue(const Node* expression) {
    return shared::staticExpressionValue(arena(), expression, noConstants_);
  }

  /// A template buffer for the current nesting level (an element inside a child expression is
  /// built while its parent's template is open), cleared; kept for reuse across the call.
  SsrTemplate& openTemplate();
  void closeTemplate() { --openTemplates_; }

 private:
  shared::SsrOptions options_;
  shared::HelperRegistry registry_;
  shared::ConstantTable noConstants_;
  /// The outermost template, and the levels below it (an element inside a dynamic child is
  /// compiled while its parent's template is open), made when first reached.
  SsrTemplate outerTemplate_;
  std::vector<std::unique_ptr<SsrTemplate>> deeperTemplates_;
  uint32_t openTemplates_ = 0;
};

/// Attribute value escape: `&` -> "&amp;", `"` -> "&quot;", `<` -> "&lt;", CR -> "&#13;".
void appendEscapedAttributeValue(std::string& out, std::string_view value);

}  // namespace jsx::ssr
