#pragma once
// The callee expression of a component element, in every output mode: `<Button/>` gives
// `Button`, `<ui.forms.Input/>` gives `ui.forms.Input`, `<ui.my-button/>` gives
// `ui["my-button"]`, names listed in `builtIns` are imported from the runtime as `_$Name`, and
// `this` becomes the transformer's alias for it where the mode supports that.

#include <span>
#include <string>
#include <string_view>

#include "shared/diagnostics.h"
#include "shared/helpers.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::shared {

/// Where a component callee's `this` goes: the DOM and SSR transformers return their alias
/// identifier (`_self$`) and arrange for its declaration.
class SelfReferenceSource {
 public:
  virtual syntax::Identifier* selfReference(syntax::Span span) = 0;

 protected:
  ~SelfReferenceSource() = default;
};

/// What resolution needs from the transformer. `self` is null in universal mode, where a `this`
/// callee fails with kUniversalThisCallee.
struct CalleeContext {
  syntax::Arena& arena;
  HelperRegistry& registry;
  std::span<const std::string> builtIns;
  SelfReferenceSource* self = nullptr;
};

/// `useBuiltIn` with the transformer's registry and builtIns list, at `span` (the JSX name).
syntax::Identifier* componentIdentifier(CalleeContext& context, std::string_view text,
                                        syntax::Span span = {});

/// The callee of a component element name (a JSXIdentifier reference, `this`, or a
/// JSXMemberExpression chain).
Result<syntax::Node*> resolveComponentCallee(CalleeContext& context, const syntax::Node* name);

}  // namespace jsx::shared
