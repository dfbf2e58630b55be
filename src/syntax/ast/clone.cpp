// Deep copy of subtrees, generated from the node table: the struct is copied bitwise (nodes are
// trivially copyable) and then every child field is replaced by a copy of its own.

#include <cstring>

#include "syntax/ast/ast.h"
#include "syntax/base/stack_guard.h"

namespace jsx::syntax {
namespace {

Node* cloneRec(Arena& arena, const Node* node, StackGuard& guard);

void cloneList(Arena& arena, NodeList& list, StackGuard& guard) {
  NodeList copy;
  copy.reserve(arena, list.size());
  for (Node* child : list) copy.push(arena, cloneRec(arena, child, guard));
  list = copy;
}

#define JSX_CLONE_N(name) n->name = cloneRec(arena, n->name, guard);
#define JSX_CLONE_L(name) cloneList(arena, n->name, guard);
#define JSX_CLONE_XL(name) \
  if (NodeList* list = n->name##Slot()) cloneList(arena, *list, guard);
#define JSX_CLONE_XN(name) \
  if (Node** slot = n->name##Slot()) *slot = cloneRec(arena, *slot, guard);
#define JSX_CLONE_S(name) cloneList(arena, n->name, guard);
#define JSX_CLONE_M(name) cloneList(arena, n->name, guard);
#define JSX_CLONE_STR(name)
#define JSX_CLONE_BOOL(name)
#define JSX_CLONE_NUM(name)
#define JSX_CLONE_STRU(name)
#define JSX_CLONE_NUMU(name)
#define JSX_CLONE_OP(name)
#define JSX_CLONE_MOD(name)
#define JSX_CLONE_LIT(name)
#define JSX_CLONE_KW(name)
#define JSX_CLONE_NAME(name)
#define JSX_CLONE_FLAG(name)

#define F(kind, name) JSX_CLONE_##kind(name)
#define LAYOUT(Layout, FIELDS)                                                             \
  [[maybe_unused]] void cloneFields_##Layout(Arena& arena, Layout* n, StackGuard& guard) { \
    FIELDS                                                                                 \
  }
#include "syntax/ast/nodes.def"
#undef F

Node* copyShallow(Arena& arena, const Node* node) {
  size_t size = nodeAllocationSize(node);
  void* mem = arena.allocate(size, alignof(std::max_align_t));
  std::memcpy(mem, node, size);
  return static_cast<Node*>(mem);
}

Node* cloneRec(Arena& arena, const Node* node, StackGuard& guard) {
  if (!node) return nullptr;
  // Past the stack budget the subtree is shared rather than copied: the output stays right, and
  // only a later in-place edit of one place would show in the other.
  if (!guard.enter()) return const_cast<Node*>(node);
  Node* copy;
  if (isLeftChained(node) && isLeftChained(static_cast<const Binary*>(node)->left)) {
    // `a + b + c + ...` is as deep as it is long: copy its left spine in a loop.
    copy = copyShallow(arena, node);
    Binary* cur = static_cast<Binary*>(copy);
    while (true) {
      cur->right = cloneRec(arena, cur->right, guard);
      if (!isLeftChained(cur->left)) {
        cur->left = cloneRec(arena, cur->left, guard);
        break;
      }
      cur->left = copyShallow(arena, cur->left);
      cur = static_cast<Binary*>(cur->left);
    }
  } else {
    copy = copyShallow(arena, node);
    switch (node->type) {
#define KIND(Name, Layout, Cat)                                     \
  case NodeKind::Name:                                              \
    cloneFields_##Layout(arena, static_cast<Layout*>(copy), guard); \
    break;
#include "syntax/ast/nodes.def"
      default:
        break;
    }
  }
  guard.leave();
  return copy;
}

}  // namespace

Node* cloneNode(Arena& arena, const Node* node) {
  StackGuard guard;
  return cloneRec(arena, node, guard);
}

}  // namespace jsx::syntax
