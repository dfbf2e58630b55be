/*
 * Walks a syntax tree by expanding the node table twice: into one function per layout that visits
 * its child fields, then into the switch that picks this function by node kind. `visit` sends an
 * expression through `visitExpression` and other nodes straight to `walkChildren`, whose layout
 * function calls `visit` again for the children. Slots travel by reference, so a visitor can put
 * another node into the parent's field.
 */
#include "syntax/walker.h"

namespace jsx::syntax {
namespace {

// Child visits per layout, generated from the node table. Types are skipped: no transformer
// looks inside them and they hold no expressions that generated code keeps.
#define JSX_WALK_N(name) \
  if (n->name && !isType(n->name)) w.visit(n->name);
#define JSX_WALK_L(name)                                   \
  for (uint32_t i = 0; i < n->name.size(); ++i) {          \
    if (n->name[i] && !isType(n->name[i])) w.visit(n->name[i]); \
  }
#define JSX_WALK_S(name) w.visitStatementList(n->name);
#define JSX_WALK_M(name)                                   \
  for (uint32_t i = 0; i < n->name.size(); ++i) {          \
    if (n->name[i]) w.visitClassElement(n->name[i]);       \
  }
#define JSX_WALK_STR(name)
#define JSX_WALK_BOOL(name)
#define JSX_WALK_NUM(name)
#define JSX_WALK_OP(name)
#define JSX_WALK_MOD(name)
#define JSX_WALK_LIT(name)

#define F(kind, name) JSX_WALK_##kind(name)
#define LAYOUT(Layout, FIELDS) \
  [[maybe_unused]] void walkFields_##Layout(Walker& w, Layout* n) { FIELDS }
#include "syntax/nodes.def"
#undef F

}  // namespace

void Walker::visitStatementList(NodeList& list) {
  // The size is read on each turn, so statements appended during the walk are visited too.
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i]) visit(list[i]);
  }
}

void Walker::visitClassElement(Node*& slot) { walkChildren(slot); }

void Walker::visitExpression(Node*& slot) { walkChildren(slot); }

void Walker::visit(Node*& slot) {
  if (isExpression(slot)) {
    visitExpression(slot);
  } else {
    walkChildren(slot);
  }
}

void Walker::walkChildren(Node* node) {
  // A refused `enter` returns before `leave`, which keeps the two paired; that node's children are
  // then skipped.
  if (!node || !guard_.enter()) return;
  switch (node->type) {
#define KIND(Name, Layout, Cat)                                \
  case NodeKind::Name:                                         \
    walkFields_##Layout(*this, static_cast<Layout*>(node));    \
    break;
#include "syntax/nodes.def"
    default:
      break;
  }
  guard_.leave();
}

}  // namespace jsx::syntax
