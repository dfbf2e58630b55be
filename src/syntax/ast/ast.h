#pragma once
// The syntax tree: ESTree shape with the JSX and TypeScript (TS-ESTree) extensions. Every node
// kind is declared once in nodes.def; this header expands it into NodeKind, the node structs,
// kindName() and the category test. Nodes are plain structs in the per-call arena.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "syntax/base/arena.h"
#include "syntax/base/span.h"

namespace jsx::syntax {

enum class NodeKind : uint16_t {
#define KIND(Name, Layout, Cat) Name,
#include "syntax/ast/nodes.def"
  Count_
};

enum class NodeCategory : uint8_t { Expr, Stmt, Pat, Type, Other };

/// Operators of unary, update, binary, logical and assignment expressions.
// clang-format off
#define JSX_OPERATORS(X)                                                                           \
  X(None, "") X(Plus, "+") X(Minus, "-") X(Not, "!") X(BitNot, "~") X(Typeof, "typeof")               \
  X(Void, "void") X(Delete, "delete") X(Increment, "++") X(Decrement, "--") X(Mul, "*") X(Div, "/")   \
  X(Mod, "%") X(Exp, "**") X(Shl, "<<") X(Shr, ">>") X(UShr, ">>>") X(Lt, "<") X(Gt, ">")            \
  X(Le, "<=") X(Ge, ">=") X(Instanceof, "instanceof") X(In, "in") X(Eq, "==") X(Ne, "!=")          \
  X(StrictEq, "===") X(StrictNe, "!==") X(BitAnd, "&") X(BitXor, "^") X(BitOr, "|") X(And, "&&")     \
  X(Or, "||") X(Coalesce, "??") X(Assign, "=") X(AddAssign, "+=") X(SubAssign, "-=")                 \
  X(MulAssign, "*=") X(DivAssign, "/=") X(ModAssign, "%=") X(ExpAssign, "**=") X(ShlAssign, "<<=")   \
  X(ShrAssign, ">>=") X(UShrAssign, ">>>=") X(BitAndAssign, "&=") X(BitXorAssign, "^=")              \
  X(BitOrAssign, "|=") X(AndAssign, "&&=") X(OrAssign, "||=") X(CoalesceAssign, "?\?=")
// clang-format on

enum class Op : uint8_t {
#define X(Name, Text) Name,
  JSX_OPERATORS(X)
#undef X
};

/// Source text of an operator.
std::string_view opText(Op op);

enum class LiteralKind : uint8_t { String, Number, Boolean, Null, RegExp, BigInt };

/// A TypeScript modifier that may be absent, present, or explicitly added/removed (`+`/`-`).
enum class Modifier : uint8_t { None, True, Plus, Minus };

/// The words that fields such as VariableDeclaration.kind or Property.kind hold.
// clang-format off
#define JSX_FIELD_WORDS(X)                                                                             \
  X("") X("var") X("let") X("const") X("using") X("await using") X("init") X("get") X("set")        \
  X("constructor") X("method") X("value") X("type") X("namespace") X("module") X("global")         \
  X("script") X("public") X("private") X("protected") X("source") X("defer") X("keyof")            \
  X("unique") X("readonly")
// clang-format on

inline constexpr std::string_view kKeywordTexts[] = {
#define X(Text) Text,
    JSX_FIELD_WORDS(X)
#undef X
};

// Words by length and first letter: the first word of each shape, which nearly always is the
// one asked for (the parser resolves a declaration or method kind per node).
constexpr size_t keywordShape(std::string_view text) {
  return ((text.size() & 15) << 5) | (text[0] & 31);
}
struct KeywordShapes {
  uint8_t first[512] = {};
  constexpr KeywordShapes() {
    for (size_t i = std::size(kKeywordTexts) - 1; i > 0; --i)
      first[keywordShape(kKeywordTexts[i])] = static_cast<uint8_t>(i);
  }
};
inline constexpr KeywordShapes kKeywordShapes{};

/// One of a few fixed words in one byte, read and compared as its text. A word outside the
/// table reads as empty (the parser and the builders store only words of the table).
class Keyword {
 public:
  constexpr Keyword() = default;
  /// A word written in the program: resolved at compile time.
  template <size_t N>
  consteval Keyword(const char (&text)[N]) : index_(indexOf(std::string_view(text, N - 1))) {}
  constexpr Keyword(std::string_view text) : index_(indexOf(text)) {}

  constexpr std::string_view text() const { return kKeywordTexts[index_]; }
  constexpr operator std::string_view() const { return text(); }
  constexpr bool empty() const { return index_ == 0; }
  constexpr size_t size() const { return text().size(); }
  friend constexpr bool operator==(Keyword a, Keyword b) { return a.index_ == b.index_; }
  friend constexpr bool operator==(Keyword a, std::string_view b) { return a.text() == b; }
  template <size_t N>
  friend constexpr bool operator==(Keyword a, const char (&b)[N]) {
    return a.text() == std::string_view(b, N - 1);
  }

 private:
  static constexpr bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t j = 0; j < a.size(); ++j) {
      if (a[j] != b[j]) return false;
    }
    return true;
  }
  static constexpr uint8_t indexOf(std::string_view text) {
    if (text.empty() || text.size() > 15) return 0;
    uint8_t guess = kKeywordShapes.first[keywordShape(text)];
    if (guess == 0) return 0;
    if (same(kKeywordTexts[guess], text)) return guess;
    for (size_t i = guess + 1u; i < std::size(kKeywordTexts); ++i) {
      if (same(kKeywordTexts[i], text)) return static_cast<uint8_t>(i);
    }
    return 0;
  }
  uint8_t index_ = 0;
};

// Packed so that it fills the four bytes after a node's 12-byte header and the pointer after
// them: a node whose first field it is takes 24 bytes (nodes sit at eight-byte boundaries).
#pragma pack(push, 4)
/// A view into the source or the arena, split so that it packs: the length first, then the
/// characters. Reads as a std::string_view.
class Text {
 public:
  constexpr Text() = default;
  constexpr Text(std::string_view s) : size_(static_cast<uint32_t>(s.size())), data_(s.data()) {}
  constexpr Text(const char* s) : Text(std::string_view(s)) {}

  constexpr std::string_view view() const { return {data_, size_}; }
  constexpr operator std::string_view() const { return view(); }
  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size_ - 1]; }
  constexpr std::string_view substr(size_t at, size_t n = std::string_view::npos) const {
    return view().substr(at, n);
  }
  constexpr size_t find(char c, size_t from = 0) const { return view().find(c, from); }
  constexpr size_t find(std::string_view s, size_t from = 0) const { return view().find(s, from); }
  constexpr size_t rfind(char c, size_t from = std::string_view::npos) const { return view().rfind(c, from); }
  friend constexpr bool operator==(Text a, Text b) { return a.view() == b.view(); }
  friend constexpr bool operator==(Text a, std::string_view b) { return a.view() == b; }
  template <size_t N>
  friend constexpr bool operator==(Text a, const char (&b)[N]) {
    return a.view() == std::string_view(b, N - 1);
  }

 private:
  uint32_t size_ = 0;
  const char* data_ = nullptr;
};
#pragma pack(pop)
// 12 bytes with 64-bit pointers, 8 with 32-bit ones (WebAssembly).
static_assert(sizeof(Text) == sizeof(uint32_t) + sizeof(const char*) && alignof(Text) == 4);

/// Per-node flags.
namespace NodeFlags {
/// Built by a transformer; its span only says which input construct it came from (source map),
/// it is not a position in the input for comment placement.
inline constexpr uint16_t Generated = 1u << 0;
/// Printed with a `/* @__PURE__ */` annotation (calls and `new`).
inline constexpr uint16_t Pure = 1u << 1;
/// The node's XL list is stored right after its struct (see withTrailingList).
inline constexpr uint16_t TrailingList = 1u << 2;
/// The node's XN child is stored after its struct and its trailing list (see withTrailingNode).
inline constexpr uint16_t TrailingNode = 1u << 3;
/// The value of the layout's FLAG field.
inline constexpr uint16_t LayoutFlag = 1u << 4;
}  // namespace NodeFlags

/// Common header of every node: its kind, flags and byte span in the UTF-8 source.
struct Node {
  NodeKind type;
  uint16_t flags = 0;
  Span span;
};

using NodeList = ArenaVector<Node*>;
/// What an absent XL list reads as.
inline constexpr NodeList kNoNodes{};

// Each layout is built in two parts so that its one-byte fields (flags, operators, kinds) fill
// the four bytes after the 12-byte header instead of padding between the pointer-sized fields:
// the most frequent node, Identifier, takes 24 bytes (its name packed, see Text).
#define JSX_HEAD_N(name)
#define JSX_HEAD_L(name)
#define JSX_HEAD_XL(name)
#define JSX_HEAD_XN(name)
#define JSX_HEAD_S(name)
#define JSX_HEAD_M(name)
#define JSX_HEAD_STR(name)
#define JSX_HEAD_BOOL(name) bool name = false;
#define JSX_HEAD_NUM(name)
#define JSX_HEAD_STRU(name)
#define JSX_HEAD_NUMU(name)
#define JSX_HEAD_OP(name) Op name = Op::None;
#define JSX_HEAD_MOD(name) Modifier name = Modifier::None;
#define JSX_HEAD_LIT(name) LiteralKind name = LiteralKind::Null;
#define JSX_HEAD_KW(name) Keyword name;
#define JSX_HEAD_NAME(name) Text name;
#define JSX_HEAD_FLAG(name)

#define F(kind, name) JSX_HEAD_##kind(name)
#define LAYOUT(Layout, FIELDS)  \
  struct Layout##Head_ : Node { \
    FIELDS                      \
  };
#include "syntax/ast/nodes.def"
#undef F

#define JSX_FIELD_N(name) Node* name = nullptr;
#define JSX_FIELD_L(name) NodeList name;
// A rare list costs nothing in the struct: it follows the node when present. Member function
// bodies see the complete struct, so the offset is the struct's size.
#define JSX_FIELD_XL(name)                                                                               \
  const NodeList& name() const {                                                                         \
    return (flags & NodeFlags::TrailingList)                                                             \
               ? *reinterpret_cast<const NodeList*>(reinterpret_cast<const char*>(this) + sizeof(*this)) \
               : kNoNodes;                                                                               \
  }                                                                                                      \
  NodeList* name##Slot() {                                                                               \
    return (flags & NodeFlags::TrailingList)                                                             \
               ? reinterpret_cast<NodeList*>(reinterpret_cast<char*>(this) + sizeof(*this))              \
               : nullptr;                                                                                \
  }
// A rare child likewise: it follows the node (and its trailing list) when present.
#define JSX_FIELD_XN(name)                                                                                   \
  Node* name() const {                                                                                       \
    return (flags & NodeFlags::TrailingNode)                                                                 \
               ? *reinterpret_cast<Node* const*>(reinterpret_cast<const char*>(this) + sizeof(*this) +       \
                                                 ((flags & NodeFlags::TrailingList) ? sizeof(NodeList) : 0)) \
               : nullptr;                                                                                    \
  }                                                                                                          \
  Node** name##Slot() {                                                                                      \
    return (flags & NodeFlags::TrailingNode)                                                                 \
               ? reinterpret_cast<Node**>(reinterpret_cast<char*>(this) + sizeof(*this) +                    \
                                          ((flags & NodeFlags::TrailingList) ? sizeof(NodeList) : 0))        \
               : nullptr;                                                                                    \
  }
#define JSX_FIELD_S(name) NodeList name;
#define JSX_FIELD_M(name) NodeList name;
#define JSX_FIELD_STR(name) std::string_view name;
#define JSX_FIELD_BOOL(name)
#define JSX_FIELD_NUM(name) double name = 0;
// The union opens at the text and closes at the number that follows it.
#define JSX_FIELD_STRU(name) JSX_PACKED_UNION_BEGIN Text name{};
// The number may sit at a four-byte boundary: read and write it by value, never bind a
// reference or pointer to it.
#define JSX_FIELD_NUMU(name) \
  double name;               \
  }                          \
  ;                          \
  JSX_PACKED_UNION_END
#define JSX_FIELD_OP(name)
#define JSX_FIELD_MOD(name)
#define JSX_FIELD_LIT(name)
#define JSX_FIELD_KW(name)
#define JSX_FIELD_NAME(name)
#define JSX_FIELD_FLAG(name)                                                         \
  bool name() const {                                                                \
    return flags & NodeFlags::LayoutFlag;                                            \
  }                                                                                  \
  void name(bool on) {                                                               \
    flags = on ? (flags | NodeFlags::LayoutFlag) : (flags & ~NodeFlags::LayoutFlag); \
  }

// Four-byte packing lets the shared slot follow a packed Text without padding.
#define JSX_PACKED_UNION_BEGIN _Pragma("pack(push, 4)") union {
#define JSX_PACKED_UNION_END _Pragma("pack(pop)")
#define F(kind, name) JSX_FIELD_##kind(name)
#define LAYOUT(Layout, FIELDS)    \
  struct Layout : Layout##Head_ { \
    FIELDS                        \
  };
#include "syntax/ast/nodes.def"
#undef F

// Each kind knows its layout, so make<Layout>(kind) can be checked.
template <NodeKind K>
struct LayoutOf;
#define KIND(Name, Layout, Cat)     \
  template <>                       \
  struct LayoutOf<NodeKind::Name> { \
    using type = Layout;            \
  };
#include "syntax/ast/nodes.def"

#define LAYOUT(Layout, FIELDS) \
  static_assert(std::is_trivially_destructible_v<Layout> && std::is_trivially_copyable_v<Layout>);
#include "syntax/ast/nodes.def"

/// ESTree type name of a node kind ("Identifier", "JSXElement", ...).
std::string_view kindName(NodeKind kind);
/// Category of every kind, indexed by NodeKind (the walker asks on every visit).
inline constexpr NodeCategory kKindCategories[] = {
#define KIND(Name, Layout, Cat) NodeCategory::Cat,
#include "syntax/ast/nodes.def"
};
inline NodeCategory kindCategory(NodeKind kind) {
  return kKindCategories[static_cast<size_t>(kind)];
}
/// Size in bytes of the node struct used for a kind.
size_t kindLayoutSize(NodeKind kind);
/// Bytes after a node's struct: its trailing list and trailing child, when it has them.
inline size_t trailingBytes(uint16_t flags) {
  return ((flags & NodeFlags::TrailingList) ? sizeof(NodeList) : 0) +
         ((flags & NodeFlags::TrailingNode) ? sizeof(Node*) : 0);
}
/// Size in bytes of one node as allocated: its struct and its trailing fields.
inline size_t nodeAllocationSize(const Node* n) {
  return kindLayoutSize(n->type) + trailingBytes(n->flags);
}

inline bool isExpression(const Node* n) {
  return n && kindCategory(n->type) == NodeCategory::Expr;
}
inline bool isType(const Node* n) {
  return n && kindCategory(n->type) == NodeCategory::Type;
}

/// Allocates a node of kind K with its layout struct, zero-initialised but for kind and span.
template <NodeKind K>
typename LayoutOf<K>::type* make(Arena& arena, Span span, uint16_t flags = 0) {
  using T = typename LayoutOf<K>::type;
  // Every node starts at an eight-byte boundary, the packed Text fields included.
  T* n = new (arena.allocate(sizeof(T), alignof(T) > 8 ? alignof(T) : 8)) T();
  n->type = K;
  n->flags = flags;
  n->span = span;
  return n;
}

/// Checked downcast: `as<NodeKind::Identifier>(node)` is null when the kind differs.
template <NodeKind K>
typename LayoutOf<K>::type* as(Node* n) {
  return n && n->type == K ? static_cast<typename LayoutOf<K>::type*>(n) : nullptr;
}
template <NodeKind K>
const typename LayoutOf<K>::type* as(const Node* n) {
  return n && n->type == K ? static_cast<const typename LayoutOf<K>::type*>(n) : nullptr;
}
/// Unchecked cast to a layout shared by several kinds (Function, Class, Binary, Method, ...).
template <typename Layout>
Layout* cast(Node* n) {
  return static_cast<Layout*>(n);
}
template <typename Layout>
const Layout* cast(const Node* n) {
  return static_cast<const Layout*>(n);
}

/// A binary or logical expression: the operators whose chains (`a + b + c`) nest to the left as
/// deep as the source is long, so every pass walks their left spine in a loop.
inline bool isLeftChained(const Node* n) {
  return n && (n->type == NodeKind::BinaryExpression || n->type == NodeKind::LogicalExpression);
}

inline bool isFunction(const Node* n) {
  return n && (n->type == NodeKind::FunctionDeclaration || n->type == NodeKind::FunctionExpression ||
               n->type == NodeKind::TSDeclareFunction || n->type == NodeKind::TSEmptyBodyFunctionExpression);
}
inline bool isClass(const Node* n) {
  return n && (n->type == NodeKind::ClassDeclaration || n->type == NodeKind::ClassExpression);
}

/// Whether an expression statement is a directive (`"use strict";`), the empty `"";` included.
inline bool isDirective(const ExpressionStatement* s) {
  return s->directive;
}
/// The raw text of a directive between its quotes (empty for `"";`), or empty for a statement
/// that is none.
inline std::string_view directiveText(const ExpressionStatement* s) {
  if (!s->directive) return {};
  auto* lit = static_cast<const Literal*>(s->expression);
  if (lit->raw.size() >= 2) return lit->raw.substr(1, lit->raw.size() - 2);
  return lit->value;  // a string built without source text
}
/// The flags of a regular expression literal: what follows the closing `/` of its source text
/// (a generated one sets `raw` too).
inline std::string_view regexFlags(const Literal* lit) {
  size_t slash = lit->raw.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : lit->raw.substr(slash + 1);
}

/// The local name an import specifier binds, whichever of its three kinds it is (null for any
/// other node).
inline const Node* importLocal(const Node* specifier) {
  if (auto* s = as<NodeKind::ImportSpecifier>(specifier)) return s->local;
  if (auto* s = as<NodeKind::ImportDefaultSpecifier>(specifier)) return s->local;
  if (auto* s = as<NodeKind::ImportNamespaceSpecifier>(specifier)) return s->local;
  return nullptr;
}

/// How a JSX element name is classified (the component test depends on it).
enum class JsxNameKind : uint8_t {
  Plain,       // `div`, `my-widget`, `Foo-bar`: starts with a..z, or contains `-`
  Reference,   // `Foo`, `_foo`, `$x`, `Ärger`: any other simple name
  Namespaced,  // `svg:rect`
  Member,      // `ui.Button`
  This,        // `this`
};
JsxNameKind jsxElementNameKind(const Node* name);

/// Comments are kept in a side table in source order.
enum class CommentKind : uint8_t { Line, Block, HtmlOpen, HtmlClose, Hashbang };
struct Comment {
  CommentKind kind;
  /// A line break stands between this comment and the previous token.
  bool newlineBefore = false;
  Span span;
  /// The comment's text without its delimiters (`// x` gives " x").
  std::string_view text;
};

/// A parser diagnostic: a short message and the span of the offending construct.
struct Diagnostic {
  Span span;
  std::string_view message;
};

/// Deep copy of a subtree into the arena (spans and flags kept). Null stays null.
Node* cloneNode(Arena& arena, const Node* node);

/// `node` (whose struct takes `layoutBytes`) with room for the trailing fields in `want`
/// (NodeFlags::TrailingList, TrailingNode), those it had keeping their values: the node itself
/// when it has the room already or is the arena's last allocation (it grows in place), else a
/// copy. Use withTrailingList / withTrailingNode.
Node* withTrailingRoom(Arena& arena, Node* node, size_t layoutBytes, size_t align, uint16_t want);

/// `node` with its XL list set to `list`: the node itself when it already has room for one (or
/// the list is empty and it has none), otherwise a node with room after it (see
/// withTrailingRoom). Call it before anything else refers to the node, and use the node it
/// returns.
template <typename L>
L* withTrailingList(Arena& arena, L* node, NodeList list) {
  static_assert(sizeof(L) % alignof(NodeList) == 0, "a trailing list must sit at a pointer boundary");
  if (!(node->flags & NodeFlags::TrailingList) && list.empty()) return node;
  node = static_cast<L*>(
      withTrailingRoom(arena, node, sizeof(L), alignof(L) > 8 ? alignof(L) : 8, NodeFlags::TrailingList));
  std::memcpy(reinterpret_cast<char*>(node) + sizeof(L), &list, sizeof(NodeList));
  return node;
}

/// `node` with room for its XN child, set to `child` (null keeps the room empty). The same rules
/// as withTrailingList: use the node it returns. Reserving the room while the node is still the
/// arena's last allocation (before parsing the child) grows it in place instead of copying it.
template <typename L>
L* withTrailingNode(Arena& arena, L* node, Node* child) {
  static_assert(sizeof(L) % alignof(Node*) == 0);
  if (!(node->flags & NodeFlags::TrailingNode)) {
    // The usual case, a node just made: it grows in place.
    if (!(node->flags & NodeFlags::TrailingList) &&
        arena.extendLast(node, sizeof(L), sizeof(L) + sizeof(Node*)))
      node->flags |= NodeFlags::TrailingNode;
    else
      node = static_cast<L*>(
          withTrailingRoom(arena, node, sizeof(L), alignof(L) > 8 ? alignof(L) : 8, NodeFlags::TrailingNode));
  }
  size_t at = sizeof(L) + ((node->flags & NodeFlags::TrailingList) ? sizeof(NodeList) : 0);
  std::memcpy(reinterpret_cast<char*>(node) + at, &child, sizeof(Node*));
  return node;
}

}  // namespace jsx::syntax
