// Universal elements, props and children. A native element becomes a variable made by
// `createElement("tag")`, its props `setProp` calls (or one `spread` call when it has a spread
// attribute), its children `insertNode` calls for nodes and `insert` calls for values; a whole
// native subtree is one flat run of statements. Components become `createComponent` calls
// whose reactive props are getters, fragments their single value or an array.
//
// Values that read reactive state stay live where the renderer can follow them: an inserted
// child is passed as an accessor or thunk (the renderer's `insert` takes functions), and
// component props read lazily through getters, by the same rules as the DOM output. A
// `setProp` value is applied once.

#include "shared/callee.h"
#include "shared/element_tables.h"
#include "shared/expression_kinds.h"
#include "shared/jsx_forms.h"
#include "shared/jsx_text.h"
#include "shared/prop_sources.h"
#include "shared/static_value.h"
#include "shared/text_search.h"
#include "universal/universal_transformer.h"

namespace jsx::universal {

using namespace jsx::syntax;
using shared::NestedScope;
using shared::nestedTooDeeply;

namespace {

bool isEmptyContainer(const JSXExpressionContainer* c) {
  return !c->expression || c->expression->type == NodeKind::JSXEmptyExpression;
}

/// A JSX text child as the text it shows (white space normalised, references decoded); empty
/// when it shows nothing.
std::string_view shownText(Arena& arena, const JSXText* text) {
  std::string_view t = shared::normalizeJsxText(arena, shared::jsxTextRaw(text));
  return t.empty() ? t : shared::decodeJsxEntities(arena, t);
}

/// A native element's children are compiled into its parent's statement list.
class NativeElement {
 public:
  NativeElement(UniversalTransformer& c, NodeList& statements) : c_(c), a_(c.arena()), out_(statements) {}

  /// Appends the statements that build `element` and returns its variable.
  Result<std::string_view> compile(JSXElement* element, std::string_view tag) {
    NestedScope scope(c_);
    if (!scope.ok()) return nestedTooDeeply();
    auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
    Span span = element->span;
    // Taken before props and children, so a parent's number is lower than its descendants'.
    std::string_view v = c_.elementName();
    Node* create = shared::makeCall(a_, c_.helper(Helper::CreateElement, span),
                                    {shared::makeStringLiteral(a_, tag, opening->name->span)}, span);
    out_.push(a_, shared::makeVariableDeclaration(a_, "var", v, create, span));
    if (Status s = props(opening, v, !element->children.empty()); !s) return s.error();
    if (Status s = children(element, v); !s) return s.error();
    return v;
  }

 private:
  Status props(JSXOpeningElement* opening, std::string_view v, bool hasChildren) {
    shared::braceElementValues(a_, opening);
    bool spreads = false;
    for (Node* item : opening->attributes)
      if (item->type == NodeKind::JSXSpreadAttribute) spreads = true;
    if (!spreads) {
      for (Node* item : opening->attributes) {
        auto* attribute = as<NodeKind::JSXAttribute>(item);
        auto value = propValue(attribute);
        if (!value) return value.error();
        Span at = attribute->span;
        Node* call = shared::makeCall(
            a_, c_.helper(Helper::SetProp, at),
            {c_.ident(v, at), shared::makeStringLiteral(a_, propName(attribute), attribute->name->span),
             *value},
            at);
        out_.push(a_, shared::makeExpressionStatement(a_, call, at));
      }
      return {};
    }
    Span span = opening->span;
    NodeList sources;
    NodeList group;
    auto flush = [&](Span at) {
      if (group.empty()) return;
      sources.push(a_, shared::makeObject(a_, group, at));
      group = NodeList();
    };
    for (Node* item : opening->attributes) {
      if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
        flush(spread->span);
        c_.processExpression(spread->argument);
        sources.push(a_, spread->argument);
        continue;
      }
      auto* attribute = as<NodeKind::JSXAttribute>(item);
      auto value = propValue(attribute);
      if (!value) return value.error();
      group.push(a_, shared::makeObjectProperty(a_, propName(attribute), *value, attribute->span));
    }
    flush(span);
    Node* props = sources.size() == 1
                      ? sources[0]
                      : shared::makeCall(a_, c_.helper(Helper::MergeProps, span), sources, span);
    Node* call =
        shared::makeCall(a_, c_.helper(Helper::Spread, span),
                         {c_.ident(v, span), props, shared::makeBooleanLiteral(a_, hasChildren, span)}, span);
    out_.push(a_, shared::makeExpressionStatement(a_, call, span));
    return {};
  }

  /// `name`, or `ns:name` for a namespaced attribute: the renderer reads the prefix.
  std::string_view propName(JSXAttribute* attribute) { return shared::attributeName(a_, attribute); }

  /// The value a prop is given: `true` when none is written, the decoded text of a string, and
  /// an expression as written, with `+` of constants folded. A renderer's props are values, not
  /// attribute text: `{1}`, `{false}` and `{null}` reach it as the number, boolean and null.
  Result<Node*> propValue(JSXAttribute* attribute) {
    Node* value = attribute->value;
    if (!value) return static_cast<Node*>(shared::makeBooleanLiteral(a_, true, attribute->span));
    if (auto* literal = as<NodeKind::Literal>(value))
      return static_cast<Node*>(
          shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span));
    auto* container = as<NodeKind::JSXExpressionContainer>(value);
    Node*& e = container->expression;
    if (e->type != NodeKind::Literal) {
      shared::StaticValue folded = shared::staticExpressionValue(a_, e, noConstants());
      if (folded.isText()) return static_cast<Node*>(shared::makeStringLiteral(a_, folded.text, e->span));
      if (folded.isNumber()) return shared::makeNumberLiteral(a_, folded.number, e->span);
    }
    c_.processExpression(e);
    return e;
  }

  Status children(JSXElement* element, std::string_view v) {
    for (Node* child : element->children) {
      if (!child) continue;
      Span span = child->span;
      switch (child->type) {
        case NodeKind::JSXText: {
          std::string_view text = shownText(a_, as<NodeKind::JSXText>(child));
          if (!text.empty()) insertText(v, text, span);
          break;
        }
        case NodeKind::JSXExpressionContainer: {
          auto* container = as<NodeKind::JSXExpressionContainer>(child);
          if (isEmptyContainer(container)) break;
          shared::StaticValue value = shared::staticExpressionValue(a_, container->expression, noConstants());
          if (value.isStatic()) {
            std::string_view text = shared::staticChildText(a_, value);
            if (!text.empty()) insertText(v, text, span);
            break;
          }
          c_.processExpression(container->expression);
          insertValue(v, shared::insertedChildValue(a_, container->expression), span);
          break;
        }
        case NodeKind::JSXSpreadChild: {
          auto* spread = as<NodeKind::JSXSpreadChild>(child);
          c_.processExpression(spread->expression);
          insertValue(v, shared::insertedSpreadValue(a_, spread->expression), span);
          break;
        }
        case NodeKind::JSXFragment: {
          auto value = c_.transformFragment(as<NodeKind::JSXFragment>(child));
          if (!value) return value.error();
          insertValue(v, *value, span);
          break;
        }
        case NodeKind::JSXElement: {
          auto* childElement = as<NodeKind::JSXElement>(child);
          auto* opening = as<NodeKind::JSXOpeningElement>(childElement->openingElement);
          if (shared::isComponentName(opening->name)) {
            // A component renders any value (text, an array, an accessor), not always one node.
            auto r = c_.transformElement(child);
            if (!r) return r.error();
            insertValue(v, r->expression, span);
            break;
          }
          auto tag = shared::elementTagName(a_, opening->name);
          if (!tag) return tag.error();
          Node* node;
          if (c_.isClaimed(*tag)) {
            auto r = c_.transformElement(child);
            if (!r) return r.error();
            node = r->expression;
          } else {
            auto childVar = compile(childElement, *tag);
            if (!childVar) return childVar.error();
            node = c_.ident(*childVar, span);
          }
          Node* call =
              shared::makeCall(a_, c_.helper(Helper::InsertNode, span), {c_.ident(v, span), node}, span);
          out_.push(a_, shared::makeExpressionStatement(a_, call, span));
          break;
        }
        default:
          break;
      }
    }
    return {};
  }

  void insertText(std::string_view v, std::string_view text, Span span) {
    Node* textNode = shared::makeCall(a_, c_.helper(Helper::CreateTextNode, span),
                                      {shared::makeStringLiteral(a_, text, span)}, span);
    Node* call =
        shared::makeCall(a_, c_.helper(Helper::InsertNode, span), {c_.ident(v, span), textNode}, span);
    out_.push(a_, shared::makeExpressionStatement(a_, call, span));
  }

  void insertValue(std::string_view v, Node* value, Span span) {
    Node* call = shared::makeCall(a_, c_.helper(Helper::Insert, span), {c_.ident(v, span), value}, span);
    out_.push(a_, shared::makeExpressionStatement(a_, call, span));
  }

  static const shared::ConstantTable& noConstants() {
    static const shared::ConstantTable empty;
    return empty;
  }

  UniversalTransformer& c_;
  Arena& a_;
  NodeList& out_;
};

}  // namespace

Result<ElementResult> UniversalTransformer::transformElement(Node* element) {
  auto* jsx = as<NodeKind::JSXElement>(element);
  auto* opening = as<NodeKind::JSXOpeningElement>(jsx->openingElement);
  if (shared::isComponentName(opening->name)) return transformComponent(jsx);
  auto tag = shared::elementTagName(arena_, opening->name);
  if (!tag) return tag.error();
  if (isClaimed(*tag)) return transformClaimed(element);
  ElementResult result;
  NativeElement native(*this, result.statements);
  auto v = native.compile(jsx, *tag);
  if (!v) return v.error();
  result.expression = ident(*v, element->span);
  return result;
}

// ---- Components ------------------------------------------------------------------------------

Node* UniversalTransformer::lazyValue(Node*& expression) {
  // A getter runs with the props object as `this`: the enclosing `this` goes through the alias.
  rewriteThis(expression);
  RewrittenScope rewritten(*this);
  processExpression(expression);
  return expression;
}

Result<ElementResult> UniversalTransformer::transformComponent(JSXElement* element) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  auto* opening = as<NodeKind::JSXOpeningElement>(element->openingElement);
  Span span = element->span;
  Node* create = helper(Helper::CreateComponent, span);
  shared::CalleeContext calleeContext{arena_, registry_, options_.builtIns, *this};
  auto callee = shared::resolveComponentCallee(calleeContext, opening->name);
  if (!callee) return callee.error();
  shared::braceElementValues(arena_, opening);

  shared::PropSources props(arena_);
  const std::string& marker = options_.staticMarker;
  for (Node* item : opening->attributes) {
    if (auto* spread = as<NodeKind::JSXSpreadAttribute>(item)) {
      processExpression(spread->argument);
      props.addSpread(spread->argument, spread->span);
      continue;
    }
    auto* attribute = as<NodeKind::JSXAttribute>(item);
    // A component has no node for a namespaced form to act on: it is a prop under its whole
    // name, for the component to read or pass on.
    std::string_view name = shared::attributeName(arena_, attribute);
    Span at = attribute->span;
    if (Node* constant = shared::constantAttributeValue(arena_, attribute)) {
      props.addProperty(shared::makeObjectProperty(arena_, name, constant, at));
      continue;
    }
    auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
    bool getter = name != "ref" && !marker.empty() && shared::isGetterWorthy(container->expression) &&
                  !shared::containsText(sourceOf(container), marker);
    if (getter) {
      Node* value = lazyValue(container->expression);
      props.addProperty(shared::makeGetterProperty(arena_, name, NodeList{}, value, at));
    } else {
      processExpression(container->expression);
      props.addProperty(shared::makeObjectProperty(arena_, name, container->expression, at));
    }
  }

  // Children: text as strings, everything else read lazily through a `children` getter.
  NodeList values;
  bool nonText = false;
  for (Node* child : element->children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText: {
        std::string_view text = shownText(arena_, as<NodeKind::JSXText>(child));
        if (!text.empty()) values.push(arena_, shared::makeStringLiteral(arena_, text, child->span));
        break;
      }
      case NodeKind::JSXElement:
      case NodeKind::JSXFragment: {
        rewriteThis(child);
        RewrittenScope rewritten(*this);
        auto value = child->type == NodeKind::JSXElement
                         ? elementToExpression(child)
                         : transformFragment(as<NodeKind::JSXFragment>(child));
        if (!value) return value.error();
        values.push(arena_, *value);
        nonText = true;
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        if (isEmptyContainer(container)) break;
        values.push(arena_, lazyValue(container->expression));
        nonText = true;
        break;
      }
      case NodeKind::JSXSpreadChild:
        values.push(arena_, lazyValue(as<NodeKind::JSXSpreadChild>(child)->expression));
        nonText = true;
        break;
      default:
        break;
    }
  }
  if (!values.empty()) {
    Node* value = values.size() == 1 ? values[0] : shared::makeArray(arena_, values, span);
    props.addProperty(
        nonText || values.size() > 1
            ? static_cast<Node*>(shared::makeGetterProperty(arena_, "children", NodeList{}, value, span))
            : static_cast<Node*>(shared::makeObjectProperty(arena_, "children", value, span)));
  }
  Node* object = props.props(span, [&] { return helper(Helper::MergeProps, span); });
  ElementResult result;
  result.expression = shared::makeCall(arena_, create, {*callee, object}, span);
  return result;
}

// ---- Fragments -------------------------------------------------------------------------------

Result<Node*> UniversalTransformer::transformFragment(JSXFragment* fragment) {
  NestedScope scope(*this);
  if (!scope.ok()) return nestedTooDeeply();
  NodeList values;
  for (Node* child : fragment->children) {
    if (!child) continue;
    switch (child->type) {
      case NodeKind::JSXText: {
        std::string_view text = shownText(arena_, as<NodeKind::JSXText>(child));
        if (!text.empty()) values.push(arena_, shared::makeStringLiteral(arena_, text, child->span));
        break;
      }
      case NodeKind::JSXElement: {
        auto value = elementToExpression(child);
        if (!value) return value.error();
        values.push(arena_, *value);
        break;
      }
      case NodeKind::JSXFragment: {
        auto value = transformFragment(as<NodeKind::JSXFragment>(child));
        if (!value) return value.error();
        values.push(arena_, *value);
        break;
      }
      case NodeKind::JSXExpressionContainer: {
        auto* container = as<NodeKind::JSXExpressionContainer>(child);
        if (isEmptyContainer(container)) break;
        // Where the fragment is inserted, a reactive item must still be a function.
        processExpression(container->expression);
        values.push(arena_, shared::insertedChildValue(arena_, container->expression));
        break;
      }
      case NodeKind::JSXSpreadChild: {
        auto* spread = as<NodeKind::JSXSpreadChild>(child);
        processExpression(spread->expression);
        values.push(arena_, shared::insertedSpreadValue(arena_, spread->expression));
        break;
      }
      default:
        break;
    }
  }
  if (values.empty()) return static_cast<Node*>(shared::makeNullLiteral(arena_, fragment->span));
  if (values.size() == 1) return values[0];
  return static_cast<Node*>(shared::makeArray(arena_, values, fragment->span));
}

}  // namespace jsx::universal
