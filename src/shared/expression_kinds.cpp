#include "shared/expression_kinds.h"

#include <initializer_list>
#include <vector>

#include "shared/builders.h"

namespace jsx::shared {

using namespace jsx::syntax;

// The tests below work on an explicit stack: operator chains (`a || b || ...`) nest as deep as
// the source is long, and no recursion over them may run out of stack.

namespace {

/// The work stack of those tests: most expressions fit in the inline part, so a test does not
/// allocate; a deep chain spills to the heap.
class WorkStack {
 public:
  explicit WorkStack(Node* first) { push(first); }
  bool empty() const { return size_ == 0; }
  void push(Node* n) {
    if (size_ < kInline)
      inline_[size_] = n;
    else
      heap_.push_back(n);
    ++size_;
  }
  void push(std::initializer_list<Node*> nodes) {
    for (Node* n : nodes) push(n);
  }
  Node* pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    Node* n = heap_.back();
    heap_.pop_back();
    return n;
  }

 private:
  static constexpr size_t kInline = 32;
  Node* inline_[kInline];
  std::vector<Node*> heap_;
  size_t size_ = 0;
};

// Calls, optional chains and public member accesses, looked for through conditionals and
// logicals, and through binary operators too where `throughBinary`.
bool hasDynamicPart(Node* e, bool throughBinary) {
  WorkStack work(e);
  while (!work.empty()) {
    Node* x = unwrapExpression(work.pop());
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
        work.push({c->alternate, c->consequent, c->test});
        break;
      }
      case NodeKind::BinaryExpression:
        if (!throughBinary) break;
        [[fallthrough]];
      case NodeKind::LogicalExpression:
        work.push({cast<Binary>(x)->right, cast<Binary>(x)->left});
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool isDynamicExpression(Node* e) {
  return hasDynamicPart(e, false);
}
bool isDynamicCondition(Node* e) {
  return hasDynamicPart(e, true);
}

// A call, optional chain or public member access anywhere inside the operator expression,
// outside nested functions, classes and JSX. Every part isDynamicExpression finds is among them.
bool readsReactively(Node* e) {
  WorkStack work(e);
  auto pushAll = [&](const NodeList& list) {
    for (Node* x : list) work.push(x);
  };
  while (!work.empty()) {
    Node* x = unwrapExpression(work.pop());
    if (!x) continue;
    switch (x->type) {
      case NodeKind::CallExpression:
      case NodeKind::ChainExpression:
      case NodeKind::TaggedTemplateExpression:
        return true;
      case NodeKind::MemberExpression:
        if (isPublicMember(x)) return true;
        work.push(as<NodeKind::MemberExpression>(x)->object);
        break;
      case NodeKind::BinaryExpression:
      case NodeKind::LogicalExpression:
        work.push({cast<Binary>(x)->right, cast<Binary>(x)->left});
        break;
      case NodeKind::ConditionalExpression: {
        auto* c = as<NodeKind::ConditionalExpression>(x);
        work.push({c->alternate, c->consequent, c->test});
        break;
      }
      case NodeKind::UnaryExpression:
        work.push(as<NodeKind::UnaryExpression>(x)->argument);
        break;
      case NodeKind::AwaitExpression:
        work.push(as<NodeKind::AwaitExpression>(x)->argument);
        break;
      case NodeKind::SpreadElement:
        work.push(as<NodeKind::SpreadElement>(x)->argument);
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
            if (prop->computed) work.push(prop->key);
            if (prop->kind == "init" && !prop->method) work.push(prop->value);
          } else {
            work.push(p);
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

Node* insertedChildValue(Arena& arena, Node* e) {
  Node* inner = unwrapExpression(e);
  if (auto* call = as<NodeKind::CallExpression>(inner)) {
    if (call->callee && call->callee->type == NodeKind::ArrowFunctionExpression) return e;
    if (call->arguments.empty() && call->callee && call->callee->type == NodeKind::Identifier &&
        !call->optional && inner == e)
      return call->callee;
  }
  if (readsReactively(e)) return makeThunk(arena, e, e->span);
  return e;
}

Node* insertedSpreadValue(Arena& arena, Node* e) {
  Node* inner = unwrapExpression(e);
  if (inner->type == NodeKind::ChainExpression || inner->type == NodeKind::MemberExpression)
    return makeThunk(arena, e, e->span);
  return e;
}

}  // namespace jsx::shared
