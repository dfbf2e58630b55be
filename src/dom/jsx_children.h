#pragma once
// Look-ahead tests over the JSX children of one element, shared by the child pass and the
// static-subtree rule. Static values are evaluated with the recorded constants, the same way the
// child itself is evaluated where it is written: a constant child is template text, so it must
// count as text wherever a neighbour asks (for the `<!>` marker decision, the end of a run of
// dynamic children, and whether an element is the last node of its parent).

#include <vector>

#include "dom/dom_transformer.h"
#include "shared/jsx_forms.h"

namespace jsx::dom {

using shared::jsxTextRaw;

/// True when the expression container holds `{}` or only a comment.
inline bool isEmptyContainer(const syntax::JSXExpressionContainer* c) {
  return !c->expression || c->expression->type == syntax::NodeKind::JSXEmptyExpression;
}

/// The tests are answered from per-child facts computed once, so an element with many children
/// is scanned in linear time.
class ChildScan {
 public:
  ChildScan(DomTransformer& compiler, const syntax::NodeList& children);
  ChildScan(const ChildScan&) = delete;
  ChildScan& operator=(const ChildScan&) = delete;

  /// The child is a JSX element whose name is a component.
  bool isComponent(uint32_t index) const;
  /// Some child in [index, n) writes something into the template: a native element, non-empty
  /// normalised text, or an expression container with a static value (an empty string counts).
  bool contentFrom(uint32_t index) const;
  /// Some child in [from, to) is non-empty text or a static expression container.
  bool hasStaticText(uint32_t from, uint32_t to) const;
  /// An expression container that holds a static value.
  bool isStaticContainer(uint32_t index) const;
  /// The element at `index` is the last element child and nothing after it writes content.
  bool isLastNode(uint32_t index) const;
  /// The child is JSX text that normalises to nothing (white space over several lines).
  bool isBlankText(uint32_t index) const { return flags_[index] & kBlankText; }

 private:
  enum : uint8_t { kStaticContainer = 1, kComponent = 2, kContentFrom = 4, kBlankText = 8 };
  /// Children an element usually has fit in the scan itself; more take the heap.
  static constexpr uint32_t kInline = 24;

  int64_t lastElementIndex_ = -1;
  /// Per child (and one past the end): the k* bits.
  uint8_t* flags_;
  /// staticTextBefore_[i]: number of static-text children in [0, i).
  uint32_t* staticTextBefore_;
  uint8_t inlineFlags_[kInline + 1];
  uint32_t inlineCounts_[kInline + 1];
  std::vector<uint8_t> heapFlags_;
  std::vector<uint32_t> heapCounts_;
};

}  // namespace jsx::dom
