#pragma once
// Finds the first JSX element or fragment of a program. Modes without a transformer in this build
// use it to tell a module they can pass through (no JSX) from one they would have to compile.

#include "syntax/walker.h"

namespace jsx::pipeline {

class JsxFinder : public syntax::Walker {
 public:
  /// Walks `program`; true when it holds any JSX element or fragment.
  bool find(syntax::Program* program);

  /// The first JSX node in source order, or null.
  const syntax::Node* first() const { return first_; }

  void visitStatementList(syntax::NodeList& list) override;
  void visitClassElement(syntax::Node*& slot) override;
  void visitExpression(syntax::Node*& slot) override;

 private:
  const syntax::Node* first_ = nullptr;
};

}  // namespace jsx::pipeline
