#include "shared/expression_kinds.h"

#include <vector>

namespace jsx::shared {

using namespace jsx::syntax;

// The tests below work on an explicit stack: operator chains (`a || b || ...`) nest as deep as
// the source is long, and no recursion over them may run out of stack.

namespace {

// Calls, optional chains and public member accesses, looked for through conditionals and
// logicals, and through binary operators too where `throughBinary`.
bool hasDynamicPart(Node* e, bool throughBinary) {
  std::vector<Node*> work{e};
  while (!work.empty()) {
    Node* x = unwrapExpression(work.back());
    work.pop_back();
    if (!x) continue;
    switch (x->type) {
      case NodeKind::CallExpression:
      case NodeKind::ChainExpression:
        return true;
      case NodeKind::MemberExpression:
        if (isPublicMember(x)) return true;
        break;
      case NodeKind::ConditionalExpression: {
        auto* c = as<NodeKind::ConditionalExpression>(x);
        work.insert(work.end(), {c->alternate, c->consequent, c->test});
        break;
      }
      case NodeKind::BinaryExpression:
        if (!throughBinary) break;
        [[fallthrough]];
      case NodeKind::LogicalExpression:
        work.insert(work.end(), {cast<Binary>(x)->right, cast<Binary>(x)->left});
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool isDynamicExpression(Node* e) { return hasDynamicPart(e, false); }
bool isDynamicCondition(Node* e) { return hasDynamicPart(e, true); }

// A call, optional chain or public member access anywhere inside the operator expression,
// outside nested functions, classes and JSX. Every part isDynamicExpression finds is among them.
bool readsReactively(Node* e) {
  std::vector<Node*> work{e};
  auto pushAll = [&](const NodeList& list) {
    for (Node* x : list) work.push_back(x);
  };
  while (!work.empty()) {
    Node* x = unwrapExpression(work.back());
    work.pop_back();
    if (!x) continue;
    switch (x->type) {
      case NodeKind::CallExpression:
      case NodeKind::ChainExpression:
      case NodeKind::TaggedTemplateExpression:
        return true;
      case NodeKind::MemberExpression:
        if (isPublicMember(x)) return true;
        work.push_back(as<NodeKind::MemberExpression>(x)->object);
        break;
      case NodeKind::BinaryExpression:
      case NodeKind::LogicalExpression:
        work.insert(work.end(), {cast<Binary>(x)->right, cast<Binary>(x)->left});
        break;
      case NodeKind::ConditionalExpression: {
        auto* c = as<NodeKind::ConditionalExpression>(x);
        work.insert(work.end(), {c->alternate, c->consequent, c->test});
        break;
      }
      case NodeKind::UnaryExpression:
        work.push_back(as<NodeKind::UnaryExpression>(x)->argument);
        break;
      case NodeKind::AwaitExpression:
        work.push_back(as<NodeKind::AwaitExpression>(x)->argument);
        break;
      case NodeKind::SpreadElement:
        work.push_back(as<NodeKind::SpreadElement>(x)->argument);
        break;
      case NodeKind::TemplateLiteral:
        pushAll(as<NodeKind::TemplateLiteral>(x)->expressions);
        break;
      case NodeKind::SequenceExpression:
        pushAll(as<NodeKind::SequenceExpression>(x)->expressions);
        break;
      case NodeKind::ArrayExpression:
        pushAll(as<NodeKind::ArrayExpression>(x)->elements);
        break;
      case NodeKind::NewExpression:
        pushAll(as<NodeKind::NewExpression>(x)->arguments);
        break;
      case NodeKind::ObjectExpression:
        for (Node* p : as<NodeKind::ObjectExpression>(x)->properties) {
          if (auto* prop = as<NodeKind::Property>(p)) {
            if (prop->computed) work.push_back(prop->key);
            if (prop->kind == "init" && !prop->method) work.push_back(prop->value);
          } else {
            work.push_back(p);
          }
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool isMemoWorthy(Node* e) {
  Node* x = unwrapExpression(e);
  if (!x) return false;
  switch (x->type) {
    case NodeKind::CallExpression:
    case NodeKind::ChainExpression:
    case NodeKind::ConditionalExpression:
    case NodeKind::LogicalExpression:
      return true;
    default:
      return readsReactively(x);
  }
}

bool isGetterWorthy(Node* e) {
  Node* inner = unwrapExpression(e);
  return (inner && inner->type == NodeKind::JSXElement) || isMemoWorthy(e);
}

}  // namespace jsx::shared
