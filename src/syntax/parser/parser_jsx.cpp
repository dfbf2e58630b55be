// JSX: elements, fragments, names, attributes and children. Text and attribute strings keep
// their raw characters; character references are decoded by the transformers.
#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

namespace {

// Source text of an element name for matching the closing tag (`a`, `a:b`, `a.b.c`).
std::string_view jsxNameText(std::string_view src, const Node* name) {
  // The text is cut from the source as written, so spacing inside a name shows up in it. It feeds
  // the mismatch message only; the match itself is decided by sameJsxName, which compares nodes.
  return src.substr(name->span.start, name->span.end - name->span.start);
}

// Compares two names by structure, so spacing in the source has no effect and `a:b` differs from
// `a.b` at the first type check. A null on either side gives false, even when both are null, so
// callers must deal with fragments before asking.
bool sameJsxName(const Node* a, const Node* b) {
  if (!a || !b || a->type != b->type) return false;
  switch (a->type) {
    case NodeKind::JSXIdentifier:
      return as<NodeKind::JSXIdentifier>(a)->name == as<NodeKind::JSXIdentifier>(b)->name;
    case NodeKind::JSXNamespacedName:
      return sameJsxName(as<NodeKind::JSXNamespacedName>(a)->ns, as<NodeKind::JSXNamespacedName>(b)->ns) &&
             sameJsxName(as<NodeKind::JSXNamespacedName>(a)->name, as<NodeKind::JSXNamespacedName>(b)->name);
    case NodeKind::JSXMemberExpression:
      return sameJsxName(as<NodeKind::JSXMemberExpression>(a)->object,
                         as<NodeKind::JSXMemberExpression>(b)->object) &&
             sameJsxName(as<NodeKind::JSXMemberExpression>(a)->property,
                         as<NodeKind::JSXMemberExpression>(b)->property);
    default:
      return false;
  }
}

}  // namespace

// Decides from one peeked token and consumes nothing. `>` counts because of fragments, and
// keywords count because a tag may be named by one.
bool Parser::looksLikeJsx() {
  Token n = lex_.peek();
  return n.type == Tok::Name || n.type == Tok::Gt || isKeyword(n.type);
}

// Steps past the final `>` of an element. The following token must be read by the rules of
// whatever surrounds the element: code, the text of a parent element, or the rest of a parent's
// tag when the element is an attribute value. The wrong choice would split plain text into code
// tokens.
void Parser::nextAfterJsx(JsxAfter after) {
  switch (after) {
    case JsxAfter::Code:
      next();
      break;
    case JsxAfter::Children:
      nextJsxChild();
      break;
    case JsxAfter::Tag:
      nextJsxTag();
      break;
  }
}

Node* Parser::parseJsxElementAt(uint32_t startPos) {
  nextJsxTag();
  Node* element = parseJsxElement(startPos, JsxAfter::Code);
  // After a complete element a `<` could still be a comparison. `<a/> < 5` peeks a number and is
  // left to the expression parser, while a name, `>` or `/` after the `<` looks like a second
  // element and is reported.
  if (type() == Tok::Lt && !failed()) {
    Token n = lex_.peek();
    if (n.type == Tok::Name || n.type == Tok::Gt || n.type == Tok::Slash)
      raise(start(), "Adjacent JSX elements must be wrapped in an enclosing tag");
  }
  return element;
}

// Names are read by the parsers below only, once per tag and attribute: inlined there.
[[gnu::always_inline]] inline Node* Parser::parseJsxIdentifier() {
  auto* node = startNode<NodeKind::JSXIdentifier>(start());
  // Keywords have token types of their own, so an attribute such as `class` or `for` gets its text
  // through readNameText. If that yields no name, the node goes back unfinished and the token
  // stays where it is.
  if (type() == Tok::Name)
    node->name = tok().value;
  else if (!readNameText(node->name))
    return node;
  nextJsxTag();
  return finish(node);
}

[[gnu::always_inline]] inline Node* Parser::parseJsxAttributeName() {
  // Taken before the first identifier, so that for `a:b` the node built around both parts starts
  // at `a`. Element names begin with this same step.
  uint32_t startPos = start();
  Node* name = parseJsxIdentifier();
  if (type() != Tok::Colon) return name;
  nextJsxTag();
  auto* ns = startNode<NodeKind::JSXNamespacedName>(startPos);
  ns->ns = name;
  ns->name = parseJsxIdentifier();
  return finish(ns);
}

Node* Parser::parseJsxElementName() {
  // A null result stands for the empty name of a fragment, in the opening as well as the closing
  // tag. Both callers test for it.
  if (type() == Tok::Gt) return nullptr;
  uint32_t startPos = start();
  Node* node = parseJsxAttributeName();
  // A namespaced name takes no member access: in `a:b.c` the dot stays current and the attribute
  // loop rejects it.
  if (node->type == NodeKind::JSXNamespacedName) return node;
  // Builds the chain leftwards: `a.b.c` becomes the member `c` of the member `a.b`. Each level
  // reuses startPos, so all spans begin at `a`.
  while (type() == Tok::Dot && !failed()) {
    nextJsxTag();
    auto* member = startNode<NodeKind::JSXMemberExpression>(startPos);
    member->object = node;
    member->property = parseJsxIdentifier();
    node = finish(member);
  }
  return node;
}

Node* Parser::parseJsxAttributeValue() {
  switch (type()) {
    case Tok::LBrace: {
      auto* container = startNode<NodeKind::JSXExpressionContainer>(start());
      // What follows the brace is ordinary code, hence next and not nextJsxTag.
      next();
      if (type() == Tok::RBrace) {
        raise(container->span.start, "A JSX attribute value must not be an empty expression");
        return container;
      }
      container->expression = parseExpression();
      if (container->expression->type == NodeKind::SequenceExpression)
        raise(container->expression->span.start,
              "JSX expressions may not use the comma operator: wrap them in parentheses");
      // The brace is tested by hand and expect is called just on a mismatch. Letting expect
      // consume a correct `}` would read the next token as code, although the tag is still open.
      if (type() != Tok::RBrace) {
        expect(Tok::RBrace);
        return container;
      }
      nextJsxTag();
      return finish(container);
    }
    case Tok::String: {
      auto* lit = startNode<NodeKind::Literal>(start());
      lit->literalKind = LiteralKind::String;
      lit->raw = tok().raw;
      lit->value = tok().value;
      nextJsxTag();
      return finish(lit);
    }
    case Tok::Lt: {
      uint32_t startPos = start();
      // parseJsxElement wants the token after `<` as the current one. JsxAfter::Tag then resumes
      // the outer tag, as in `a=<b/> c="1"`, where `c` must be read as an attribute name.
      nextJsxTag();
      return parseJsxElement(startPos, JsxAfter::Tag);
    }
    default:
      if (!failed())
        raise(start(), tok().end,
              "A JSX attribute value must be a string, an expression container or an element");
      return dummy();
  }
}

// Expects the token after `<` to be current and startPos to be the offset of that `<`. It handles
// the opening tag, then loops over children until the matching closing tag, calling itself for
// nested elements. All failures return a dummy node.
Node* Parser::parseJsxElement(uint32_t startPos, JsxAfter after) {
  DepthScope depth(*this);
  if (!depth.ok) {
    lex_.stop();
    return dummy();
  }
  // Opening tag.
  Node* openingName = parseJsxElementName();
  Node* opening;
  bool selfClosing = false;
  if (!openingName) {
    auto* frag = startNode<NodeKind::JSXOpeningFragment>(startPos);
    if (type() != Tok::Gt) {
      expect(Tok::Gt);
      return dummy();
    }
    nextJsxChild();
    opening = finish(frag);
  } else {
    auto* el = startNode<NodeKind::JSXOpeningElement>(startPos);
    el->name = openingName;
    // Type arguments, as in `<Box<string> a="1">`, sit between name and attributes.
    // withTrailingNode hands back the node to go on with, so el is reassigned before the
    // attributes are stored in it.
    if (ts_ && type() == Tok::Lt) {
      if (Node* typeArguments = tryParseTypeArguments()) el = withTrailingNode(arena_, el, typeArguments);
    }
    ListBuilder attributes(*this);
    while (type() != Tok::Slash && type() != Tok::Gt && !failed()) {
      if (type() == Tok::LBrace) {
        auto* spread = startNode<NodeKind::JSXSpreadAttribute>(start());
        next();
        expect(Tok::Ellipsis);
        spread->argument = parseMaybeAssign();
        if (type() != Tok::RBrace) {
          expect(Tok::RBrace);
          break;
        }
        // As with attribute values, the `}` is passed in tag mode because more attributes may
        // follow.
        nextJsxTag();
        attributes.push(finish(spread));
        continue;
      }
      if (type() != Tok::Name && !isKeyword(type())) {
        if (type() == Tok::EndOfFile)
          raise(start(), "Unterminated JSX element");
        else
          unexpected();
        break;
      }
      auto* attr = startNode<NodeKind::JSXAttribute>(start());
      attr->name = parseJsxAttributeName();
      // Without `=` the value is left unset, which is how `<input disabled>` differs from an
      // attribute with an empty string.
      if (type() == Tok::Assign) {
        nextJsxTag();
        attr->value = parseJsxAttributeValue();
      }
      attributes.push(finish(attr));
    }
    if (failed()) return dummy();
    el->attributes = attributes.finish();
    if (type() == Tok::Slash) {
      selfClosing = true;
      nextJsxTag();
      if (type() != Tok::Gt) {
        expect(Tok::Gt);
        return dummy();
      }
      el->selfClosing = true;
      nextAfterJsx(after);
      // The lexer has already moved past `>`, so the end comes from lastTokEnd_. For `<a/>` at
      // offset 0 both the opening tag and the element span 0 to 4.
      finishAt(el, lastTokEnd_);
      auto* element = startNode<NodeKind::JSXElement>(startPos);
      // A start is marked once the element or fragment is known to be complete; the paths that
      // return a dummy node do not mark their own start.
      out_.jsx.mark(startPos);
      element->openingElement = el;
      return finishAt(element, el->span.end);
    }
    nextJsxChild();
    opening = finish(el);
  }
  (void)selfClosing;
  // Children, up to the closing tag.
  ListBuilder childList(*this);
  // Stays null until a matching closing tag has been read. The test after the loop relies on this
  // to tell a finished element from a loop left by an error.
  Node* closing = nullptr;
  while (!failed()) {
    if (type() == Tok::JsxText) {
      auto* text = startNode<NodeKind::JSXText>(start());
      // Both from the token: copying one packed field into the other reads it back while its
      // two stores are in flight.
      text->value = tok().value;
      text->raw = tok().value;
      nextJsxChild();
      childList.push(finish(text));
      continue;
    }
    if (type() == Tok::LBrace) {
      // Both offsets are saved before next replaces the token: the start for the container, the
      // end for a possible empty expression.
      uint32_t braceStart = start();
      uint32_t braceEnd = tok().end;
      next();
      if (type() == Tok::Ellipsis) {
        auto* spread = startNode<NodeKind::JSXSpreadChild>(braceStart);
        next();
        spread->expression = parseExpression();
        if (type() != Tok::RBrace) {
          expect(Tok::RBrace);
          break;
        }
        nextJsxChild();
        childList.push(finish(spread));
        continue;
      }
      auto* container = startNode<NodeKind::JSXExpressionContainer>(braceStart);
      if (type() == Tok::RBrace) {
        auto* empty = startNode<NodeKind::JSXEmptyExpression>(braceEnd);
        // The empty expression covers the gap between the braces. With `{` at 10, three spaces and
        // `}` at 14, it spans 11 to 14.
        empty->span.end = start();
        container->expression = empty;
      } else {
        container->expression = parseExpression();
        if (container->expression->type == NodeKind::SequenceExpression)
          raise(container->expression->span.start,
                "JSX expressions may not use the comma operator: wrap them in parentheses");
        if (type() != Tok::RBrace) {
          expect(Tok::RBrace);
          break;
        }
      }
      nextJsxChild();
      childList.push(finish(container));
      continue;
    }
    if (type() == Tok::Lt) {
      uint32_t ltStart = start();
      // Whether `<` opens a child or closes this element shows only in the token after it.
      nextJsxTag();
      if (type() == Tok::Slash) {
        nextJsxTag();
        Node* closingName = parseJsxElementName();
        if (type() != Tok::Gt) {
          expect(Tok::Gt);
          break;
        }
        if (opening->type == NodeKind::JSXOpeningFragment) {
          if (closingName) {
            raise(closingName->span.start, closingName->span.end,
                  "Expected corresponding closing tag for JSX fragment");
            break;
          }
          auto* cf = startNode<NodeKind::JSXClosingFragment>(ltStart);
          nextAfterJsx(after);
          closing = finishAt(cf, lastTokEnd_);
        } else {
          Node* name = as<NodeKind::JSXOpeningElement>(opening)->name;
          // A missing name here means a fragment close on a named element. There is then no name
          // to point at, so the error covers the current `>` instead.
          if (!closingName || !sameJsxName(closingName, name)) {
            Node* at = closingName ? closingName : static_cast<Node*>(nullptr);
            raise(at ? at->span.start : start(), at ? at->span.end : tok().end,
                  concat({"Expected corresponding JSX closing tag for `<", jsxNameText(src_, name), ">`"}));
            break;
          }
          auto* ce = startNode<NodeKind::JSXClosingElement>(ltStart);
          ce->name = closingName;
          nextAfterJsx(after);
          closing = finishAt(ce, lastTokEnd_);
        }
        break;
      }
      // JsxAfter::Children makes the child read what follows its `>` as text of this element. A
      // failed child is pushed as a dummy, but the loop condition then ends the loop.
      childList.push(parseJsxElement(ltStart, JsxAfter::Children));
      continue;
    }
    if (type() == Tok::EndOfFile) {
      raise(start(), "Unterminated JSX contents");
      break;
    }
    unexpected();
    break;
  }
  if (failed() || !closing) return dummy();
  NodeList children = childList.finish();
  if (opening->type == NodeKind::JSXOpeningFragment) {
    auto* frag = startNode<NodeKind::JSXFragment>(startPos);
    out_.jsx.mark(startPos);
    frag->openingFragment = opening;
    frag->children = children;
    frag->closingFragment = closing;
    // The current token already lies beyond the element, so the end is copied from the closing
    // tag.
    return finishAt(frag, closing->span.end);
  }
  auto* element = startNode<NodeKind::JSXElement>(startPos);
  out_.jsx.mark(startPos);
  element->openingElement = opening;
  element->children = children;
  element->closingElement = closing;
  return finishAt(element, closing->span.end);
}

}  // namespace jsx::syntax
