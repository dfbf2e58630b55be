// The attribute pass of a native element: each attribute becomes template text, a statement that
// runs once after cloning, or an effect that keeps the node up to date.

#include "dom/attribute_names.h"
#include "dom/diagnostics.h"
#include "dom/dom_transformer.h"
#include "shared/jsx_forms.h"

namespace jsx::dom {

using namespace jsx::syntax;

namespace {

// Only `a` is folded to lower case, so `b` has to be lower case already: "INPUT" matches "input",
// but passing the two the other way round fails.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Attributes set as DOM properties when their value is dynamic.
bool isFormControlProperty(std::string_view tag, std::string_view name) {
  if (equalsIgnoringAsciiCase(tag, "input"))
    return name == "value" || name == "checked" || name == "defaultValue" || name == "defaultChecked";
  if (equalsIgnoringAsciiCase(tag, "select")) return name == "value";
  if (equalsIgnoringAsciiCase(tag, "option"))
    return name == "value" || name == "selected" || name == "defaultSelected";
  if (equalsIgnoringAsciiCase(tag, "textarea")) return name == "value" || name == "defaultValue";
  if (equalsIgnoringAsciiCase(tag, "video") || equalsIgnoringAsciiCase(tag, "audio"))
    return name == "muted" || name == "defaultMuted";
  return false;
}

using shared::trimWhiteSpace;

class AttributePass {
 public:
  AttributePass(DomTransformer& compiler, ElementContext& context)
      : c_(compiler), a_(compiler.arena()), context_(context) {}

  Status attribute(JSXAttribute* attribute) {
    const auto& options = c_.options();
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) {
      // XML namespaces and unknown prefixes go on to the template rule.
      if (Status s; nodeNamespaced(attribute, ns, s)) return s;
    } else {
      std::string_view name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
      auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
      Node* expression = container ? unwrapEmpty(container->expression) : nullptr;
      if (!options.inlineStyles && name == "style") return plainStyle(attribute);
      if (isChildProperty(name)) return childProperty(attribute, name);
      if (name == "classList") return classList(attribute, expression);
      if ((name == "class" || name == "className") && expression &&
          expression->type == NodeKind::ArrayExpression) {
        if (foldClassArray(as<NodeKind::ArrayExpression>(expression))) return {};
      }
      if (options.inlineStyles && name == "style" && expression &&
          expression->type == NodeKind::ObjectExpression) {
        if (foldStyleObject(as<NodeKind::ObjectExpression>(expression))) return {};
      }
    }
    auto outcome = c_.tryStaticAttribute(attribute, context_.html, context_.foreign);
    if (!outcome) return outcome.error();
    if (*outcome == StaticAttribute::Written) return {};
    return dynamicAttribute(attribute);
  }

  // A namespaced attribute of an element with a spread, which the spread's props do not carry:
  // applied to the node as on an element without one (nothing goes into its template).
  Status afterSpread(JSXAttribute* attribute) {
    auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name);
    if (Status s; nodeNamespaced(attribute, ns, s)) return s;
    return xmlAttribute(attribute, ns);
  }

 private:
  static Node* unwrapEmpty(Node* e) { return e && e->type == NodeKind::JSXEmptyExpression ? nullptr : e; }

  // The forms whose prefix acts on the node: true, with their outcome in `status`, for
  // `prop:`, `on:`, `oncapture:`, `attr:` and `use:`; false for the others.
  bool nodeNamespaced(JSXAttribute* attribute, JSXNamespacedName* ns, Status& status) {
    std::string_view local = as<NodeKind::JSXIdentifier>(ns->name)->name;
    switch (shared::attributeNamespace(as<NodeKind::JSXIdentifier>(ns->ns)->name)) {
      case shared::AttributeNamespace::Property:
        status = propertyAttribute(attribute, ns);
        return true;
      case shared::AttributeNamespace::Event:
      case shared::AttributeNamespace::CaptureEvent: {
        auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
        if (!container) {
          status = failureAt(kListenerValue, attribute);
        } else {
          bool capture = as<NodeKind::JSXIdentifier>(ns->ns)->name == "oncapture";
          c_.compileListener(context_, local, takeExpression(container), capture);
          status = {};
        }
        return true;
      }
      case shared::AttributeNamespace::Attribute:
        setAttributeForm(local, attributeValue(attribute, ""), attribute->span);
        status = {};
        return true;
      case shared::AttributeNamespace::Directive:
        status = directive(attribute, local);
        return true;
      default:
        return false;
    }
  }

  // The value of an attribute written without a special form: a missing value gives
  // `missing` (a string), a string its decoded text, braces their expression.
  Node* attributeValue(JSXAttribute* attribute, std::string_view missing) {
    Span span = attribute->span;
    if (!attribute->value) return shared::makeStringLiteral(a_, missing, span);
    if (auto* literal = as<NodeKind::Literal>(attribute->value))
      return shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span);
    return takeExpression(as<NodeKind::JSXExpressionContainer>(attribute->value));
  }

  // `use:name={v}`: `_$use(name, _el$, () => { return v; })`, once, in attribute order. A missing
  // value is `true`, as for any attribute.
  Status directive(JSXAttribute* attribute, std::string_view name) {
    if (!shared::isReferenceName(name)) return failureAt(kDirectiveName, attribute);
    Span span = attribute->span;
    Node* value =
        attribute->value ? attributeValue(attribute, "") : shared::makeBooleanLiteral(a_, true, span);
    Node* accessor = shared::makeThunk(a_, value, value->span);
    add(statement(shared::makeCall(a_, c_.helper(Helper::Use, span),
                                   {c_.ident(name, span), elementVar(span), accessor}, span)));
    return {};
  }

  // `xlink:href`, `xml:lang`, ... with `_$setAttributeNS(_el$, uri, "xlink:href", v)`, in an
  // effect when live. A missing value sets the empty text, as the markup form does.
  Status xmlAttribute(JSXAttribute* attribute, JSXNamespacedName* ns) {
    std::string_view prefix = as<NodeKind::JSXIdentifier>(ns->ns)->name;
    if (shared::attributeNamespace(prefix) != shared::AttributeNamespace::Xml)
      return failureAt(kNamespacedAttribute, attribute);
    Span span = attribute->span;
    std::string_view qualified = shared::attributeName(a_, attribute);
    add(apply(attributeValue(attribute, ""), false, span, [&](Node* v, Node*) {
      return shared::makeCall(
          a_, c_.helper(Helper::SetAttributeNS, span),
          {elementVar(span), shared::makeStringLiteral(a_, shared::xmlNamespaceUri(prefix), span),
           shared::makeStringLiteral(a_, qualified, span), v},
          span);
    }));
    return {};
  }

  Node* elementVar(Span span) { return c_.ident(context_.elementVar, span); }
  void add(Node* statement) { context_.statements.push_back(statement); }
  Node* statement(Node* expression) {
    return shared::makeExpressionStatement(a_, expression, expression->span);
  }

  // The statement that applies `value` with the update `update(value, previous)` builds: an
  // effect when `live` (the update then reads `_v$`, and `_$p` where `withPrevious`), else the
  // update itself, run once with the value and no previous one.
  template <class Update>
  Node* apply(bool live, Node* value, bool withPrevious, Span span, Update update) {
    if (!live) return statement(update(value, nullptr));
    if (!withPrevious) return c_.reactiveUpdate(value, statement(update(c_.ident("_v$", span), nullptr)));
    return c_.reactiveUpdateWithPrevious(value,
                                         statement(update(c_.ident("_v$", span), c_.ident("_$p", span))));
  }
  Node* apply(Node* value, bool withPrevious, Span span, auto update) {
    return apply(c_.appliesInEffect(value), value, withPrevious, span, update);
  }

  // The expression of the attribute's container, with nested JSX compiled.
  Node* takeExpression(JSXExpressionContainer* container) {
    // The expression is read back from the container after processing, because compiled JSX takes
    // the place of the original node there.
    c_.processExpression(container->expression);
    return container->expression;
  }

  Status propertyAttribute(JSXAttribute* attribute, JSXNamespacedName* ns) {
    std::string_view name = as<NodeKind::JSXIdentifier>(ns->name)->name;
    Span span = attribute->span;
    Node* value;
    if (!attribute->value) {
      value = shared::makeBooleanLiteral(a_, true, span);
    } else if (auto* literal = as<NodeKind::Literal>(attribute->value)) {
      value = shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span);
    } else {
      value = takeExpression(as<NodeKind::JSXExpressionContainer>(attribute->value));
    }
    add(c_.setElementProperty(context_.elementVar, name, value, span));
    return {};
  }

  Status plainStyle(JSXAttribute* attribute) {
    Span span = attribute->span;
    Node* value;
    if (!attribute->value) {
      value = shared::makeStringLiteral(a_, "", span);
    } else if (auto* literal = as<NodeKind::Literal>(attribute->value)) {
      value = shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span);
    } else {
      value = takeExpression(as<NodeKind::JSXExpressionContainer>(attribute->value));
    }
    styleForm(value, span);
    return {};
  }

  Status childProperty(JSXAttribute* attribute, std::string_view name) {
    Span span = attribute->span;
    if (!attribute->value) {
      add(c_.assignElementProperty(context_.elementVar, name, shared::makeBooleanLiteral(a_, true, span),
                                   span));
    } else if (auto* literal = as<NodeKind::Literal>(attribute->value)) {
      add(c_.assignElementProperty(
          context_.elementVar, name,
          shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span), span));
    } else {
      auto* container = as<NodeKind::JSXExpressionContainer>(attribute->value);
      shared::StaticValue v = c_.staticValue(container->expression);
      if (v.isStatic()) {
        // `null` empties the node, as assigning it at run time does.
        Node* text =
            shared::makeStringLiteral(a_, v.isNull() ? "" : shared::staticValueText(a_, v), container->span);
        add(c_.assignElementProperty(context_.elementVar, name, text, span));
      } else {
        add(c_.setElementProperty(context_.elementVar, name, takeExpression(container), span));
      }
    }
    return {};
  }

  // `_el$.classList.toggle("k", value)`. A key may name several classes (`"btn primary"`), which
  // toggle would reject: those are added or removed together,
  // `_el$.classList[value ? "add" : "remove"]("btn", "primary")`.
  Node* classToggle(const std::vector<std::string_view>& names, Node* value, Span span) {
    Node* classList = c_.member(elementVar(span), "classList", span);
    if (names.size() == 1)
      return shared::makeCall(a_, c_.member(classList, "toggle", span),
                              {shared::makeStringLiteral(a_, names[0], span), value}, span);
    Node* method = shared::makeConditional(a_, value, shared::makeStringLiteral(a_, "add", span),
                                           shared::makeStringLiteral(a_, "remove", span), span);
    NodeList arguments;
    arguments.reserve(a_, static_cast<uint32_t>(names.size()));
    for (std::string_view name : names) arguments.push(a_, shared::makeStringLiteral(a_, name, span));
    return shared::makeCall(a_, shared::makeComputedMember(a_, classList, method, span), arguments, span);
  }

  // The class names of a toggle key (arena text), split at ASCII white space as the class
  // attribute is.
  std::vector<std::string_view> classNames(std::string_view key) {
    std::vector<std::string_view> names = shared::splitClassNames(key);
    for (std::string_view& name : names) name = a_.copy(name);
    return names;
  }

  // Gives `!!e`. The second argument of `toggle` has to be a real boolean: with `undefined` the
  // DOM method flips the class instead of removing it, while `!!undefined` is `false` and removes
  // it.
  static Node* notNot(Arena& a, Node* e) {
    return shared::makeUnary(a, Op::Not, shared::makeUnary(a, Op::Not, e, e->span), e->span);
  }

  // `_el$.classList.toggle("k", !!v)`, kept up to date by the rule for `v` itself.
  // A key without a class name (`""`) toggles nothing: null.
  Node* toggleStatement(std::string_view key, Node* v, Span span) {
    std::vector<std::string_view> names = classNames(key);
    if (names.empty()) return nullptr;
    return apply(c_.appliesInEffect(v), notNot(a_, v), false, span,
                 [&](Node* value, Node*) { return classToggle(names, value, span); });
  }

  using Truth = shared::ClassTruth;
  static Truth classValueTruth(Node* value) { return shared::classValueTruth(value); }

  // `{ key: value }` entries whose keys all have static text; nullopt when some has not.
  std::optional<std::vector<std::pair<std::string, Property*>>> staticEntries(ObjectExpression* object) {
    std::vector<std::pair<std::string, Property*>> entries;
    for (Node* p : object->properties) {
      auto* property = as<NodeKind::Property>(p);
      // Spreads, computed keys, getters and setters make the whole object unsuitable. An empty
      // object is fine and gives an empty list, not nullopt.
      if (!property || property->computed || property->kind != "init") return std::nullopt;
      auto key = c_.staticPropertyKey(property->key);
      if (!key) return std::nullopt;
      entries.emplace_back(std::move(*key), property);
    }
    return entries;
  }

  // `class={["a", {b: on()}]}`: static names into the template, toggles for the rest. The whole
  // array is checked before anything is built, so an abandoned fold leaves no trace.
  bool foldClassArray(ArrayExpression* array) {
    std::vector<std::optional<std::vector<std::pair<std::string, Property*>>>> objects;
    for (Node* element : array->elements) {
      if (!element) return false;
      if (auto* literal = as<NodeKind::Literal>(element);
          literal && literal->literalKind == LiteralKind::String) {
        objects.emplace_back();
        continue;
      }
      auto* object = as<NodeKind::ObjectExpression>(element);
      if (!object) return false;
      auto entries = staticEntries(object);
      if (!entries) return false;
      objects.emplace_back(std::move(entries));
    }
    std::string names;
    NodeList dynamic;
    for (uint32_t i = 0; i < array->elements.size(); ++i) {
      Node* element = array->elements[i];
      if (!objects[i]) {
        std::string_view name = trimWhiteSpace(as<NodeKind::Literal>(element)->value);
        if (!name.empty()) {
          if (!names.empty()) names += ' ';
          names += name;
        }
        continue;
      }
      for (auto& [key, property] : *objects[i]) {
        switch (classValueTruth(property->value)) {
          case Truth::On:
            if (!names.empty()) names += ' ';
            names += key;
            break;
          case Truth::Off:
            break;
          case Truth::Dynamic: {
            // The array is dropped once folded, so its values are used in place.
            Node* v = property->value;
            c_.processExpression(v);
            if (Node* toggle = toggleStatement(key, v, property->span)) dynamic.push(a_, toggle);
            break;
          }
        }
      }
    }
    if (!names.empty()) c_.appendAttributeText(context_.html, "class", names);
    for (Node* s : dynamic) add(s);
    return true;
  }

  Node* setStyleProperty(std::string_view key, Node* value, Span span) {
    return shared::makeCall(a_, c_.helper(Helper::SetStyleProperty, span),
                            {elementVar(span), shared::makeStringLiteral(a_, key, span), value}, span);
  }

  bool foldStyleObject(ObjectExpression* object) {
    auto entries = staticEntries(object);
    if (!entries) return false;
    std::string text;
    NodeList dynamic;
    for (auto& [key, property] : *entries) {
      StyleValue v = c_.staticStyleValue(property->value);
      if (v.kind == StyleValue::Skipped) continue;
      if (v.kind == StyleValue::Text) {
        if (!text.empty()) text += ';';
        text += key;
        text += ':';
        text += v.text;
        continue;
      }
      Node* value = property->value;  // the folded object is dropped
      c_.processExpression(value);
      Span span = property->span;
      std::string_view k = a_.copy(key);
      dynamic.push(a_,
                   apply(value, false, span, [&](Node* v, Node*) { return setStyleProperty(k, v, span); }));
    }
    if (!text.empty()) c_.appendAttributeText(context_.html, "style", text);
    for (Node* s : dynamic) add(s);
    return true;
  }

  // `_$style(_el$, v, prev)` / `_$className(_el$, v, prev)` in an effect; once, `_$style(_el$, v)`.
  void previousValueForm(Helper helper, Node* value, Span span) {
    add(apply(value, true, span, [&](Node* v, Node* previous) {
      NodeList arguments = shared::makeNodeList(a_, {elementVar(span), v});
      if (previous) arguments.push(a_, previous);
      return shared::makeCall(a_, c_.helper(helper, span), arguments, span);
    }));
  }
  void styleForm(Node* value, Span span) { previousValueForm(Helper::Style, value, span); }

  void setAttributeForm(std::string_view name, Node* value, Span span) {
    add(apply(value, false, span, [&](Node* v, Node*) {
      return shared::makeCall(a_, c_.helper(Helper::SetAttribute, span),
                              {elementVar(span), shared::makeStringLiteral(a_, name, span), v}, span);
    }));
  }

  // `class={{a: x, b: y()}}`: one toggle an entry, in a block; null when some key has no static
  // text.
  Node* classObjectToggles(ObjectExpression* object, Span span) {
    auto entries = staticEntries(object);
    if (!entries) return nullptr;
    NodeList toggles;
    // The object is dropped once its toggles exist, so its values are used in place.
    for (auto& [key, property] : *entries)
      if (Node* toggle = toggleStatement(key, property->value, property->span)) toggles.push(a_, toggle);
    return shared::makeBlock(a_, toggles, span);
  }

  // The toggles of an object literal, else the className form with the whole value.
  void classValue(Node* e, Span span) {
    Node* toggles = nullptr;
    if (auto* object = as<NodeKind::ObjectExpression>(e)) toggles = classObjectToggles(object, span);
    if (toggles)
      add(toggles);
    else
      previousValueForm(Helper::ClassName, e, span);
  }

  // `classList={{a: on()}}` toggles like `class={{...}}`; any other value (a string, a variable,
  // a call) goes to the className helper. The name is never template text: as an attribute it
  // would set no class.
  Status classList(JSXAttribute* attribute, Node* expression) {
    Span span = attribute->span;
    Node* value;
    if (expression) {
      value = takeExpression(as<NodeKind::JSXExpressionContainer>(attribute->value));
    } else if (auto* literal = as<NodeKind::Literal>(attribute->value)) {
      value = shared::makeStringLiteral(a_, shared::decodeJsxEntities(a_, literal->value), literal->span);
    } else {
      value = shared::makeBooleanLiteral(a_, true, span);
    }
    classValue(value, span);
    return {};
  }

  Status dynamicAttribute(JSXAttribute* attribute) {
    Span span = attribute->span;
    if (auto* ns = as<NodeKind::JSXNamespacedName>(attribute->name)) return xmlAttribute(attribute, ns);
    std::string_view name = as<NodeKind::JSXIdentifier>(attribute->name)->name;
    Node* e = takeExpression(as<NodeKind::JSXExpressionContainer>(attribute->value));
    if (name.size() >= 2 && name[0] == 'o' && name[1] == 'n') {
      c_.compileEvent(context_, name, e);
    } else if (name == "ref") {
      c_.compileRef(context_, e);
    } else if (name == "style") {
      styleForm(e, span);
    } else if (name == "class" || name == "className") {
      classValue(e, span);
    } else if (isFormControlProperty(context_.tag, name)) {
      add(c_.setElementProperty(context_.elementVar, name, e, span));
    } else {
      setAttributeForm(name, e, span);
    }
    return {};
  }

  DomTransformer& c_;
  Arena& a_;
  ElementContext& context_;
};

}  // namespace

Status DomTransformer::compileAttributes(JSXOpeningElement* opening, ElementContext& context,
                                         bool hasChildren) {
  AttributePass pass(*this, context);
  for (Node* a : opening->attributes) {
    if (!a || a->type != NodeKind::JSXSpreadAttribute) continue;
    if (Status s = compileSpreadAttributes(opening, context, hasChildren); !s) return s;
    for (Node* item : opening->attributes) {
      auto* attribute = as<NodeKind::JSXAttribute>(item);
      auto* ns = attribute ? as<NodeKind::JSXNamespacedName>(attribute->name) : nullptr;
      if (!ns || shared::attributeNamespace(as<NodeKind::JSXIdentifier>(ns->ns)->name) ==
                     shared::AttributeNamespace::Property)
        continue;
      if (Status s = pass.afterSpread(attribute); !s) return s;
    }
    return {};
  }
  for (Node* a : opening->attributes) {
    if (Status s = pass.attribute(as<NodeKind::JSXAttribute>(a)); !s) return s;
  }
  return {};
}

}  // namespace jsx::dom
