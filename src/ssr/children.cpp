// Values instead of HTML text: fragments and the children of components and spread-form
// elements become one value or an array of values, which the runtime renders and escapes.
// Text means what it means in every mode: its character references are decoded.

#include "shared/jsx_forms.h"
#include "shared/jsx_text.h"
#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

namespace {

/// The value of a text child, or null when it normalises to nothing.
Node* textValue(Arena& a, JSXText* text) {
  std::string_view t = shared::normalizeJsxText(a, shared::jsxTextRaw(text));
  if (t.empty()) return nullptr;
  return shared::makeStringLiteral(a, shared::decodeJsxEntities(a, t), text->span);
}

Node* valuesExpression(Arena& a, NodeList& values, Node* none, Span span) {
  if (values.empty()) return none;
  if (values.size() == 1) return values[0];
  return shared::makeArray(a, values, span);
}

}  // namespace

Result<Node*> SsrTransformer::transformSsrFragment(JSXFragment* fragment) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  Arena& a = arena();
  NodeList values;
  for (Node* child : fragment->children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText:
        if (Node* v = textValue(a, as<NodeKind::JSXText>(child))) values.push(a, v);
        break;
      case NodeKind::JSXElement: {
        auto r = transformSsrElement(child);
        if (!r) return r.error();
        values.push(a, *r);
        break;
      }
      case NodeKind::JSXFragment: {
        auto r = transformSsrFragment(as<NodeKind::JSXFragment>(child));
        if (!r) return r.error();
        values.push(a, *r);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        Node* e = container->expression;
        if (!e || e->type == NodeKind::JSXEmptyExpression) break;
        // Strings and numbers become text; `true`, `false` and `null` stay values, which render
        // nothing, as in every other mode.
        shared::StaticValue v = shared::staticOperandValue(a, e, shared::ConstantTable{});
        if (v.isStatic())
          values.push(a, shared::makeStringLiteral(a, shared::staticValueText(a, v), container->span));
        else
          values.push(a, prepareJsxExpression(e));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        auto* spread = as<NodeKind::JSXSpreadChild>(child);
        processExpression(spread->expression);
        values.push(a, spread->expression);
        break;
      }
      default:
        break;
    }
  }
  return valuesExpression(a, values, shared::makeNullLiteral(a, fragment->span), fragment->span);
}

Result<Node*> SsrTransformer::ssrChildrenValue(const NodeList& children, bool componentChildren) {
  Arena& a = arena();
  NodeList values;
  Span span = children.empty() ? Span{} : children[0]->span;
  // A component reads its children inside the `children` getter, where `this` is the props
  // object: the elements' own `this` reads go through the alias. Spread-form children are
  // evaluated where they stand.
  auto compiled = [&](Node*& child, auto compile) -> Status {
    if (!componentChildren) return compile();
    rewriteThis(child);
    RewrittenScope rewritten(*this);
    return compile();
  };
  for (Node* child : children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText:
        if (Node* v = textValue(a, as<NodeKind::JSXText>(child))) values.push(a, v);
        break;
      case NodeKind::JSXElement:
      case NodeKind::JSXFragment: {
        Node* node = child;
        Status s = compiled(node, [&]() -> Status {
          // A component's element children are claimed by the client one by one; those of a
          // spread-form element are nodes of its template.
          auto r = node->type == NodeKind::JSXElement ? transformSsrElement(node, componentChildren)
                                                      : transformSsrFragment(as<NodeKind::JSXFragment>(node));
          if (!r) return r.error();
          values.push(a, *r);
          return {};
        });
        if (!s) return s.error();
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        Node* e = container->expression;
        if (!e || e->type == NodeKind::JSXEmptyExpression) break;
        values.push(a, prepareJsxExpression(e));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        auto* spread = as<NodeKind::JSXSpreadChild>(child);
        Status s = compiled(spread->expression, [&]() -> Status {
          processExpression(spread->expression);
          return {};
        });
        if (!s) return s.error();
        values.push(a, spread->expression);
        break;
      }
      default:
        break;
    }
  }
  return valuesExpression(a, values, shared::makeIdentifier(a, "undefined", span), span);
}

}  // namespace jsx::ssr
