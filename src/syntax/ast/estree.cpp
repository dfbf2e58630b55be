// ESTree dump and structural comparison, both generated from the node table.

#include "syntax/ast/estree.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "syntax/base/stack_guard.h"

namespace jsx::syntax {
namespace {

// C++ keywords forced a few field renames in the node table; the dump uses ESTree's names.
std::string_view estreeFieldName(std::string_view name) {
  // The match is on the field name alone, so a rename applies to that name on whichever layout
  // carries it.
  if (name == "isStatic") return "static";
  if (name == "isAwait") return "await";
  if (name == "isConst") return "const";
  if (name == "defaultType") return "default";
  if (name == "ns") return "namespace";
  if (name == "op") return "operator";
  return name;
}

void writeNumber(std::string& out, double v) {
  // JSON has no spelling for infinities or NaN, so a literal that overflows, such as `1e999`,
  // prints null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Whole numbers below 2^53 print as plain digits: 100000 stays `100000`, where the shortest form
  // from to_chars would be `1e+05`. At most 16 digits and a sign fit the buffer.
  if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.0f", v);
    out.append(buf, n);
    return;
  }
  char buf[64];
  // to_chars gives the shortest text that reads back as the same double, and it ignores the
  // locale, so the decimal point is the `.` JSON needs.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr - buf);
}

// Writes one tree into `out` by recursion: node() opens the object, fields() picks a hand-written
// or generated field writer, and that writer comes back to node() and list() for the children.
struct Dumper {
  std::string& out;
  const EstreeOptions& options;
  StackGuard guard;

  // The comma comes first, so a key may only follow a member already written; node() ensures this
  // by opening the object with `type`.
  void key(std::string_view name) {
    out += ',';
    out += '"';
    out += estreeFieldName(name);
    out += "\":";
  }

  void node(const Node* n) {
    if (!n) {
      out += "null";
      return;
    }
    // A level the guard refuses prints as null, so very deep input loses detail but the brackets
    // still balance.
    if (!guard.enter()) {
      out += "null";
      return;
    }
    out += "{\"type\":";
    writeJsonString(out, kindName(n->type));
    if (options.spans) {
      out += ",\"start\":";
      writeNumber(out, n->span.start);
      out += ",\"end\":";
      writeNumber(out, n->span.end);
    }
    fields(n);
    out += '}';
    guard.leave();
  }

  void list(const NodeList& l) {
    out += '[';
    for (uint32_t i = 0; i < l.size(); ++i) {
      if (i) out += ',';
      node(l[i]);
    }
    out += ']';
  }

  void literal(const Literal* lit) {
    key("value");
    switch (lit->literalKind) {
      case LiteralKind::String:
        writeJsonString(out, lit->value);
        break;
      case LiteralKind::Number:
        writeNumber(out, lit->number);
        break;
      case LiteralKind::Boolean:
        out += lit->boolean ? "true" : "false";
        break;
      case LiteralKind::Null:
        out += "null";
        break;
      case LiteralKind::RegExp:
        // JSON can hold neither a RegExp object nor a BigInt, so `value` is a placeholder for
        // both, and their content follows under `regex` or `bigint`.
        out += "{}";
        break;
      case LiteralKind::BigInt:
        out += "null";
        break;
    }
    key("raw");
    writeJsonString(out, lit->raw);
    if (lit->literalKind == LiteralKind::RegExp) {
      key("regex");
      // `pattern` is the first member of its object, so it is written by hand: key() would put a
      // comma before it.
      out += "{\"pattern\":";
      writeJsonString(out, lit->value);
      out += ",\"flags\":";
      writeJsonString(out, regexFlags(lit));
      out += '}';
    } else if (lit->literalKind == LiteralKind::BigInt) {
      key("bigint");
      writeJsonString(out, lit->value);
    }
  }

  void templateElement(const TemplateElement* t) {
    key("value");
    out += "{\"raw\":";
    writeJsonString(out, t->raw);
    out += ",\"cooked\":";
    // A tagged template may contain an invalid escape, which has no cooked text; null keeps that
    // apart from an empty string.
    if (t->cookedValid) {
      writeJsonString(out, t->cooked);
    } else {
      out += "null";
    }
    out += '}';
    key("tail");
    out += t->tail ? "true" : "false";
  }

#define JSX_DUMP_N(name) \
  {                      \
    key(#name);          \
    node(n->name);       \
  }
#define JSX_DUMP_L(name) \
  {                      \
    key(#name);          \
    list(n->name);       \
  }
// The two X kinds read their child through an accessor call rather than a plain field.
#define JSX_DUMP_XL(name) \
  {                       \
    key(#name);           \
    list(n->name());      \
  }
#define JSX_DUMP_XN(name) \
  {                       \
    key(#name);           \
    node(n->name());      \
  }
#define JSX_DUMP_S(name) \
  {                      \
    key(#name);          \
    list(n->name);       \
  }
#define JSX_DUMP_M(name) \
  {                      \
    key(#name);          \
    list(n->name);       \
  }
// An empty string drops the key altogether, unlike a null child, which still prints. KW and NAME
// fields follow the same rule.
#define JSX_DUMP_STR(name)         \
  if (!n->name.empty()) {          \
    key(#name);                    \
    writeJsonString(out, n->name); \
  }
#define JSX_DUMP_BOOL(name)            \
  {                                    \
    key(#name);                        \
    out += n->name ? "true" : "false"; \
  }
#define JSX_DUMP_NUM(name)     \
  {                            \
    key(#name);                \
    writeNumber(out, n->name); \
  }
// Literal, the one layout with shared storage, is dumped by literal().
#define JSX_DUMP_STRU(name)
#define JSX_DUMP_NUMU(name)
#define JSX_DUMP_OP(name)                  \
  {                                        \
    key(#name);                            \
    writeJsonString(out, opText(n->name)); \
  }
#define JSX_DUMP_MOD(name) \
  {                        \
    key(#name);            \
    modifier(n->name);     \
  }
#define JSX_DUMP_LIT(name)
#define JSX_DUMP_KW(name) JSX_DUMP_STR(name)
#define JSX_DUMP_NAME(name) JSX_DUMP_STR(name)
#define JSX_DUMP_FLAG(name)              \
  {                                      \
    key(#name);                          \
    out += n->name() ? "true" : "false"; \
  }

  // The value mixes JSON types: absent and plain modifiers are booleans, while the signed forms
  // are the strings `+` and `-`.
  void modifier(Modifier m) {
    switch (m) {
      case Modifier::None:
        out += "false";
        break;
      case Modifier::True:
        out += "true";
        break;
      case Modifier::Plus:
        out += "\"+\"";
        break;
      case Modifier::Minus:
        out += "\"-\"";
        break;
    }
  }

// F turns each field entry of the node table into one dump step, so a layout gets a `fields_`
// method whose keys follow table order. A new field kind needs a JSX_DUMP_ macro above and a
// JSX_CMP_ one below.
#define F(kind, name) JSX_DUMP_##kind(name)
#define LAYOUT(Layout, FIELDS)                             \
  [[maybe_unused]] void fields_##Layout(const Layout* n) { \
    FIELDS                                                 \
  }
#include "syntax/ast/nodes.def"
#undef F

  // The three kinds tested first have JSON that does not match their stored fields one for one, so
  // they must return before the generated switch.
  void fields(const Node* n) {
    if (auto* lit = as<NodeKind::Literal>(n)) return literal(lit);
    if (auto* s = as<NodeKind::ExpressionStatement>(n)) {
      key("expression");
      node(s->expression);
      if (std::string_view text = directiveText(s); !text.empty()) {
        key("directive");
        writeJsonString(out, text);
      }
      return;
    }
    if (auto* t = as<NodeKind::TemplateElement>(n)) return templateElement(t);
    switch (n->type) {
#define KIND(Name, Layout, Cat)                     \
  case NodeKind::Name:                              \
    fields_##Layout(static_cast<const Layout*>(n)); \
    break;
#include "syntax/ast/nodes.def"
      default:
        break;
    }
  }
};

// Loops because wrappers nest: `((a))` yields the node for `a`. Null comes back as null.
const Node* skipParens(const Node* n) {
  while (n && n->type == NodeKind::ParenthesizedExpression)
    n = static_cast<const ParenthesizedExpression*>(n)->expression;
  return n;
}

// Walks two trees in step and stops at the first difference. Every failing path returns false up
// the recursion, and `where`, which may be null, keeps one reason.
struct Comparer {
  std::string* where;
  StackGuard guard;

  // The first reason wins. Failures unwind from the inside out, so the innermost one is kept and
  // the callers' broader names are dropped.
  bool fail(std::string_view what) {
    if (where && where->empty()) *where = std::string(what);
    return false;
  }

  bool literal(const Literal* a, const Literal* b) {
    if (a->literalKind != b->literalKind) return fail("Literal kind");
    switch (a->literalKind) {
      case LiteralKind::String:
        return a->value == b->value || fail("Literal string value");
      case LiteralKind::Number:
        // NaN is unequal to itself, so two NaN values need their own test to count as the same.
        return a->number == b->number || (std::isnan(a->number) && std::isnan(b->number)) ||
               fail("Literal number value");
      case LiteralKind::Boolean:
        return a->boolean == b->boolean || fail("Literal boolean");
      case LiteralKind::Null:
        return true;
      case LiteralKind::RegExp:
        return (a->value == b->value && regexFlags(a) == regexFlags(b)) || fail("RegExp literal");
      case LiteralKind::BigInt:
        return a->value == b->value || fail("BigInt literal");
    }
    return true;
  }

  bool list(const NodeList& a, const NodeList& b, const char* name) {
    // Equal sizes are settled first, since the loop indexes `b` by the length of `a`.
    if (a.size() != b.size()) return fail(std::string(name) + " length");
    for (uint32_t i = 0; i < a.size(); ++i) {
      if (!node(a[i], b[i])) return fail(name);
    }
    return true;
  }

#define JSX_CMP_N(name) \
  if (!node(a->name, b->name)) return fail(#name);
// Returns a bare false because list() has already recorded the reason.
#define JSX_CMP_L(name) \
  if (!list(a->name, b->name, #name)) return false;
#define JSX_CMP_XL(name) \
  if (!list(a->name(), b->name(), #name)) return false;
#define JSX_CMP_XN(name) \
  if (!node(a->name(), b->name())) return fail(#name);
#define JSX_CMP_S(name) JSX_CMP_L(name)
#define JSX_CMP_M(name) JSX_CMP_L(name)
#define JSX_CMP_STR(name) \
  if (a->name != b->name) return fail(#name);
#define JSX_CMP_BOOL(name) \
  if (a->name != b->name) return fail(#name);
#define JSX_CMP_NUM(name) \
  if (a->name != b->name) return fail(#name);
#define JSX_CMP_OP(name) \
  if (a->name != b->name) return fail(#name);
#define JSX_CMP_MOD(name) \
  if (a->name != b->name) return fail(#name);
// LIT, STRU and NUMU compare nothing: node() sends a Literal to literal(), which first checks
// which kind of value it holds.
#define JSX_CMP_LIT(name)
#define JSX_CMP_KW(name) JSX_CMP_STR(name)
#define JSX_CMP_NAME(name) JSX_CMP_STR(name)
#define JSX_CMP_FLAG(name) \
  if (a->name() != b->name()) return fail(#name);
#define JSX_CMP_STRU(name)
#define JSX_CMP_NUMU(name)

#define F(kind, name) JSX_CMP_##kind(name)
#define LAYOUT(Layout, FIELDS)                                              \
  [[maybe_unused]] bool fields_##Layout(const Layout* a, const Layout* b) { \
    FIELDS return true;                                                     \
  }
#include "syntax/ast/nodes.def"
#undef F

  bool node(const Node* a, const Node* b) {
    a = skipParens(a);
    b = skipParens(b);
    // With at least one side null, the pointers are equal only when both are.
    if (!a || !b) return (a == b) || fail("null");
    if (a->type != b->type)
      return fail(std::string(kindName(a->type)) + " vs " + std::string(kindName(b->type)));
    // Long `a + b + c ...` chains are compared along their left spine in a loop.
    while (isLeftChained(a) && isLeftChained(skipParens(cast<Binary>(a)->left))) {
      auto* ba = cast<Binary>(a);
      // This cast relies on both sides having the same type, checked before the loop and again at
      // the end of each pass.
      auto* bb = cast<Binary>(b);
      if (ba->op != bb->op) return fail("op");
      if (!node(ba->right, bb->right)) return fail("right");
      // For `a + b + c + d` the passes compare `d`, then `c`, and leave `a + b` to the general
      // code below, so the length of a chain adds no recursion.
      a = skipParens(ba->left);
      b = skipParens(bb->left);
      if (!b || a->type != b->type) return fail("left");
    }
    // Too deep counts as a difference, so true is never returned for subtrees that were not
    // compared.
    if (!guard.enter()) return fail("nested too deeply");
    bool same = true;
    if (auto* la = as<NodeKind::Literal>(a)) {
      same = literal(la, static_cast<const Literal*>(b));
    } else if (auto* ta = as<NodeKind::TemplateElement>(a)) {
      auto* tb = static_cast<const TemplateElement*>(b);
      // `cooked` is left out of the comparison; `raw` and `tail` decide.
      same = (ta->raw == tb->raw && ta->tail == tb->tail) || fail("TemplateElement");
    } else if (a->type == NodeKind::ExpressionStatement) {
      // A directive's raw text may be re-quoted by the printer; the value is what matters.
      auto* ea = static_cast<const ExpressionStatement*>(a);
      auto* eb = static_cast<const ExpressionStatement*>(b);
      // The expressions can match while only one statement is a directive, so that status is
      // compared too.
      same = node(ea->expression, eb->expression) && (isDirective(ea) == isDirective(eb));
    } else {
      switch (a->type) {
#define KIND(Name, Layout, Cat)                                                           \
  case NodeKind::Name:                                                                    \
    same = fields_##Layout(static_cast<const Layout*>(a), static_cast<const Layout*>(b)); \
    break;
#include "syntax/ast/nodes.def"
        default:
          break;
      }
    }
    guard.leave();
    // This adds a reason only if none is recorded yet, as when two statements differ just in being
    // a directive.
    if (!same) return fail(kindName(a->type));
    return true;
  }
};

}  // namespace

void writeJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        default:
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // Validate one UTF-8 sequence; surrogates encoded in UTF-8 (WTF-8, from lone surrogate
      // escapes) are written as \u escapes so the JSON stays valid.
      int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      // A stray continuation byte has length 0, and a sequence cut off by the end of the text
      // fails the size test before any byte past it is read.
      bool valid = len > 0 && i + len <= text.size();
      uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
      for (int k = 1; valid && k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) valid = false;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
      }
      if (!valid) {
        out += "\\ufffd";
        // Only one byte is skipped, so the next is examined afresh: in C3 followed by a quote, the
        // quote still gets its backslash.
        ++i;
      } else if (cp >= 0xD800 && cp <= 0xDFFF) {
        out += "\\u";
        out += kHex[(cp >> 12) & 15];
        out += kHex[(cp >> 8) & 15];
        out += kHex[(cp >> 4) & 15];
        out += kHex[cp & 15];
        i += len;
      } else {
        out.append(text.data() + i, len);
        i += len;
      }
    }
  }
  out += '"';
}

void writeEstree(std::string& out, const Node* node, const EstreeOptions& options) {
  Dumper d{out, options, StackGuard()};
  d.node(node);
}

bool sameTree(const Node* a, const Node* b, std::string* where) {
  // `where` is not cleared here, so text already in it stays and hides the new reason; pass an
  // empty string.
  Comparer c{where, StackGuard()};
  return c.node(a, b);
}

}  // namespace jsx::syntax
