// The child pass: static text and static child elements go into the template; dynamic content is
// inserted at run time before a marker node or at the end; child elements that need run-time
// work get a variable that walks to their node. Also the memoised-condition rewrite of
// conditional children, which component props and children reuse.

#include "dom/dom_transformer.h"
#include "dom/expression_kinds.h"
#include "dom/jsx_children.h"

namespace jsx::dom {

using namespace jsx::syntax;

// ---- Look-ahead tests ----------------------------------------------------------------------

ChildScan::ChildScan(DomTransformer& compiler, const NodeList& children) {
  uint32_t n = children.size();
  if (n <= kInline) {
    flags_ = inlineFlags_;
    staticTextBefore_ = inlineCounts_;
  } else {
    heapFlags_.resize(n + 1);
    heapCounts_.resize(n + 1);
    flags_ = heapFlags_.data();
    staticTextBefore_ = heapCounts_.data();
  }
  staticTextBefore_[0] = 0;
  for (uint32_t i = 0; i < n; ++i) {
    Node* child = children[i];
    uint8_t f = 0;
    bool text = false;
    if (auto* t = as<NodeKind::JSXText>(child)) {
      text = !shared::isBlankJsxText(jsxTextRaw(t));
      if (!text) f |= kBlankText;
    } else if (auto* c = as<NodeKind::JSXExpressionContainer>(child)) {
      if (!isEmptyContainer(c)) {
        shared::StaticValue v = compiler.staticValue(c->expression);
        if (v.isStatic()) f |= kStaticContainer;
        // `{null}`, `{true}` and `{false}` write nothing, like a comment.
        text = v.isStatic() && !v.rendersNothing();
      }
    } else if (auto* e = as<NodeKind::JSXElement>(child)) {
      lastElementIndex_ = i;
      if (shared::isComponentName(as<NodeKind::JSXOpeningElement>(e->openingElement)->name))
        f |= kComponent;
      else
        f |= kContentFrom;  // a native element writes content
    }
    if (text) f |= kContentFrom;
    flags_[i] = f;
    staticTextBefore_[i + 1] = staticTextBefore_[i] + (text ? 1 : 0);
  }
  // Each child's own content bit becomes "content from here on".
  flags_[n] = 0;
  for (uint32_t i = n; i-- > 0;)
    if (flags_[i + 1] & kContentFrom) flags_[i] |= kContentFrom;
}

bool ChildScan::isComponent(uint32_t index) const {
  return flags_[index] & kComponent;
}

bool ChildScan::isStaticContainer(uint32_t index) const {
  return flags_[index] & kStaticContainer;
}

bool ChildScan::contentFrom(uint32_t index) const {
  return flags_[index] & kContentFrom;
}

// Covers the half-open range from `from` up to but not including `to`. In `a{x()}b`, the range 2
// to 3 gives 2 - 1 = 1, so text follows the expression.
bool ChildScan::hasStaticText(uint32_t from, uint32_t to) const {
  return staticTextBefore_[to] - staticTextBefore_[from] > 0;
}

// True for the last element child when neither text nor a native element comes after it.
bool ChildScan::isLastNode(uint32_t index) const {
  return int64_t(index) == lastElementIndex_ && !(flags_[index + 1] & kContentFrom);
}

// ---- Child pass ----------------------------------------------------------------------------

namespace {

// `parent.firstChild.nextSibling...` reaching the child node at `index`.
Node* walkTo(DomTransformer& c, std::string_view parentVar, uint32_t index, Span span) {
  Node* e = c.member(c.ident(parentVar, span), "firstChild", span);
  for (uint32_t i = 0; i < index; ++i) e = c.member(e, "nextSibling", span);
  return e;
}

// Walks reach their node from the parent. Deep into a long child list that would make the
// output quadratic in the number of children (every walk repeats all the steps before it), so
// past this position a walk starts from the closest earlier node that already has a variable.
constexpr uint32_t kLongestParentWalk = 32;

class ChildPass {
 public:
  ChildPass(DomTransformer& compiler, JSXElement* element, ElementContext& context,
            const shared::ClosingContext& own)
      : c_(compiler), element_(element), context_(context), own_(own), scan_(compiler, element->children) {}

  Status run() {
    childSet_ = shared::closeSetForChildren(context_.tag, own_, c_.closing());
    NodeList& children = element_->children;
    uint32_t n = children.size();
    uint32_t i = 0;
    while (i < n) {
      Node* child = children[i];
      if (!child) {
        ++i;
        continue;
      }
      switch (child->type) {
        case NodeKind::JSXText: {
          if (!scan_.isBlankText(i) &&
              shared::appendTemplateJsxText(context_.html, jsxTextRaw(as<NodeKind::JSXText>(child))))
            countText();
          ++i;
          break;
        }
        case NodeKind::JSXExpressionContainer: {
          auto* container = as<NodeKind::JSXExpressionContainer>(child);
          if (isEmptyContainer(container)) {
            ++i;
            break;
          }
          shared::StaticValue v = c_.staticValue(container->expression);
          if (v.isStatic()) {
            std::string_view text = shared::staticChildText(c_.arena(), v);
            if (!text.empty()) {
              shared::appendEscapedStaticText(context_.html, text);
              countText();
            }
            ++i;
            break;
          }
          uint32_t end = i + 1;
          while (end < n) {
            auto* next = as<NodeKind::JSXExpressionContainer>(children[end]);
            if (!next || isEmptyContainer(next) || scan_.isStaticContainer(end)) break;
            ++end;
          }
          if (Status s = insertionPoint(i, end); !s) return s;
          i = end;
          break;
        }
        case NodeKind::JSXSpreadChild:
          if (Status s = insertionPoint(i, i + 1); !s) return s;
          ++i;
          break;
        case NodeKind::JSXElement:
          if (scan_.isComponent(i)) {
            if (Status s = insertionPoint(i, i + 1); !s) return s;
          } else if (Status s = nativeChild(i); !s) {
            return s;
          }
          ++i;
          break;
        default:
          ++i;
          break;
      }
    }
    return {};
  }

 private:
  // Static text right after static text joins the same text node.
  void countText() {
    // The HTML parser merges adjacent text, so only the first piece of a run moves the index on.
    if (!lastWasText_) ++nodeIndex_;
    lastWasText_ = true;
  }
  void countNode() {
    ++nodeIndex_;
    lastWasText_ = false;
  }

  Status insertionPoint(uint32_t start, uint32_t end) {
    NodeList& children = element_->children;
    Span span = children[start]->span;
    std::string_view parentVar = context_.elementVar;
    // A marker of its own when static text stands on both sides: the comment keeps the texts
    // apart. Otherwise the next node that the template writes after the insertion point serves.
    std::optional<std::string_view> markerVar;
    bool markerWalk = false;
    uint32_t markerIndex = nodeIndex_;
    if (scan_.hasStaticText(0, start) && scan_.hasStaticText(end, children.size())) {
      context_.html += "<!>";
      markerVar = c_.elementName();
      context_.statements.push_back(
          shared::makeVariableDeclaration(c_.arena(), "var", *markerVar, walk(nodeIndex_, span), span));
      rememberVariable(*markerVar, nodeIndex_);
      countNode();
    } else {
      markerWalk = scan_.contentFrom(end);
    }
    for (uint32_t k = start; k < end; ++k) {
      Node* child = children[k];
      auto value = insertedValue(child);
      if (!value) return value.error();
      Span itemSpan = child->span;
      Node* parent = c_.ident(parentVar, itemSpan);
      NodeList args =
          markerVar    ? shared::makeNodeList(c_.arena(), {parent, *value, c_.ident(*markerVar, itemSpan)})
          : markerWalk ? shared::makeNodeList(c_.arena(), {parent, *value, walk(markerIndex, itemSpan)})
                       : shared::makeNodeList(c_.arena(), {parent, *value});
      Node* call = shared::makeCall(c_.arena(), c_.helper(Helper::Insert, itemSpan), args, itemSpan);
      context_.statements.push_back(shared::makeExpressionStatement(c_.arena(), call, itemSpan));
    }
    return {};
  }

  Result<Node*> insertedValue(Node* child) {
    if (child->type == NodeKind::JSXElement) return c_.elementToExpression(child);
    if (auto* spread = as<NodeKind::JSXSpreadChild>(child)) {
      c_.processExpression(spread->expression);
      return shared::insertedSpreadValue(c_.arena(), spread->expression);
    }
    auto* container = as<NodeKind::JSXExpressionContainer>(child);
    c_.processExpression(container->expression);
    Node* e = container->expression;
    if (c_.options().wrapConditionals) e = rewriteInsertedConditional(c_, e);
    return shared::insertedChildValue(c_.arena(), e);
  }

  Status nativeChild(uint32_t k) {
    auto* child = as<NodeKind::JSXElement>(element_->children[k]);
    shared::ClosingContext closing;
    closing.mustClose = childSet_;
    closing.isLast = scan_.isLastNode(k);
    auto subtree = c_.appendStaticSubtree(child, closing, context_.html, context_.foreignChildren());
    if (!subtree) return subtree.error();
    if (*subtree) {
      countNode();
      return {};
    }

    // The child's variable is declared before its own statements; the declaration is made once
    // the child has its name.
    Span span = child->span;
    size_t declarationAt = context_.statements.size();
    context_.statements.push_back(nullptr);
    ElementContext childContext(context_.html, context_.statements);
    childContext.foreign = context_.foreignChildren();
    if (Status s = c_.compileNativeElement(child, closing, childContext); !s) return s;

    std::string_view parentVar = context_.elementVar;
    Node* walk;
    if (c_.options().hydratable && c_.options().dev) {
      Node* tagText = shared::makeStringLiteral(c_.arena(), childContext.tag, span);
      walk = nodeIndex_ == 0 ? shared::makeCall(c_.arena(), c_.helper(Helper::GetFirstChild, span),
                                                {c_.ident(parentVar, span), tagText}, span)
                             : shared::makeCall(c_.arena(), c_.helper(Helper::GetNextSibling, span),
                                                {this->walk(nodeIndex_ - 1, span), tagText}, span);
    } else {
      walk = this->walk(nodeIndex_, span);
    }
    context_.statements[declarationAt] =
        shared::makeVariableDeclaration(c_.arena(), "var", childContext.elementVar, walk, span);
    rememberVariable(childContext.elementVar, nodeIndex_);
    countNode();
    return {};
  }

  // Keeps the latest variable as a starting point for long walks. It is called after the walk to
  // that same node is built, so a declaration does not refer to itself.
  void rememberVariable(std::string_view name, uint32_t index) {
    lastVariable_ = name;
    lastVariableIndex_ = index;
  }

  Node* walk(uint32_t index, Span span) {
    // Up to index 32 the walk starts at the parent. For index 40 with the last variable at 38, the
    // result is that variable followed by two `nextSibling` steps.
    if (index <= kLongestParentWalk || !lastVariable_ || lastVariableIndex_ > index)
      return walkTo(c_, context_.elementVar, index, span);
    Node* e = c_.ident(*lastVariable_, span);
    for (uint32_t i = lastVariableIndex_; i < index; ++i) e = c_.member(e, "nextSibling", span);
    return e;
  }

  DomTransformer& c_;
  JSXElement* element_;
  ElementContext& context_;
  const shared::ClosingContext& own_;
  ChildScan scan_;
  std::optional<shared::TagSet> childSet_;
  uint32_t nodeIndex_ = 0;
  bool lastWasText_ = false;
  std::optional<std::string_view> lastVariable_;
  uint32_t lastVariableIndex_ = 0;
};

}  // namespace

Status DomTransformer::compileChildren(JSXElement* element, ElementContext& context,
                                       const shared::ClosingContext& own) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  return ChildPass(*this, element, context, own).run();
}

// ---- Conditional rewrites ------------------------------------------------------------------

Node* DomTransformer::conditionMemo(Node* condition) {
  Span span = condition->span;
  Node* c =
      unwrapExpression(condition)->type == NodeKind::BinaryExpression
          ? condition
          : shared::makeUnary(arena_, Op::Not, shared::makeUnary(arena_, Op::Not, condition, span), span);
  Node* thunk = shared::makeThunk(arena_, c, span);
  if (!options_.memoWrapper) return thunk;
  return shared::makeCall(arena_, helper(Helper::Memo, span), {thunk}, span);
}

namespace {

// A conditional whose test and one of whose branches read reactively: the test is memoised,
// so the branches are rebuilt only when its truth changes.
bool memoisesTest(const ConditionalExpression* c) {
  return isDynamicCondition(c->test) &&
         (isDynamicExpression(c->consequent) || isDynamicExpression(c->alternate));
}

// The same for `test && value` (a logical expression).
bool memoisesTest(const Binary* l) {
  return l->op == Op::And && isDynamicCondition(l->left) && isDynamicExpression(l->right);
}

}  // namespace

Node* DomTransformer::wrapBranch(Node* e) {
  if (!e) return e;
  // Past the stack budget the branch stays as written: still correct, only not memoised (and
  // the transform then reports the nesting).
  NestedScope scope(*this);
  if (!scope.ok()) return e;
  Node* inner = unwrapParentheses(e);
  if (auto* logical = as<NodeKind::LogicalExpression>(inner)) {
    if (memoisesTest(logical)) {
      Node* memo = shared::makeCall(arena_, conditionMemo(logical->left), NodeList{}, logical->left->span);
      return shared::makeLogical(arena_, Op::And, memo, wrapBranch(logical->right), logical->span);
    }
    Node* left = wrapBranch(logical->left);
    Node* right = wrapBranch(logical->right);
    return shared::makeLogical(arena_, logical->op, left, right, logical->span);
  }
  if (auto* cond = as<NodeKind::ConditionalExpression>(inner); cond && memoisesTest(cond)) {
    Node* memo = shared::makeCall(arena_, conditionMemo(cond->test), NodeList{}, cond->test->span);
    return shared::makeConditional(arena_, memo, wrapBranch(cond->consequent), wrapBranch(cond->alternate),
                                   cond->span);
  }
  return e;
}

Node* DomTransformer::wrapConditional(Node* e) {
  if (!options_.wrapConditionals) return e;
  return wrapBranch(e);
}

Node* rewriteInsertedConditional(DomTransformer& c, Node* e) {
  Arena& arena = c.arena();
  Node* inner = unwrapParentheses(e);
  // Builds the thunk body once the condition variable `_c$` is named.
  auto build = [&](Node* condition, auto&& body) -> Node* {
    Span span = inner->span;
    std::string_view name = c.conditionName();
    Node* decl = shared::makeVariableDeclaration(arena, "var", name, c.conditionMemo(condition), span);
    Node* read = shared::makeCall(arena, c.ident(name, span), NodeList{}, span);
    Node* thunk = shared::makeThunk(arena, body(read), span);
    return shared::makeIife(arena, shared::makeNodeList(arena, {decl}), thunk, span);
  };
  if (auto* cond = as<NodeKind::ConditionalExpression>(inner)) {
    if (!memoisesTest(cond)) return e;
    return build(cond->test, [&](Node* read) {
      return shared::makeConditional(arena, read, c.wrapBranch(cond->consequent),
                                     c.wrapBranch(cond->alternate), cond->span);
    });
  }
  if (auto* logical = as<NodeKind::LogicalExpression>(inner)) {
    if (memoisesTest(logical)) {
      return build(logical->left, [&](Node* read) {
        return shared::makeLogical(arena, Op::And, read, c.wrapBranch(logical->right), logical->span);
      });
    }
    if (logical->op == Op::Or) {
      auto* left = as<NodeKind::LogicalExpression>(unwrapParentheses(logical->left));
      if (left && memoisesTest(left)) {
        return build(left->left, [&](Node* read) {
          Node* both = shared::makeLogical(arena, Op::And, read, c.wrapBranch(left->right), left->span);
          return shared::makeLogical(arena, Op::Or, both, c.wrapBranch(logical->right), logical->span);
        });
      }
    }
  }
  return e;
}

}  // namespace jsx::dom
