#pragma once
// A full-tree walk, depth-first in source order, generated from the node table. A transformer
// derives from Walker and overrides the three hooks; each hook receives the slot that holds the
// node, so it can replace it, and decides whether to descend (by calling the default).

#include "syntax/ast/ast.h"
#include "syntax/base/stack_guard.h"

namespace jsx::syntax {

class Walker {
 public:
  virtual ~Walker() = default;

  /// Every statement list (program body, blocks, function bodies, static blocks, switch cases,
  /// namespace bodies). Default: visit each statement.
  virtual void visitStatementList(NodeList& list);
  /// Every class body element. Default: walk its children.
  virtual void visitClassElement(Node*& slot);
  /// Every expression (nodes of category Expr). Default: walk its children. The inner nodes of a
  /// left-nested binary or logical chain (`a + b + c`) are walked without this hook; their
  /// operands all reach it.
  virtual void visitExpression(Node*& slot);

  /// Visits one child slot: expressions go to visitExpression, other nodes are walked.
  void visit(Node*& slot);
  /// Walks the children of `node` in source order, calling the hooks for each child.
  void walkChildren(Node* node);

  /// True once the walk stopped because the tree was nested too deeply for the stack.
  bool overflowed() const { return guard_.overflowed(); }

 protected:
  StackGuard guard_;
  /// Set by a walker whose hooks do nothing for nodes without children other than `this` (no
  /// JSX, nothing else to replace): visit() then skips identifiers, literals and the like
  /// without calling a hook.
  bool skipLeaves_ = false;

 private:
  void walkBinaryChain(Binary* top);
};

}  // namespace jsx::syntax
