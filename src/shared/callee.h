#pragma once
// The callee expression of a component element, in every output mode: `<Button/>` gives
// `Button`, `<ui.forms.Input/>` gives `ui.forms.Input`, `<ui.my-button/>` gives
// `ui["my-button"]`, names listed in `builtIns` are imported from the runtime as `_$Name`, and
// `this` becomes the transformer's alias for it.

#include <span>
#include <string>
#include <string_view>

#include "shared/helpers.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::shared {

/// Where a component callee's `this` goes: every transformer returns its alias identifier
/// (`_self$`) and arranges for its declaration.
class SelfReferenceSource {
 public:
  virtual syntax::Identifier* selfReference(syntax::Span span) = 0;

 protected:
  ~SelfReferenceSource() = default;
};

/// What resolution needs from the transformer.
struct CalleeContext {
  syntax::Arena& arena;
  HelperRegistry& registry;
  std::span<const std::string> builtIns;
  SelfReferenceSource& self;
};

/// `useBuiltIn` with the transformer's registry and builtIns list, at `span` (the JSX name).
syntax::Identifier* componentIdentifier(CalleeContext& context, std::string_view text,
                                        syntax::Span span = {});

/// The callee of a component element name (a JSXIdentifier reference, `this`, or a
/// JSXMemberExpression chain).
Result<syntax::Node*> resolveComponentCallee(CalleeContext& context, const syntax::Node* name);

}  // namespace jsx::shared
