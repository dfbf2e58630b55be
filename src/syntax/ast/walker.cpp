#include "syntax/ast/walker.h"

#include <vector>

namespace jsx::syntax {
namespace {

// Child visits per layout, generated from the node table. Types are skipped: no transformer
// looks inside them and they hold no expressions that generated code keeps.
#define JSX_WALK_N(name) \
  if (n->name && !isType(n->name)) w.visit(n->name);
#define JSX_WALK_L(name)                                        \
  for (uint32_t i = 0; i < n->name.size(); ++i) {               \
    if (n->name[i] && !isType(n->name[i])) w.visit(n->name[i]); \
  }
#define JSX_WALK_XL(name)                                         \
  if (NodeList* list = n->name##Slot()) {                         \
    for (uint32_t i = 0; i < list->size(); ++i) {                 \
      if ((*list)[i] && !isType((*list)[i])) w.visit((*list)[i]); \
    }                                                             \
  }
#define JSX_WALK_XN(name) \
  if (Node** slot = n->name##Slot(); slot && *slot && !isType(*slot)) w.visit(*slot);
#define JSX_WALK_S(name) w.visitStatementList(n->name);
#define JSX_WALK_M(name)                             \
  for (uint32_t i = 0; i < n->name.size(); ++i) {    \
    if (n->name[i]) w.visitClassElement(n->name[i]); \
  }
#define JSX_WALK_STR(name)
#define JSX_WALK_BOOL(name)
#define JSX_WALK_NUM(name)
#define JSX_WALK_STRU(name)
#define JSX_WALK_NUMU(name)
#define JSX_WALK_OP(name)
#define JSX_WALK_MOD(name)
#define JSX_WALK_LIT(name)
#define JSX_WALK_KW(name)
#define JSX_WALK_NAME(name)
#define JSX_WALK_FLAG(name)

#define F(kind, name) JSX_WALK_##kind(name)
#define LAYOUT(Layout, FIELDS)                                      \
  [[maybe_unused]] void walkFields_##Layout(Walker& w, Layout* n) { \
    FIELDS                                                          \
  }
#include "syntax/ast/nodes.def"
#undef F

// Whether a layout has any child field at all, and the same per kind.
#define JSX_HAS_N(name) true ||
#define JSX_HAS_L(name) true ||
#define JSX_HAS_XL(name) true ||
#define JSX_HAS_XN(name) true ||
#define JSX_HAS_S(name) true ||
#define JSX_HAS_M(name) true ||
#define JSX_HAS_STR(name)
#define JSX_HAS_BOOL(name)
#define JSX_HAS_NUM(name)
#define JSX_HAS_STRU(name)
#define JSX_HAS_NUMU(name)
#define JSX_HAS_OP(name)
#define JSX_HAS_MOD(name)
#define JSX_HAS_LIT(name)
#define JSX_HAS_KW(name)
#define JSX_HAS_NAME(name)
#define JSX_HAS_FLAG(name)
#define F(kind, name) JSX_HAS_##kind(name)
#define LAYOUT(Layout, FIELDS) [[maybe_unused]] constexpr bool kLayoutHasChildren_##Layout = FIELDS false;
#include "syntax/ast/nodes.def"
#undef F

constexpr bool kKindHasChildren[] = {
#define KIND(Name, Layout, Cat) kLayoutHasChildren_##Layout,
#include "syntax/ast/nodes.def"
};

/// A node the walk has nothing to descend into: no child fields, or an identifier without
/// decorators (its type annotation is a type, which the walk skips). `this` is never skipped:
/// rewriting it is what some walkers are for.
bool isLeaf(const Node* node) {
  if (node->type == NodeKind::Identifier) return static_cast<const Identifier*>(node)->decorators().empty();
  return !kKindHasChildren[static_cast<size_t>(node->type)] && node->type != NodeKind::ThisExpression;
}

}  // namespace

void Walker::visitStatementList(NodeList& list) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i]) visit(list[i]);
  }
}

void Walker::visitClassElement(Node*& slot) {
  walkChildren(slot);
}

void Walker::visitExpression(Node*& slot) {
  walkChildren(slot);
}

void Walker::visit(Node*& slot) {
  if (skipLeaves_ && isLeaf(slot)) return;
  if (isExpression(slot)) {
    visitExpression(slot);
  } else {
    walkChildren(slot);
  }
}

void Walker::walkBinaryChain(Binary* top) {
  // `a + b + c + ...` nests to the left as deep as the source is long, so the spine is walked in
  // a loop. The hooks see every operand; the inner chain nodes themselves are not passed to the
  // expression hook (no transformer rewrites a binary operator node).
  std::vector<Binary*> spine;
  Binary* cur = top;
  while (isLeftChained(cur->left)) {
    spine.push_back(cur);
    cur = static_cast<Binary*>(cur->left);
  }
  if (cur->left) visit(cur->left);
  if (cur->right) visit(cur->right);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    if ((*it)->right) visit((*it)->right);
  }
}

void Walker::walkChildren(Node* node) {
  if (!node || !guard_.enter()) return;
  if (isLeftChained(node) && isLeftChained(static_cast<Binary*>(node)->left)) {
    walkBinaryChain(static_cast<Binary*>(node));
    guard_.leave();
    return;
  }
  switch (node->type) {
#define KIND(Name, Layout, Cat)                             \
  case NodeKind::Name:                                      \
    walkFields_##Layout(*this, static_cast<Layout*>(node)); \
    break;
#include "syntax/ast/nodes.def"
    default:
      break;
  }
  guard_.leave();
}

}  // namespace jsx::syntax
