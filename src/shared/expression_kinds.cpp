#include "shared/expression_kinds.h"

namespace jsx::shared {

using namespace jsx::syntax;

bool isDynamicExpression(Node* e) {
  e = unwrapExpression(e);
  if (!e) return false;
  switch (e->type) {
    case NodeKind::CallExpression:
    case NodeKind::ChainExpression:
      return true;
    case NodeKind::MemberExpression:
      return isPublicMember(e);
    case NodeKind::ConditionalExpression: {
      auto* c = as<NodeKind::ConditionalExpression>(e);
      return isDynamicExpression(c->test) || isDynamicExpression(c->consequent) || isDynamicExpression(c->alternate);
    }
    case NodeKind::LogicalExpression: {
      auto* l = cast<Binary>(e);
      return isDynamicExpression(l->left) || isDynamicExpression(l->right);
    }
    default:
      return false;
  }
}

bool isDynamicCondition(Node* e) {
  e = unwrapExpression(e);
  if (!e) return false;
  if (auto* b = as<NodeKind::BinaryExpression>(e)) return isDynamicCondition(b->left) || isDynamicCondition(b->right);
  switch (e->type) {
    case NodeKind::ConditionalExpression: {
      auto* c = as<NodeKind::ConditionalExpression>(e);
      return isDynamicCondition(c->test) || isDynamicCondition(c->consequent) || isDynamicCondition(c->alternate);
    }
    case NodeKind::LogicalExpression: {
      auto* l = cast<Binary>(e);
      return isDynamicCondition(l->left) || isDynamicCondition(l->right);
    }
    default:
      return isDynamicExpression(e);
  }
}

namespace {

bool containsRead(Node* e, int depth) {
  e = unwrapExpression(e);
  if (!e || depth > 200) return false;
  switch (e->type) {
    case NodeKind::CallExpression:
    case NodeKind::ChainExpression:
    case NodeKind::TaggedTemplateExpression:
      return true;
    case NodeKind::MemberExpression:
      return isPublicMember(e) || containsRead(as<NodeKind::MemberExpression>(e)->object, depth + 1);
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      return containsRead(cast<Binary>(e)->left, depth + 1) || containsRead(cast<Binary>(e)->right, depth + 1);
    case NodeKind::ConditionalExpression: {
      auto* c = as<NodeKind::ConditionalExpression>(e);
      return containsRead(c->test, depth + 1) || containsRead(c->consequent, depth + 1) ||
             containsRead(c->alternate, depth + 1);
    }
    case NodeKind::UnaryExpression:
      return containsRead(as<NodeKind::UnaryExpression>(e)->argument, depth + 1);
    case NodeKind::AwaitExpression:
      return containsRead(as<NodeKind::AwaitExpression>(e)->argument, depth + 1);
    case NodeKind::SpreadElement:
      return containsRead(as<NodeKind::SpreadElement>(e)->argument, depth + 1);
    case NodeKind::TemplateLiteral:
      for (Node* x : as<NodeKind::TemplateLiteral>(e)->expressions)
        if (containsRead(x, depth + 1)) return true;
      return false;
    case NodeKind::SequenceExpression:
      for (Node* x : as<NodeKind::SequenceExpression>(e)->expressions)
        if (containsRead(x, depth + 1)) return true;
      return false;
    case NodeKind::ArrayExpression:
      for (Node* x : as<NodeKind::ArrayExpression>(e)->elements)
        if (containsRead(x, depth + 1)) return true;
      return false;
    case NodeKind::NewExpression:
      for (Node* x : as<NodeKind::NewExpression>(e)->arguments)
        if (containsRead(x, depth + 1)) return true;
      return false;
    case NodeKind::ObjectExpression:
      for (Node* p : as<NodeKind::ObjectExpression>(e)->properties) {
        if (auto* prop = as<NodeKind::Property>(p)) {
          if ((prop->computed && containsRead(prop->key, depth + 1)) ||
              (prop->kind == "init" && !prop->method && containsRead(prop->value, depth + 1)))
            return true;
        } else if (containsRead(p, depth + 1)) {
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

bool readsReactively(Node* e) { return isDynamicExpression(e) || containsRead(e, 0); }

bool isMemoWorthy(Node* e) {
  e = unwrapExpression(e);
  if (!e) return false;
  switch (e->type) {
    case NodeKind::CallExpression:
    case NodeKind::ChainExpression:
    case NodeKind::ConditionalExpression:
    case NodeKind::LogicalExpression:
      return true;
    case NodeKind::MemberExpression:
      return isPublicMember(e) || containsRead(e, 0);
    default:
      return containsRead(e, 0);
  }
}

bool isGetterWorthy(Node* e) {
  Node* inner = unwrapExpression(e);
  return (inner && inner->type == NodeKind::JSXElement) || isMemoWorthy(e);
}

}  // namespace jsx::shared
