// Element-level compilation: the template text of a native element, its registration, the clone
// expression, and the static-subtree rule that writes child elements needing no run-time code
// straight into their parent's template.

#include "dom/dom_transformer.h"
#include "dom/jsx_children.h"
#include "shared/jsx_forms.h"

namespace jsx::dom {

using namespace jsx::syntax;

bool DomTransformer::isCustomElement(const JSXOpeningElement* opening, std::string_view tag) const {
  if (tag.find('-') != std::string_view::npos) return true;
  for (Node* a : opening->attributes) {
    auto* attr = as<NodeKind::JSXAttribute>(a);
    if (!attr) continue;
    auto* name = as<NodeKind::JSXIdentifier>(attr->name);
    if (name && name->name == "is") return true;
  }
  return false;
}

std::string_view DomTransformer::registerTemplate(std::string_view html, bool customElement) {
  // Looked up by text and numbered in first-use order. Most modules hold a few templates, which
  // a scan finds sooner than a hashed index would be built; past kScannedTemplates (a module may
  // hold thousands) the index takes over.
  constexpr size_t kScannedTemplates = 16;
  auto& index = templateIndex_[customElement ? 1 : 0];
  uint32_t count = static_cast<uint32_t>(templates_.size());
  if (count <= kScannedTemplates) {
    for (uint32_t n = 0; n < count; ++n) {
      if (templates_[n].customElement == customElement && templates_[n].html == html)
        return shared::templateName(arena_, n);
    }
  } else if (auto found = index.find(html); found != index.end()) {
    return shared::templateName(arena_, found->second);
  }
  std::string_view copy = arena_.copy(html);
  if (templates_.empty()) templates_.reserve(arena_, 8);
  templates_.push(arena_, TemplateEntry{copy, customElement});
  if (count == kScannedTemplates) {
    for (uint32_t n = 0; n <= count; ++n)
      templateIndex_[templates_[n].customElement ? 1 : 0].emplace(templates_[n].html, n);
  } else if (count > kScannedTemplates) {
    index.emplace(copy, count);
  }
  return shared::templateName(arena_, count);
}

Status DomTransformer::compileNativeElement(JSXElement* element, const shared::ClosingContext& closingContext,
                                            ElementContext& context) {
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  auto tag = shared::elementTagName(arena_, opening->name);
  if (!tag) return tag.error();
  context.tag = *tag;
  context.foreign = context.foreign || ElementContext::opensForeignContent(*tag);
  context.html += '<';
  context.html += *tag;
  // Taken before attributes and children, so a parent's number is lower than its descendants'.
  context.elementVar = elementName();
  shared::moveChildrenAttribute(arena_, element);
  shared::braceElementValues(arena_, opening);
  shared::spliceFragmentChildren(arena_, element->children);
  if (Status s = compileAttributes(opening, context, !element->children.empty()); !s) return s;
  context.html += '>';
  if (Status s = compileChildren(element, context, closingContext); !s) return s;
  if (shared::shouldCloseTag(*tag, closingContext, closing())) {
    context.html += "</";
    context.html += *tag;
    context.html += '>';
  }
  return {};
}

/// The scratch buffers of one open template, cleared; released to the next template on exit.
class TemplateScratchLease {
 public:
  explicit TemplateScratchLease(DomTransformer& compiler) : compiler_(compiler) {
    // The outermost level lives in the compiler; deeper ones (an element inside a dynamic
    // child) are made when first reached.
    if (compiler.openTemplates_ == 0) {
      scratch_ = &compiler.outerScratch_;
    } else {
      auto& pool = compiler.templateScratch_;
      if (compiler.openTemplates_ - 1 == pool.size())
        pool.push_back(std::make_unique<DomTransformer::TemplateScratch>());
      scratch_ = pool[compiler.openTemplates_ - 1].get();
    }
    ++compiler.openTemplates_;
    // Room for a typical template, so the buffers do not grow step by step in small modules.
    if (scratch_->statements.capacity() == 0) {
      scratch_->html.reserve(256);
      scratch_->statements.reserve(32);
    }
    scratch_->html.clear();
    scratch_->statements.clear();
  }
  ~TemplateScratchLease() { --compiler_.openTemplates_; }
  TemplateScratchLease(const TemplateScratchLease&) = delete;
  TemplateScratchLease& operator=(const TemplateScratchLease&) = delete;

  std::string& html() { return scratch_->html; }
  std::vector<Node*>& statements() { return scratch_->statements; }

 private:
  DomTransformer& compiler_;
  DomTransformer::TemplateScratch* scratch_;
};

Result<ElementResult> DomTransformer::transformDomElement(Node* node) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  auto* element = as<NodeKind::JSXElement>(node);
  auto* opening = element ? as<NodeKind::JSXOpeningElement>(element->openingElement) : nullptr;
  if (!opening) return genericFailure("Expected a JSX element");
  if (shared::isComponentName(opening->name)) return transformComponent(element);

  Span span = element->span;
  TemplateScratchLease scratch(*this);
  std::string& html = scratch.html();
  std::vector<Node*>& statements = scratch.statements();
  ElementContext context(html, statements);
  shared::ClosingContext own;
  own.isLast = true;
  if (Status s = compileNativeElement(element, own, context); !s) return s.error();
  std::string_view tag = context.tag;

  bool custom = isCustomElement(opening, tag);
  bool owner = options_.contextToCustomElements && (tag == "slot" || custom);
  registry_.markUsed(Helper::Template);
  std::string_view name = registerTemplate(html, custom);
  Node* clone = options_.hydratable
                    ? static_cast<Node*>(shared::makeCall(arena_, helper(Helper::GetNextElement, span),
                                                          {ident(name, span)}, span))
                    : static_cast<Node*>(shared::makeCall(arena_, ident(name, span), NodeList{}, span));

  ElementResult result;
  if (statements.empty() && !owner) {
    result.expression = clone;
    return result;
  }
  // The clone's declaration first, then the statements in order, then the owner assignment;
  // one slot more for the return of an immediately invoked arrow (elementToExpression).
  uint32_t n = static_cast<uint32_t>(statements.size());
  result.statements.reserve(arena_, n + 2 + (owner ? 1 : 0));
  result.statements.push(arena_,
                         shared::makeVariableDeclaration(arena_, "var", context.elementVar, clone, span));
  for (Node* statement : statements) result.statements.push(arena_, statement);
  if (owner) {
    Node* target = shared::makeMember(arena_, ident(context.elementVar, span), "_$owner", span);
    Node* value = shared::makeCall(arena_, helper(Helper::GetOwner, span), NodeList{}, span);
    result.statements.push(arena_, shared::makeExpressionStatement(
                                       arena_, shared::makeAssignment(arena_, target, value, span), span));
  }
  result.expression = ident(context.elementVar, span);
  return result;
}

Result<bool> DomTransformer::appendStaticSubtree(Node* node, const shared::ClosingContext& context,
                                                 std::string& html, bool foreignParent) {
  return appendStaticSubtree(node, context, html, foreignParent, false);
}

Result<bool> DomTransformer::appendStaticSubtree(Node* node, const shared::ClosingContext& context,
                                                 std::string& html, bool foreignParent, bool nested) {
  // An element found not static inside an earlier attempt is asked about once more, when its
  // parent is compiled; the answer is still no (everything before the first dynamic part was
  // static, and compiling static parts changes nothing the test reads).
  for (size_t k = knownDynamic_.size(); k-- > 0;) {
    if (knownDynamic_[k] == node) {
      knownDynamic_[k] = knownDynamic_.back();
      knownDynamic_.pop_back();
      return false;
    }
  }
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  auto* element = as<NodeKind::JSXElement>(node);
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  if (shared::isComponentName(opening->name)) return false;
  auto tag = shared::elementTagName(arena_, opening->name);
  if (!tag) return tag.error();

  // Written in place; a subtree found to need run-time code takes its text back out.
  const size_t mark = html.size();
  auto notStatic = [&]() -> Result<bool> {
    html.resize(mark);
    // The attempt's own root is not asked again; the elements below it on the way to the
    // dynamic part are, once each.
    if (nested) knownDynamic_.push_back(node);
    return false;
  };
  html += '<';
  html += *tag;
  bool foreign = foreignParent || ElementContext::opensForeignContent(*tag);
  shared::moveChildrenAttribute(arena_, element);
  shared::braceElementValues(arena_, opening);
  shared::spliceFragmentChildren(arena_, element->children);
  for (Node* attribute : opening->attributes) {
    auto r = tryStaticAttribute(attribute, html, foreign);
    if (!r) return r.error();
    if (*r != StaticAttribute::Written) return notStatic();
  }
  html += '>';

  if (*tag != "noscript") {
    shared::ClosingContext childContext;
    childContext.mustClose = shared::closeSetForChildren(*tag, context, closing());
    ChildScan scan(*this, element->children);
    for (uint32_t i = 0; i < element->children.size(); ++i) {
      Node* child = element->children[i];
      if (auto* t = as<NodeKind::JSXText>(child)) {
        if (!scan.isBlankText(i)) shared::appendTemplateJsxText(html, jsxTextRaw(t));
        continue;
      }
      if (auto* c = as<NodeKind::JSXExpressionContainer>(child)) {
        if (c->expression && c->expression->type == NodeKind::JSXEmptyExpression) continue;
        shared::StaticValue v = staticValue(c->expression);
        if (!v.isStatic()) return notStatic();
        shared::appendEscapedStaticText(html, shared::staticChildText(arena_, v));
        continue;
      }
      auto* childElement = as<NodeKind::JSXElement>(child);
      if (!childElement || scan.isComponent(i)) return notStatic();
      childContext.isLast = scan.isLastNode(i);
      auto r = appendStaticSubtree(childElement, childContext, html,
                                   foreign && !ElementContext::isIntegrationPoint(*tag), true);
      if (!r) return r.error();
      if (!*r) return notStatic();
    }
  }
  if (shared::shouldCloseTag(*tag, context, closing())) {
    html += "</";
    html += *tag;
    html += '>';
  }
  return true;
}

}  // namespace jsx::dom
