#include "pipeline/jsx_finder.h"

namespace jsx::pipeline {

bool JsxFinder::find(syntax::Program* program) {
  first_ = nullptr;
  skipLeaves_ = true;  // JSX nodes always have children
  walkChildren(program);
  return first_ != nullptr;
}

// Each hook stops as soon as one JSX node is known: the walk has no early exit of its own.
void JsxFinder::visitStatementList(syntax::NodeList& list) {
  for (uint32_t i = 0; i < list.size() && !first_; ++i) {
    if (list[i]) visit(list[i]);
  }
}

void JsxFinder::visitClassElement(syntax::Node*& slot) {
  if (!first_) walkChildren(slot);
}

void JsxFinder::visitExpression(syntax::Node*& slot) {
  if (first_) return;
  if (slot->type == syntax::NodeKind::JSXElement || slot->type == syntax::NodeKind::JSXFragment) {
    first_ = slot;
    return;
  }
  walkChildren(slot);
}

}  // namespace jsx::pipeline
