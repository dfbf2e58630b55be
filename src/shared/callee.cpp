#include "shared/callee.h"

#include "shared/builders.h"
#include "shared/jsx_text.h"
#include "syntax/base/stack_guard.h"

namespace jsx::shared {

using namespace jsx::syntax;

Identifier* componentIdentifier(CalleeContext& context, std::string_view text, Span span) {
  return useBuiltIn(context.registry, context.builtIns, text, span);
}

namespace {

/// A simple component name: its identifier, `this` through the self reference.
Result<Node*> resolveName(CalleeContext& context, const JSXIdentifier* id) {
  if (id->name == "this") return static_cast<Node*>(context.self.selfReference(id->span));
  // The name keeps its place in the input so the source map points at it.
  return static_cast<Node*>(componentIdentifier(context, id->name, id->span));
}

Result<Node*> resolve(CalleeContext& context, const Node* name, StackGuard& guard) {
  if (!guard.enter()) {
    guard.leave();
    return genericFailure(kNestedTooDeeply);
  }
  struct Leave {
    StackGuard& g;
    ~Leave() { g.leave(); }
  } leave{guard};

  if (auto* member = as<NodeKind::JSXMemberExpression>(name)) {
    auto object = resolve(context, member->object, guard);
    if (!object) return object;
    std::string_view property = as<NodeKind::JSXIdentifier>(member->property)->name;
    if (isSimpleIdentifierName(property))
      return static_cast<Node*>(makeMember(context.arena, *object, property, member->span));
    return static_cast<Node*>(
        makeComputedMember(context.arena, *object,
                           makeStringLiteral(context.arena, property, member->property->span), member->span));
  }
  auto* id = as<NodeKind::JSXIdentifier>(name);
  if (!id) return genericFailure("Expected a component name");
  return resolveName(context, id);
}

}  // namespace

Result<Node*> resolveComponentCallee(CalleeContext& context, const Node* name) {
  // Most names are one identifier: no descent, so no stack budget to measure.
  if (auto* id = as<NodeKind::JSXIdentifier>(name)) return resolveName(context, id);
  StackGuard guard;
  return resolve(context, name, guard);
}

}  // namespace jsx::shared
