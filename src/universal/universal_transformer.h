#pragma once
// The universal output mode: elements are built through an abstract renderer imported from the
// module name (`createElement`, `createTextNode`, `insertNode`, `insert`, `setProp`, `spread`,
// `createComponent`, `mergeProps`), for renderers that are not the browser DOM.
//
// UniversalTransformer is the mode on the shared program walk. In dynamic mode it holds a DOM
// transformer too: the tags a "dom" renderer claims are compiled by that one (its templates,
// events and counters are its own), and the universal helpers take their "2" aliases so both
// helper sets can be imported into one module.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dom/dom_transformer.h"
#include "shared/helpers.h"
#include "shared/options.h"
#include "shared/program_walk.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::universal {

using shared::ElementResult;
using shared::Helper;
using syntax::Arena;
using syntax::Node;
using syntax::NodeKind;
using syntax::NodeList;
using syntax::Span;

/// The DOM side of dynamic mode: the tags it claims and the transformer that compiles them.
struct DomSide {
  std::vector<std::string> elements;
  std::unique_ptr<dom::DomTransformer> transformer;
};

class UniversalTransformer : public shared::ProgramWalk {
 public:
  /// Universal mode, or dynamic mode when `domSide` holds a transformer.
  UniversalTransformer(Arena& arena, std::string_view sourceText, const syntax::JsxPresence& jsx,
                       std::string_view moduleName, const shared::UniversalOptions& options,
                       DomSide domSide = {});
  ~UniversalTransformer() override;

  Result<ElementResult> compileElement(Node* element) override { return transformElement(element); }
  Result<Node*> compileFragment(syntax::JSXFragment* fragment) override {
    return transformFragment(fragment);
  }
  void runtimeStatements(NodeList& header, NodeList& footer) override;

  // ---- Elements, props and children (elements.cpp) ---------------------------------------------
  /// A native element (its variable, creation, props and children), a component call, or a
  /// tag the DOM side claims.
  Result<ElementResult> transformElement(Node* element);
  Result<Node*> transformFragment(syntax::JSXFragment* fragment);

  // ---- Small services ------------------------------------------------------------------------
  syntax::Identifier* helper(Helper h, Span span = {}) {
    registry_.markUsed(h);
    return ident(registry_.alias(h), span);
  }
  syntax::Identifier* ident(std::string_view name, Span span = {}) {
    return shared::makeIdentifier(arena_, name, span);
  }
  std::string_view elementName() { return shared::uniqueName(arena_, "_el", elementCounter_); }
  const shared::UniversalOptions& options() const { return options_; }
  shared::HelperRegistry& registry() { return registry_; }
  /// Whether the DOM side compiles elements of this tag (exact text).
  bool isClaimed(std::string_view tag) const;
  /// A value read later, by a getter: its `this` reads go through the alias, then its JSX is
  /// compiled. Returns the value now in `expression`.
  Node* lazyValue(Node*& expression);

 private:
  Result<ElementResult> transformNative(syntax::JSXElement* element, std::string_view tag);
  Result<ElementResult> transformComponent(syntax::JSXElement* element);
  /// A DOM-claimed element as the DOM side's expression; its errors become this walk's.
  Result<ElementResult> transformClaimed(Node* element);

  Arena& arena_;
  shared::UniversalOptions options_;
  shared::HelperRegistry registry_;
  DomSide domSide_;
  uint32_t elementCounter_ = 0;
};

}  // namespace jsx::universal
