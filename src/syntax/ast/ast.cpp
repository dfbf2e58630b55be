/*
 * Answers table lookups for operators and node kinds, gives nodes room for rare trailing fields,
 * and classifies JSX element names. The tables expand from the same lists as their enums, so an
 * enumerator's value is its index. Growing a node takes memory from the caller's arena and may
 * move the node.
 */
#include "syntax/ast/ast.h"

#include <cstring>

namespace jsx::syntax {

std::string_view opText(Op op) {
  static constexpr std::string_view kText[] = {
#define X(Name, Text) Text,
      JSX_OPERATORS(X)
#undef X
  };
  return kText[static_cast<size_t>(op)];
}

std::string_view kindName(NodeKind kind) {
  static constexpr std::string_view kNames[] = {
#define KIND(Name, Layout, Cat) #Name,
#include "syntax/ast/nodes.def"
  };
  size_t i = static_cast<size_t>(kind);
  // Count_ and anything above it read as "?"; kindLayoutSize has no such check and needs a real
  // kind.
  return i < static_cast<size_t>(NodeKind::Count_) ? kNames[i] : std::string_view("?");
}

size_t kindLayoutSize(NodeKind kind) {
  static constexpr size_t kSizes[] = {
#define KIND(Name, Layout, Cat) sizeof(Layout),
#include "syntax/ast/nodes.def"
  };
  return kSizes[static_cast<size_t>(kind)];
}

Node* withTrailingRoom(Arena& arena, Node* node, size_t layoutBytes, size_t align, uint16_t want) {
  const uint16_t have = node->flags & (NodeFlags::TrailingList | NodeFlags::TrailingNode);
  if ((have & want) == want) return node;
  const uint16_t now = have | want;
  char* from = reinterpret_cast<char*>(node);
  // Both values are saved before anything is written: adding a list to a node that has only a
  // child moves the child from layoutBytes to layoutBytes + sizeof(NodeList), and the list lands
  // on its old place. A field newly added starts as an empty list or null.
  NodeList list;
  Node* child = nullptr;
  if (have & NodeFlags::TrailingList) std::memcpy(&list, from + layoutBytes, sizeof(NodeList));
  if (have & NodeFlags::TrailingNode)
    std::memcpy(&child, from + layoutBytes + trailingBytes(have & NodeFlags::TrailingList), sizeof(Node*));
  char* to = from;
  if (!arena.extendLast(from, layoutBytes + trailingBytes(have), layoutBytes + trailingBytes(now))) {
    to = static_cast<char*>(arena.allocate(layoutBytes + trailingBytes(now), align));
    std::memcpy(to, from, layoutBytes);
  }
  auto* out = reinterpret_cast<Node*>(to);
  out->flags |= want;
  if (now & NodeFlags::TrailingList) std::memcpy(to + layoutBytes, &list, sizeof(NodeList));
  if (now & NodeFlags::TrailingNode)
    std::memcpy(to + layoutBytes + trailingBytes(now & NodeFlags::TrailingList), &child, sizeof(Node*));
  return out;
}

JsxNameKind jsxElementNameKind(const Node* name) {
  if (name->type == NodeKind::JSXNamespacedName) return JsxNameKind::Namespaced;
  if (name->type == NodeKind::JSXMemberExpression) return JsxNameKind::Member;
  auto* id = as<NodeKind::JSXIdentifier>(name);
  if (!id) return JsxNameKind::Reference;
  std::string_view text = id->name;
  // Tested before the a..z rule, which would make it Plain.
  if (text == "this") return JsxNameKind::This;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') return JsxNameKind::Plain;
  if (text.find('-') != std::string_view::npos) return JsxNameKind::Plain;
  return JsxNameKind::Reference;
}

}  // namespace jsx::syntax
