// Native element trees as `_$ssr(parts, ...values)`: the static HTML of the whole tree, nested
// native elements included, split around escaped run-time values; hydration keys and the holes
// the runtime calls lazily in hydratable output.

#include "shared/element_tables.h"
#include "shared/expression_kinds.h"
#include "shared/jsx_forms.h"
#include "shared/jsx_text.h"
#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

namespace {

/// The template buffer of one nesting level, released on exit.
class TemplateLease {
 public:
  explicit TemplateLease(SsrTransformer& compiler)
      : compiler_(compiler), template_(compiler.openTemplate()) {}
  ~TemplateLease() { compiler_.closeTemplate(); }
  TemplateLease(const TemplateLease&) = delete;
  TemplateLease& operator=(const TemplateLease&) = delete;
  SsrTemplate& get() { return template_; }

 private:
  SsrTransformer& compiler_;
  SsrTemplate& template_;
};

bool hasSpreadAttribute(const JSXOpeningElement* opening) {
  for (Node* a : opening->attributes)
    if (a && a->type == NodeKind::JSXSpreadAttribute) return true;
  return false;
}

/// Whether a child expression may render elements: the runtime must then evaluate it in
/// document order, so with `hydratable` it becomes a thunk. Parentheses and type wrappers do not
/// change what an expression renders.
bool mayRenderMarkup(Node* e) {
  e = shared::unwrapExpression(e);
  switch (e->type) {
    case NodeKind::CallExpression:
    case NodeKind::JSXElement:
    case NodeKind::JSXFragment:
      return true;
    case NodeKind::MemberExpression: {
      auto* m = as<NodeKind::MemberExpression>(e);
      auto* property = as<NodeKind::Identifier>(m->property);
      return !m->computed && property && property->name == "children";
    }
    case NodeKind::ChainExpression:
      return mayRenderMarkup(as<NodeKind::ChainExpression>(e)->expression);
    case NodeKind::ConditionalExpression: {
      auto* c = as<NodeKind::ConditionalExpression>(e);
      return mayRenderMarkup(c->consequent) || mayRenderMarkup(c->alternate);
    }
    case NodeKind::LogicalExpression:
      return mayRenderMarkup(as<NodeKind::LogicalExpression>(e)->right);
    default:
      return false;
  }
}

/// Whether reading an expression may run code (a getter, a call): anything but names, `this`,
/// literals and operators over them. A chain of operators (`a + b + c`) nests to the left as
/// deep as the source is long, so its left spine is followed in a loop; past the stack's room
/// for the rest the answer is the safe one, yes.
bool mayRunCode(Node* e, syntax::StackGuard& guard) {
  struct Level {
    syntax::StackGuard& g;
    bool ok;
    explicit Level(syntax::StackGuard& guard) : g(guard), ok(guard.enter()) {}
    ~Level() { g.leave(); }
  } level(guard);
  if (!level.ok) return true;
  for (;;) {
    e = shared::unwrapExpression(e);
    switch (e->type) {
      case NodeKind::Identifier:
      case NodeKind::ThisExpression:
      case NodeKind::Literal:
        return false;
      case NodeKind::TemplateLiteral:
        for (Node* part : as<NodeKind::TemplateLiteral>(e)->expressions)
          if (mayRunCode(part, guard)) return true;
        return false;
      case NodeKind::UnaryExpression:
        e = as<NodeKind::UnaryExpression>(e)->argument;
        continue;
      case NodeKind::BinaryExpression:
      case NodeKind::LogicalExpression: {
        auto* b = static_cast<syntax::Binary*>(e);
        if (mayRunCode(b->right, guard)) return true;
        e = b->left;
        continue;
      }
      case NodeKind::ConditionalExpression: {
        auto* c = as<NodeKind::ConditionalExpression>(e);
        if (mayRunCode(c->test, guard) || mayRunCode(c->consequent, guard)) return true;
        e = c->alternate;
        continue;
      }
      default:
        return true;
    }
  }
}

bool isEmptyContainer(const JSXExpressionContainer* c) {
  return !c->expression || c->expression->type == NodeKind::JSXEmptyExpression;
}

void closeElement(SsrTemplate& t, std::string_view tag) {
  t.text += "</";
  t.text += tag;
  t.text += '>';
}

}  // namespace

Node* SsrTransformer::escapeCall(Node* expression, bool forAttribute, Span span) {
  Node* callee = helper(Helper::Escape, span);
  if (forAttribute)
    return shared::makeCall(arena(), callee, {expression, shared::makeBooleanLiteral(arena(), true, span)},
                            span);
  return shared::makeCall(arena(), callee, {expression}, span);
}

Result<Node*> SsrTransformer::transformSsrElement(Node* node, bool keyed) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  auto* element = as<NodeKind::JSXElement>(node);
  auto* opening = element ? as<NodeKind::JSXOpeningElement>(element->openingElement) : nullptr;
  if (!opening) return genericFailure("Expected a JSX element");
  if (shared::isComponentName(opening->name)) return transformSsrComponent(element);
  if (hasSpreadAttribute(opening)) return transformSsrSpreadElement(element, keyed);

  Span span = element->span;
  TemplateLease lease(*this);
  SsrTemplate& t = lease.get();
  if (Status s = buildSsrTemplate(element, keyed && hydratable(), t); !s) return s.error();

  Node* ssr = helper(Helper::Ssr, span);
  Arena& a = arena();
  std::string_view html = a.copy(t.text);
  if (t.values.empty())
    return static_cast<Node*>(shared::makeCall(a, ssr, {shared::makeStringLiteral(a, html, span)}, span));
  const uint32_t holes = static_cast<uint32_t>(t.values.size());
  NodeList parts = NodeList::ofSize(a, holes + 1);
  uint32_t from = 0;
  for (uint32_t i = 0; i <= holes; ++i) {
    uint32_t to = i < holes ? t.ends[i] : static_cast<uint32_t>(html.size());
    parts[i] = shared::makeStringLiteral(a, html.substr(from, to - from), span);
    from = to;
  }
  NodeList arguments = NodeList::ofSize(a, holes + 1);
  arguments[0] = shared::makeArray(a, parts, span);
  for (uint32_t i = 0; i < holes; ++i) arguments[i + 1] = t.values[i];
  return static_cast<Node*>(shared::makeCall(a, ssr, arguments, span));
}

Status SsrTransformer::buildSsrTemplate(JSXElement* element, bool withKey, SsrTemplate& t) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  auto tag = shared::elementTagName(arena(), opening->name);
  if (!tag) return tag.error();
  t.text += '<';
  t.text += *tag;
  if (withKey) {
    // The key stands directly after the tag name, before the attributes.
    Node* key = helper(Helper::SsrHydrationKey, element->span);
    t.pushHole(shared::makeCall(arena(), key, NodeList{}, element->span));
  }
  shared::moveChildrenAttribute(arena(), element);
  JSXAttribute* content = nullptr;
  if (Status s = appendSsrAttributes(opening, t, content); !s) return s;
  t.text += '>';
  // A void element has no children and no closing tag.
  if (shared::isVoidElement(*tag)) return {};
  if (content) {
    // The client replaces the children with the property's value.
    appendSsrContent(content, t);
    closeElement(t, *tag);
    return {};
  }
  // A fragment's children stand in its place.
  shared::spliceFragmentChildren(arena(), element->children);

  const bool hydrating = hydratable();
  // With hydration, holes the runtime evaluates lazily render in document order only if every
  // component and spread-form element after the first of them waits as well. The flag covers
  // the whole call: merged elements' holes are arguments of the same call.
  auto lazy = [&](Node* value) { return shared::makeThunk(arena(), value, value->span); };
  auto pushMarkupHole = [&](Node* value) {
    if (hydrating && t.functionHoleSeen) value = lazy(value);
    t.pushHole(value);
  };

  for (Node* child : element->children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText:
        shared::appendTemplateJsxText(t.text, shared::jsxTextRaw(as<NodeKind::JSXText>(child)));
        break;
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        if (isEmptyContainer(container)) break;
        shared::StaticValue v = literalValue(container->expression);
        if (v.isStatic()) {
          // `null` and the booleans render nothing.
          shared::appendEscapedStaticText(t.text, shared::staticChildText(arena(), v));
          break;
        }
        bool markup = hydrating && mayRenderMarkup(container->expression);
        // Evaluated where it stands: `this` is the enclosing one.
        processExpression(container->expression);
        Node* value = escapeCall(container->expression, false, container->span);
        if (markup) {
          value = lazy(value);
          t.functionHoleSeen = true;
        } else if (hydrating && t.functionHoleSeen && mayRunCode(container->expression, guard_)) {
          // After a lazy hole, anything that runs code when read (a getter such as
          // `props.header` may create an element and take the next key) waits too, so that
          // keys are taken in document order, as the client walks.
          value = lazy(value);
        }
        t.pushHole(value);
        break;
      }
      case NodeKind::JSXSpreadChild: {
        auto* spread = as<NodeKind::JSXSpreadChild>(child);
        processExpression(spread->expression);
        Node* value = escapeCall(spread->expression, false, spread->span);
        if (hydrating) {
          value = lazy(value);
          t.functionHoleSeen = true;
        }
        t.pushHole(value);
        break;
      }
      case NodeKind::JSXElement: {
        auto* childElement = as<NodeKind::JSXElement>(child);
        auto* childOpening = as<NodeKind::JSXOpeningElement>(childElement->openingElement);
        if (shared::isComponentName(childOpening->name)) {
          auto r = transformSsrComponent(childElement);
          if (!r) return r.error();
          pushMarkupHole(*r);
          break;
        }
        if (fitsTemplate(childElement)) {
          // Merged: the child's HTML continues this template.
          if (Status s = buildSsrTemplate(childElement, false, t); !s) return s;
          break;
        }
        // A node of this element's template on the client: no key of its own.
        auto r = transformSsrSpreadElement(childElement, false);
        if (!r) return r.error();
        pushMarkupHole(*r);
        break;
      }
      default:
        break;
    }
  }
  closeElement(t, *tag);
  return {};
}

}  // namespace jsx::ssr
