// JSX, printed back as written (untransformed modules and round trips). Inside element
// children any text is content, so comments are only placed inside `{...}` and tags.
#include "syntax/printer/printer_internal.h"

namespace jsx::syntax::detail {

namespace {

void closeContainerComments(Printer& p, const Node* node) {
  if (Printer::anchored(node) && node->span.end > 0 && p.hasCommentBefore(node->span.end - 1)) {
    p.flushInline(node->span.end - 1);
    // If the flush left a space at the end of the output, one is removed so that the brace follows
    // the comment directly.
    if (!p.out_.empty() && p.out_.back() == ' ') p.out_.pop_back();
  }
}

}  // namespace

// Fast path for text and plain names, which skips the depth guard and the big switch. It returns
// false with nothing written for other kinds, and callers then fall back to printJsx().
bool Printer::printJsxLeaf(const Node* node) {
  std::string_view text;
  if (auto* t = as<NodeKind::JSXText>(node)) {
    // raw wins, so an entity such as `&amp;` goes out in its source spelling; value is used when
    // raw is empty.
    text = t->raw.empty() ? t->value : t->raw;
  } else if (auto* id = as<NodeKind::JSXIdentifier>(node)) {
    text = id->name;
  } else {
    return false;
  }
  mark(node);
  writeInput(text);
  // Comments positioned inside a generated node are dropped once it is printed, so a later flush
  // does not place them after it.
  if (node->flags & NodeFlags::Generated) dropCommentsIn(node->span);
  return true;
}

// Writes the tag from `<` through `>` or ` />`. It neither marks the opening element nor drops its
// comments; both callers in printJsx() do that around the call.
void Printer::printJsxOpening(const JSXOpeningElement* o) {
  write('<');
  if (!printJsxLeaf(o->name)) printJsx(o->name);
  printTypeArguments(o->typeArguments());
  for (const Node* a : o->attributes) {
    space();
    flushInlineBefore(a);
    // A plain attribute is printed without going back through printJsx(), so the mark and the drop
    // of comments that printJsx() would do are repeated here. Spread attributes take the normal
    // dispatch.
    if (auto* attr = as<NodeKind::JSXAttribute>(a)) {
      mark(attr);
      printJsxAttribute(attr);
      if (attr->flags & NodeFlags::Generated) dropCommentsIn(attr->span);
    } else {
      printJsx(a);
    }
  }
  if (anchored(o) && o->span.end > 1 && hasCommentBefore(o->span.end - 1)) {
    space();
    flushInline(o->span.end - 1);
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }
  write(o->selfClosing ? " />" : ">");
}

void Printer::printJsxAttribute(const JSXAttribute* a) {
  if (!printJsxLeaf(a->name)) printJsx(a->name);
  if (!a->value) return;
  write('=');
  if (auto* lit = as<NodeKind::Literal>(a->value)) {
    mark(lit);
    if (!lit->raw.empty()) {
      // Attribute strings have no escapes: the characters as written.
      write(lit->raw);
    } else {
      // Double quotes are used unless the value contains one: `5"` is printed as `'5"'`.
      char quote = lit->value.find('"') == std::string_view::npos ? '"' : '\'';
      write(quote);
      write(lit->value);
      write(quote);
    }
  } else {
    printJsx(a->value);
  }
}

// Dispatch for a JSX node and for the script or type nodes found inside it. A null node, or
// nesting past what Depth accepts, prints nothing.
void Printer::printJsx(const Node* node) {
  if (!node) return;
  Depth depth(*this);
  if (!depth.ok()) return;
  const bool generated = node->flags & NodeFlags::Generated;
  mark(node);
  switch (node->type) {
    case NodeKind::JSXElement: {
      auto* e = as<NodeKind::JSXElement>(node);
      if (auto* open = as<NodeKind::JSXOpeningElement>(e->openingElement)) {
        // The tag and its attributes are printed here, not through the dispatch again.
        mark(open);
        printJsxOpening(open);
        if (open->flags & NodeFlags::Generated) dropCommentsIn(open->span);
      } else {
        printJsx(e->openingElement);
      }
      // `/>` has already ended the element, so there are no children or closing tag to write.
      if (auto* open = as<NodeKind::JSXOpeningElement>(e->openingElement); open && open->selfClosing) break;
      for (const Node* child : e->children) {
        if (!printJsxLeaf(child)) printJsx(child);
      }
      if (e->closingElement) {
        printJsx(e->closingElement);
      } else if (auto* open = as<NodeKind::JSXOpeningElement>(e->openingElement)) {
        // With no closing element in the tree, the closing tag is rebuilt from the opening name:
        // `<a.b>` gets `</a.b>`.
        write("</");
        printJsx(open->name);
        write('>');
      }
      break;
    }
    case NodeKind::JSXOpeningElement:
      printJsxOpening(as<NodeKind::JSXOpeningElement>(node));
      break;
    case NodeKind::JSXClosingElement:
      write("</");
      if (!printJsxLeaf(as<NodeKind::JSXClosingElement>(node)->name))
        printJsx(as<NodeKind::JSXClosingElement>(node)->name);
      write('>');
      break;
    case NodeKind::JSXFragment: {
      auto* f = as<NodeKind::JSXFragment>(node);
      write("<>");
      for (const Node* child : f->children) {
        if (!printJsxLeaf(child)) printJsx(child);
      }
      write("</>");
      break;
    }
    case NodeKind::JSXOpeningFragment:
      write("<>");
      break;
    case NodeKind::JSXClosingFragment:
      write("</>");
      break;
    case NodeKind::JSXAttribute:
      printJsxAttribute(as<NodeKind::JSXAttribute>(node));
      break;
    case NodeKind::JSXSpreadAttribute:
      write("{...");
      printExpr(as<NodeKind::JSXSpreadAttribute>(node)->argument, Prec::Assign);
      closeContainerComments(*this, node);
      write('}');
      break;
    case NodeKind::JSXIdentifier:
      write(as<NodeKind::JSXIdentifier>(node)->name);
      break;
    case NodeKind::JSXNamespacedName: {
      auto* n = as<NodeKind::JSXNamespacedName>(node);
      printJsx(n->ns);
      write(':');
      printJsx(n->name);
      break;
    }
    case NodeKind::JSXMemberExpression: {
      auto* m = as<NodeKind::JSXMemberExpression>(node);
      printJsx(m->object);
      write('.');
      printJsx(m->property);
      break;
    }
    case NodeKind::JSXExpressionContainer: {
      auto* c = as<NodeKind::JSXExpressionContainer>(node);
      write('{');
      // An empty expression is skipped, leaving `{}` or, with the flush below, just the comments
      // between the braces.
      if (c->expression && c->expression->type != NodeKind::JSXEmptyExpression) {
        printExpr(c->expression, Prec::Lowest);
      }
      closeContainerComments(*this, node);
      write('}');
      break;
    }
    case NodeKind::JSXEmptyExpression:
      break;
    case NodeKind::JSXText: {
      auto* t = as<NodeKind::JSXText>(node);
      write(t->raw.empty() ? t->value : t->raw);
      break;
    }
    case NodeKind::JSXSpreadChild:
      write("{...");
      printExpr(as<NodeKind::JSXSpreadChild>(node)->expression, Prec::Assign);
      closeContainerComments(*this, node);
      write('}');
      break;
    case NodeKind::Identifier:
    case NodeKind::ThisExpression:
    case NodeKind::MemberExpression:
      // Names built from script nodes.
      printExpr(node, Prec::Primary);
      break;
    default:
      if (isExpression(node)) {
        printExpr(node, Prec::Assign);
      } else if (isType(node)) {
        printType(node);
      }
      break;
  }
  // Every case above leaves the switch with break. One that returned instead would skip this and
  // leave a generated node's comments pending.
  if (generated) dropCommentsIn(node->span);
}

}  // namespace jsx::syntax::detail
