/*
 * Classifies an expression by the kind of its outer nodes, without evaluating it. Each test first
 * strips wrappers with unwrapExpression and answers false when nothing is left.
 * isDynamicExpression and isDynamicCondition descend into the parts of conditional and logical
 * expressions, while isMemoWorthy and isGetterWorthy judge the outermost node alone.
 */
#include "dom/expression_kinds.h"

namespace jsx::dom {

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

// Also looks inside binary expressions, unlike isDynamicExpression: `a() > 1` is dynamic here
// through its left operand, but isDynamicExpression stops at the binary node and answers false.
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

// The kind alone decides: `a ? 1 : 2` qualifies, although isDynamicExpression finds nothing
// dynamic in it.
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
      return isPublicMember(e);
    default:
      return false;
  }
}

bool isGetterWorthy(Node* e) {
  Node* inner = unwrapExpression(e);
  return (inner && inner->type == NodeKind::JSXElement) || isMemoWorthy(e);
}

}  // namespace jsx::dom
