// Expressions, patterns and literals, with the parentheses their positions need.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>

#include "syntax/base/text_scan.h"
#include "syntax/printer/printer_internal.h"

namespace jsx::syntax::detail {

// Gives the level at which an operator binds, which exprPrec reports for binary nodes and
// leftLevelOf and rightLevelOf turn into the levels their operands must reach. An operator without
// a case here, such as an assignment operator, comes out as Assign, so a new binary operator needs
// its own case or its operands get the wrong parentheses.
Prec binaryPrec(Op op) {
  switch (op) {
    case Op::Coalesce:
      return Prec::Coalesce;
    case Op::Or:
      return Prec::Or;
    case Op::And:
      return Prec::And;
    case Op::BitOr:
      return Prec::BitOr;
    case Op::BitXor:
      return Prec::BitXor;
    case Op::BitAnd:
      return Prec::BitAnd;
    case Op::Eq:
    case Op::Ne:
    case Op::StrictEq:
    case Op::StrictNe:
      return Prec::Equals;
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
    case Op::Instanceof:
    case Op::In:
      return Prec::Compare;
    case Op::Shl:
    case Op::Shr:
    case Op::UShr:
      return Prec::Shift;
    case Op::Plus:
    case Op::Minus:
      return Prec::Add;
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
      return Prec::Mul;
    case Op::Exp:
      return Prec::Exp;
    default:
      return Prec::Assign;
  }
}

namespace {

// Kinds whose precedence depends on the node, not only on its kind.
constexpr Prec kByNode = static_cast<Prec>(0xFF);

// Kinds without a case count as Primary and so gain no parentheses from precedence. That suits
// self-delimiting forms such as arrays and templates, but a new kind with an open operand at
// either end has to be listed. Literal is decided by node because a negative number binds like a
// prefix operator.
constexpr Prec kindPrec(NodeKind kind) {
  switch (kind) {
    case NodeKind::SequenceExpression:
      return Prec::Comma;
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::AssignmentExpression:
    case NodeKind::YieldExpression:
      return Prec::Assign;
    case NodeKind::ConditionalExpression:
      return Prec::Conditional;
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression:
      return Prec::Compare;
    case NodeKind::UnaryExpression:
    case NodeKind::AwaitExpression:
    case NodeKind::TSTypeAssertion:
      return Prec::Prefix;
    case NodeKind::NewExpression:
      return Prec::New;
    case NodeKind::CallExpression:
    case NodeKind::ImportExpression:
    case NodeKind::TaggedTemplateExpression:
    case NodeKind::ChainExpression:
      return Prec::Call;
    case NodeKind::MemberExpression:
    case NodeKind::MetaProperty:
    case NodeKind::TSNonNullExpression:
    case NodeKind::TSInstantiationExpression:
      return Prec::Member;
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
    case NodeKind::UpdateExpression:
    case NodeKind::Literal:
      return kByNode;
    default:
      return Prec::Primary;
  }
}

// Where a kind is parenthesized beyond its precedence: the start of an expression statement,
// of an arrow body, of an `export default` expression (`{`, `function`, `class` would start
// something else there), and only for an assignment whose target is an object.
namespace place {
// These are bits, so that one rule can name several positions and printCompoundExpr can test them
// all with a single AND.
inline constexpr uint8_t kStmt = 1;
inline constexpr uint8_t kArrowBody = 2;
inline constexpr uint8_t kExportDefault = 4;
// Unlike the other three this is no position: printCompoundExpr does not set it among the
// positions it computes. It narrows a match on the others to assignments with an object on the
// left, so `({ a } = b)` is wrapped at the start of a statement and `a = b` is not.
inline constexpr uint8_t kObjectTarget = 8;
}  // namespace place

// Everything that decides whether a kind is parenthesized, short of the node itself: its
// precedence, the context flags that force parentheses (ctx::), the positions (place::).
struct WrapRule {
  // May hold kByNode, which has no place in the ordering and must be replaced through nodePrec
  // before it is compared with a level.
  Prec prec;
  uint8_t flags;
  uint8_t positions;
};

// Evaluated at compile time to fill kWrapRules. The flags and positions only add reasons for
// parentheses; the comparison of prec with the wanted level still applies to each kind.
constexpr WrapRule wrapRule(NodeKind kind) {
  WrapRule rule{kindPrec(kind), 0, 0};
  switch (kind) {
    case NodeKind::ObjectExpression:
      rule.positions = place::kStmt | place::kArrowBody;
      break;
    case NodeKind::FunctionExpression:
    case NodeKind::ClassExpression:
      rule.positions = place::kStmt | place::kExportDefault;
      break;
    case NodeKind::AssignmentExpression:
      rule.positions = place::kStmt | place::kArrowBody | place::kObjectTarget;
      break;
    case NodeKind::ChainExpression:
      // A finished optional chain needs its parentheses when something is attached to it:
      // `(a?.b).c` throws when `a` is null, while `a?.b.c` short-circuits to undefined. As the
      // callee of `new` an optional chain is a syntax error without them.
      rule.flags = ctx::kCalleeLike | ctx::kForbidCall;
      break;
    case NodeKind::JSXElement:
    case NodeKind::JSXFragment:
      // `<a />.props` does not parse everywhere.
      rule.flags = ctx::kCalleeLike;
      break;
    case NodeKind::CallExpression:
    case NodeKind::ImportExpression:
      // Inside the callee of `new`, the first argument list would be taken by `new` itself: `new
      // (f())()` without the inner parentheses means `(new f())()`. Member, tag and non-null
      // printing hand the flag on to their object, so `new (a().b)()` comes out as `new
      // (a()).b()`.
      rule.flags = ctx::kForbidCall;
      break;
    default:
      break;
  }
  return rule;
}

// Asked for nearly every child expression: one load for most kinds, no branch on the kind.
constexpr auto kWrapRules = [] {
  // Indexed by the numeric value of the kind and sized from kKindCategories, so that array must
  // have an entry for each kind or the lookups in exprPrec and printCompoundExpr run past the end.
  std::array<WrapRule, std::size(kKindCategories)> rules{};
  for (size_t i = 0; i < rules.size(); ++i) rules[i] = wrapRule(static_cast<NodeKind>(i));
  return rules;
}();

// Resolves the kinds marked kByNode. The default branch is meant for literals, and also accepts
// other kinds, for which the cast gives null and the answer is Primary.
Prec nodePrec(const Node* node) {
  switch (node->type) {
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      return binaryPrec(cast<Binary>(node)->op);
    case NodeKind::UpdateExpression:
      return as<NodeKind::UpdateExpression>(node)->prefix ? Prec::Prefix : Prec::Postfix;
    default: {
      // A generated negative number prints with its sign.
      auto* lit = as<NodeKind::Literal>(node);
      // The sign bit is tested rather than `< 0` so that a generated -0, which appendNumber prints
      // as `-0`, counts as a prefix expression too.
      if (lit && lit->literalKind == LiteralKind::Number &&
          (lit->raw.empty() ? std::signbit(lit->number) : lit->raw.front() == '-'))
        return Prec::Prefix;
      return Prec::Primary;
    }
  }
}

}  // namespace

// The answer covers precedence alone. Parentheses that come from context flags or from the
// position in the output are decided in printCompoundExpr.
Prec exprPrec(const Node* node) {
  const Prec prec = kWrapRules[static_cast<size_t>(node->type)].prec;
  return prec != kByNode ? prec : nodePrec(node);
}

namespace {

// A plain identifier is not counted, though it can be a binding, so callers that want its
// annotation printed test for it separately, as printProperty does.
bool isPatternKind(NodeKind k) {
  return k == NodeKind::ObjectPattern || k == NodeKind::ArrayPattern || k == NodeKind::AssignmentPattern ||
         k == NodeKind::RestElement || k == NodeKind::TSParameterProperty;
}

/// `1.toString()` would read the dot as a decimal point.
bool needsParensAsMemberObject(const Literal* lit) {
  if (lit->literalKind != LiteralKind::Number) return false;
  std::string_view raw = lit->raw;
  // Without input text the digits are not known yet, so the number is wrapped whatever its value.
  if (raw.empty()) return true;
  for (char c : raw) {
    // Any other character means the following dot cannot be part of the number: `1` and `1_000`
    // need parentheses, while `1.5`, `1e3` and `0x1F` do not.
    if (!((c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Writes exactly four digits and drops bits above the low sixteen, so the value must be a single
// UTF-16 unit. The callers pass 0x2028, 0x2029 or a lone surrogate.
void appendHex4(OutputBuffer& out, uint32_t v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.append("\\u");
  out.push_back(kHex[(v >> 12) & 15]);
  out.push_back(kHex[(v >> 8) & 15]);
  out.push_back(kHex[(v >> 4) & 15]);
  out.push_back(kHex[v & 15]);
}

void appendNumber(OutputBuffer& out, double v) {
  if (std::isnan(v)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(v)) {
    out.append(v < 0 ? "-Infinity" : "Infinity");
    return;
  }
  // -0.0 compares equal to 0, so only the sign bit can tell the two apart.
  if (v == 0) {
    out.append(std::signbit(v) ? "-0" : "0");
    return;
  }
  // Written in place: the shortest form of a double takes at most 24 characters.
  constexpr size_t kRoom = 32;
  char* p = out.room(kRoom);
  char* end = std::to_chars(p, p + kRoom, v).ptr;
  // to_chars writes "1e+21"; JavaScript reads that too, but "1e21" is the usual spelling.
  std::string_view text(p, static_cast<size_t>(end - p));
  size_t plus = text.find("e+");
  if (plus != std::string_view::npos) {
    // Closes the gap over the plus sign. For "1e+21" the match is at index 1, so the two bytes
    // "21" move from offset 3 to offset 2, and the end drops by one to leave "1e21". Source and
    // destination overlap, hence memmove.
    std::memmove(p + plus + 1, p + plus + 2, text.size() - plus - 2);
    --end;
  }
  out.commitTo(end);
}

}  // namespace

// Writes the value in double quotes. The fast path works in reserved but uncommitted space, so
// when a byte turns out to need attention nothing has to be undone: printEscapedString starts
// again from the same place and overwrites the attempt.
void Printer::printStringLiteral(std::string_view value) {
  const size_t n = value.size();
  {
    // Most strings need no escape: copy them out in one go, then check the copy sixteen bytes
    // at a time (the buffer's slack makes the last load safe; bytes past the string are masked).
    char* p = out_.room(n + 2);
    p[0] = '"';
    copyText(p + 1, value);
    uint32_t special = 0;
    size_t i = 0;
    for (; n - i >= scan::kWidth; i += scan::kWidth) special |= scan::stringSpecial(p + 1 + i);
    // Keeps only the bits for bytes that belong to the string. With 20 bytes the loop checks the
    // first 16, i is 16, and the mask is (1 << 4) - 1 = 0xF for the last four. Without it,
    // leftover bytes behind the string could force the slow path.
    if (i < n) special |= scan::stringSpecial(p + 1 + i) & ((1u << (n - i)) - 1);
    if (!special) {
      p[n + 1] = '"';
      out_.commit(n + 2);
      return;
    }
  }
  printEscapedString(value);
}

void Printer::printEscapedString(std::string_view value) {
  const size_t n = value.size();
  out_.push_back('"');
  // Start of the bytes not yet copied out. Characters that can stand as they are merely extend the
  // run; each escape first flushes up to itself and then sets run just past the input it replaced.
  // Forgetting either step would lose or repeat text.
  size_t run = 0;
  auto flush = [&](size_t i) { out_.append(value.data() + run, i - run); };
  for (size_t i = 0; i < n; ++i) {
    // Skip runs of plain ASCII sixteen bytes at a time.
    while (n - i >= scan::kWidth) {
      uint32_t special = scan::stringSpecial(value.data() + i);
      if (special) {
        // The lowest set bit is the offset of the first flagged byte in the block, so i lands
        // right on the byte to examine.
        i += static_cast<size_t>(std::countr_zero(special));
        break;
      }
      i += scan::kWidth;
    }
    // The block skip can land exactly on the end, for instance after 32 plain bytes, and value[i]
    // must not be read then.
    if (i >= n) break;
    unsigned char c = static_cast<unsigned char>(value[i]);
    // Needed although the blocks were scanned already, because a tail shorter than sixteen bytes
    // is checked here one byte at a time.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
    // Other non-ASCII text is left in the run and copied as UTF-8. Its continuation bytes come
    // through this branch one by one and change nothing.
    if (c >= 0x80) {
      // Line separators and lone surrogates (WTF-8 ED A0..BF xx) are written as escapes.
      if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(value[i + 2]) & 0xFE) == 0xA8) {
        flush(i);
        // The test above ignores the lowest bit of the third byte, so it accepts A8 and A9; the
        // difference from A8 then selects U+2028 or U+2029.
        appendHex4(out_, 0x2028 + (static_cast<unsigned char>(value[i + 2]) - 0xA8));
        i += 2;
        run = i + 1;
      } else if (c == 0xED && i + 2 < n && (static_cast<unsigned char>(value[i + 1]) & 0xE0) == 0xA0 &&
                 (static_cast<unsigned char>(value[i + 2]) & 0xC0) == 0x80) {
        flush(i);
        // Ordinary three-byte UTF-8 decoding. ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800.
        // Characters from U+D000 to U+D7FF also start with ED, but their second byte is below A0
        // and so fails the test above.
        uint32_t cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(value[i + 1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(value[i + 2]) & 0x3Fu);
        appendHex4(out_, cp);
        // Two bytes here and one from the loop header step over the whole three-byte sequence, and
        // run is set to that same next byte.
        i += 2;
        run = i + 1;
      }
      continue;
    }
    flush(i);
    run = i + 1;
    switch (c) {
      case '"':
        out_.append("\\\"");
        break;
      case '\\':
        out_.append("\\\\");
        break;
      case '\n':
        out_.append("\\n");
        break;
      case '\r':
        out_.append("\\r");
        break;
      case '\t':
        out_.append("\\t");
        break;
      case '\b':
        out_.append("\\b");
        break;
      case '\f':
        out_.append("\\f");
        break;
      case '\v':
        out_.append("\\v");
        break;
      case 0:
        // `\0` directly before a digit would read as an octal escape, which strict code and
        // modules reject. A zero byte followed by `1` is therefore written `\x001`, where the two
        // hex digits end the escape.
        if (i + 1 < n && value[i + 1] >= '0' && value[i + 1] <= '9') {
          out_.append("\\x00");
        } else {
          out_.append("\\0");
        }
        break;
      // What arrives here is a control character below 0x20 without a short escape, or 0x7F, so
      // two digits are enough: 0x1B becomes `\x1B`.
      default: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out_.append("\\x");
        out_.push_back(kHex[c >> 4]);
        out_.push_back(kHex[c & 15]);
      }
    }
  }
  flush(n);
  out_.push_back('"');
}

// For numbers, regular expressions and bigints a non-empty raw wins over the parsed value, which
// keeps spellings such as `0xFF` or `1_000`. Code that changes the value of such a node must
// therefore clear or update raw, or the old text is printed. Strings use raw only under the
// conditions below.
void Printer::printLiteral(const Literal* lit) {
  switch (lit->literalKind) {
    case LiteralKind::String:
      // The input's own double-quoted spelling is kept, unless it holds a raw U+2028/U+2029 (a line
      // break to most tools); anything else is re-quoted.
      if (anchored(lit) && lit->raw.size() >= 2 && lit->raw.front() == '"' && lit->raw.back() == '"' &&
          lit->raw.find("\xE2\x80\xA8") == std::string_view::npos &&
          lit->raw.find("\xE2\x80\xA9") == std::string_view::npos) {
        writeInput(lit->raw);
      } else {
        printStringLiteral(lit->value);
      }
      return;
    case LiteralKind::Number:
      if (!lit->raw.empty()) {
        writeInput(lit->raw);
      } else {
        appendNumber(out_, lit->number);
      }
      return;
    case LiteralKind::Boolean:
      write(lit->boolean ? "true" : "false");
      return;
    case LiteralKind::Null:
      write("null");
      return;
    case LiteralKind::RegExp:
      if (!lit->raw.empty()) {
        writeInput(lit->raw);
      } else {
        write('/');
        write(lit->value);
        write('/');
      }
      return;
    case LiteralKind::BigInt:
      if (!lit->raw.empty()) {
        writeInput(lit->raw);
      } else {
        write(lit->value);
        write('n');
      }
      return;
  }
}

// Tries the fast path first. When printInputName returns false the slow version takes over, and it
// also handles null and nodes that are not plain identifiers.
void Printer::printIdentifier(const Node* node) {
  if (node && node->type == NodeKind::Identifier && printInputName(node)) return;
  printIdentifierSlow(node);
}

void Printer::printIdentifierSlow(const Node* node) {
  if (!node) return;
  if (auto* id = as<NodeKind::Identifier>(node)) {
    flushInlineBefore(node);
    markName(node, id->name);
    writeInput(identifierSpelling(id));
    return;
  }
  if (auto* pid = as<NodeKind::PrivateIdentifier>(node)) {
    flushInlineBefore(node);
    mark(node);
    // The name is stored without its `#`, which has to be added here.
    write('#');
    write(pid->name);
    return;
  }
  // String module names, qualified names and the like.
  if (isType(node)) {
    printType(node);
  } else {
    printExpr(node, Prec::Primary);
  }
}

std::string_view Printer::identifierSpellingSlow(const Identifier* id) const {
  // An input identifier written with escapes (`aw\u0061it`) keeps them: the escaped form of a
  // keyword is an identifier, the plain one is not.
  uint32_t start = id->span.start;
  // When the source at the node's start already shows the name there is no escape to keep. A start
  // beyond the source has no text to consult, so the name is used there too.
  if (start >= source_.size() || source_.compare(start, id->name.size(), id->name) == 0) return id->name;
  std::string_view token = identifierToken(start, id->span.end);
  // Text that differs from the name and has no backslash is not an escaped spelling of it, as when
  // the node carries a new name, so the name in the tree wins.
  if (token.find('\\') == std::string_view::npos) return id->name;
  return token;
}

void Printer::printPropertyKey(const Node* key, bool computed) {
  if (!key) return;
  if (computed) {
    write('[');
    // Brackets hold a single assignment-level expression, so a comma expression used as a key gets
    // its own parentheses: `[(a, b)]`.
    printExpr(key, Prec::Assign);
    write(']');
    return;
  }
  if (key->type == NodeKind::Identifier || key->type == NodeKind::PrivateIdentifier) {
    printIdentifier(key);
  } else {
    printExpr(key, Prec::Primary);
  }
}

// Writes what follows a binding, `?` first and then the type, as in `{ a }?: T`. It has to be
// called after the pattern's own text. Kinds outside the switch have neither part and print
// nothing.
void Printer::printOptionalAnnotation(const Node* pattern) {
  bool optional = false;
  const Node* annotation = nullptr;
  // The binding kinds keep these fields in different layouts.
  auto get = [&](const auto* n) {
    optional = n->optional;
    annotation = n->typeAnnotation;
  };
  switch (pattern->type) {
    case NodeKind::Identifier:
      optional = as<NodeKind::Identifier>(pattern)->optional();
      annotation = as<NodeKind::Identifier>(pattern)->typeAnnotation();
      break;
    case NodeKind::ObjectPattern:
      get(as<NodeKind::ObjectPattern>(pattern));
      break;
    case NodeKind::ArrayPattern:
      get(as<NodeKind::ArrayPattern>(pattern));
      break;
    case NodeKind::RestElement:
      get(as<NodeKind::RestElement>(pattern));
      break;
    case NodeKind::AssignmentPattern:
      get(as<NodeKind::AssignmentPattern>(pattern));
      break;
    default:
      return;
  }
  if (optional) write('?');
  printTypeAnnotation(annotation);
}

// Prints a binding or an assignment target. Null prints nothing, so callers may pass absent parts.
// Identifiers are finished early; the other kinds recurse into their parts and come back here for
// nested patterns, and anything that is not a pattern goes on to printExpr.
void Printer::printPattern(const Node* node) {
  if (!node) return;
  if (auto* id = as<NodeKind::Identifier>(node)) {
    // Most bindings: a name, which needs no depth check of its own.
    printDecorators(id->decorators(), false);
    printIdentifier(node);
    if (id->optional()) write('?');
    printTypeAnnotation(id->typeAnnotation());
    return;
  }
  Depth depth(*this);
  // Nested patterns recurse, so each level registers with the depth guard, and a subtree for which
  // the guard says no is left out of the output.
  if (!depth.ok()) return;
  switch (node->type) {
    case NodeKind::ObjectPattern: {
      auto* p = as<NodeKind::ObjectPattern>(node);
      flushInlineBefore(node);
      printDecorators(p->decorators, false);
      printObject(node, p->properties, true);
      printOptionalAnnotation(node);
      return;
    }
    case NodeKind::ArrayPattern: {
      auto* p = as<NodeKind::ArrayPattern>(node);
      flushInlineBefore(node);
      printDecorators(p->decorators, false);
      printArray(node, p->elements, true);
      printOptionalAnnotation(node);
      return;
    }
    case NodeKind::RestElement: {
      auto* p = as<NodeKind::RestElement>(node);
      flushInlineBefore(node);
      printDecorators(p->decorators, false);
      mark(node);
      write("...");
      printPattern(p->argument);
      printOptionalAnnotation(node);
      if (p->value) {
        write(" = ");
        printExpr(p->value, Prec::Assign);
      }
      return;
    }
    case NodeKind::AssignmentPattern: {
      auto* p = as<NodeKind::AssignmentPattern>(node);
      flushInlineBefore(node);
      printDecorators(p->decorators, false);
      mark(node);
      printPattern(p->left);
      printOptionalAnnotation(node);
      write(" = ");
      // Assignment level, because a bare comma in a default value would end the parameter or
      // element.
      printExpr(p->right, Prec::Assign);
      return;
    }
    case NodeKind::TSParameterProperty: {
      auto* p = as<NodeKind::TSParameterProperty>(node);
      flushInlineBefore(node);
      printDecorators(p->decorators, false);
      mark(node);
      // The order of the modifiers is fixed by TypeScript: accessibility comes before the others,
      // and `override` before `readonly`.
      if (!p->accessibility.empty()) {
        write(p->accessibility);
        space();
      }
      if (p->isStatic) write("static ");
      if (p->override) write("override ");
      if (p->readonly) write("readonly ");
      printPattern(p->parameter);
      return;
    }
    default:
      // Assignment targets such as `a.b` in `[a.b] = c`; `(x as T)` needs its parentheses.
      printExpr(node, Prec::New);
      return;
  }
}

// Chooses between three forms: accessor or method, shorthand, and `key: value`. The last also
// serves as the fallback when a property is marked shorthand but can no longer be written that
// way.
void Printer::printProperty(const Property* prop) {
  mark(prop);
  auto* fn = isFunction(prop->value) ? cast<Function>(prop->value) : nullptr;
  // The kind and method flags count only when the value really is a function. The function's own
  // pieces are then printed here, because the key has to stand between `async` or `*` and the type
  // parameters.
  if (fn && (prop->kind == "get" || prop->kind == "set" || prop->method)) {
    if (prop->kind == "get") write("get ");
    if (prop->kind == "set") write("set ");
    if (fn->async) write("async ");
    if (fn->generator) write('*');
    printPropertyKey(prop->key, prop->computed);
    if (prop->optional()) write('?');
    if (anchored(fn)) flushInline(fn->span.start);
    printTypeParameters(fn->typeParameters);
    printParams(fn->params, fn);
    printTypeAnnotation(fn->returnType);
    space();
    if (fn->body) {
      printFunctionBody(fn->body);
    } else {
      write("{}");
    }
    return;
  }
  if (prop->shorthand && !prop->computed) {
    auto* key = as<NodeKind::Identifier>(prop->key);
    const Node* value = prop->value;
    const Node* target = value;
    if (auto* ap = as<NodeKind::AssignmentPattern>(value)) target = ap->left;
    auto* valueId = as<NodeKind::Identifier>(target);
    // Shorthand is used only while both names still agree. If the value of `{ a }` now has the
    // name `b`, printing falls through to `a: b`, which keeps the property name. For `{ a = 1 }`
    // the left side of the default is compared, and the pattern printer writes `a = 1`.
    if (key && valueId && key->name == valueId->name) {
      if (isPatternKind(value->type)) {
        printPattern(value);
      } else {
        printIdentifier(value);
      }
      return;
    }
  }
  printPropertyKey(prop->key, prop->computed);
  if (prop->optional()) write('?');
  write(": ");
  // Identifiers take the pattern route as well, since printPattern writes their decorators, `?`
  // and type annotation.
  if (prop->value && (isPatternKind(prop->value->type) || prop->value->type == NodeKind::Identifier)) {
    printPattern(prop->value);
  } else {
    printExpr(prop->value, Prec::Assign);
  }
}

// Serves object literals and object patterns alike. The closing brace is taken to be the last
// character of the node's span, so comments waiting before span.end - 1 belong inside the braces,
// and even an object without properties is not shortened to `{}` when it has some.
void Printer::printObject(const Node* node, const NodeList& properties, bool pattern) {
  mark(node);
  const bool closingComments = anchored(node) && node->span.end > 0 && hasCommentBefore(node->span.end - 1);
  if (properties.empty() && !closingComments) {
    write("{}");
    return;
  }
  // Object literals keep one line when the input wrote them on one; built ones take a line each.
  // Built patterns stay on one line; the input decides for its own.
  const bool multiline =
      !properties.empty() &&
      (pattern ? anchored(node) && !opensOnSameLine(node, properties) : !opensOnSameLine(node, properties));
  write('{');
  if (multiline) ++indent_;
  CloserScope closer(*this, node);
  uint32_t count = properties.size();
  for (uint32_t i = 0; i < count; ++i) {
    const Node* p = properties[i];
    if (!p) continue;
    if (multiline) {
      ensureLine();
      if (anchored(p)) flushOwnLine(p->span.start);
    } else {
      // The first entry gets the space after the brace and later ones a comma and a space, giving
      // `{ a, b }` together with the space written before the closing brace.
      write(i ? ", " : " ");
      flushInlineBefore(p);
    }
    if (auto* prop = as<NodeKind::Property>(p)) {
      printProperty(prop);
    } else if (p->type == NodeKind::RestElement) {
      printPattern(p);
    } else {
      printExpr(p, Prec::Assign);
    }
    if (multiline) {
      // The comma has to come before the trailing comments: after a `//` comment it would become
      // part of the comment.
      if (i + 1 < count) write(',');
      if (anchored(p)) printTrailing(p->span.end);
    }
  }
  if (multiline) {
    if (closingComments) flushOwnLine(node->span.end - 1);
    closeLine();
    write('}');
    return;
  }
  space();
  if (closingComments) {
    flushInline(node->span.end - 1);
  }
  write('}');
}

// Null elements are holes and must survive, because they count toward the array's length. An array
// with holes, like a pattern, stays on one line even if the input spread it over several.
void Printer::printArray(const Node* node, const NodeList& elements, bool pattern) {
  mark(node);
  const bool closingComments = anchored(node) && node->span.end > 0 && hasCommentBefore(node->span.end - 1);
  uint32_t count = elements.size();
  bool holes = false;
  for (const Node* e : elements) holes |= e == nullptr;
  const bool multiline =
      !pattern && count > 0 && !holes && anchored(node) && !opensOnSameLine(node, elements);
  write('[');
  if (multiline) ++indent_;
  CloserScope closer(*this, node);
  for (uint32_t i = 0; i < count; ++i) {
    const Node* e = elements[i];
    if (multiline) {
      ensureLine();
      if (anchored(e)) flushOwnLine(e->span.start);
    } else if (i) {
      // No space follows the comma when the element is a hole, so a, hole, b prints as `[a,, b]`.
      // With a hole at the end one comma is added further down, since JavaScript ignores a final
      // comma: a, hole prints as `[a,,]`, which has length 2.
      write(e ? ", " : ",");
    }
    if (e) {
      if (pattern) {
        printPattern(e);
      } else {
        printExpr(e, Prec::Assign);
      }
    } else if (i + 1 == count) {
      // A trailing hole needs its own comma.
      write(',');
    }
    if (multiline) {
      if (i + 1 < count) write(',');
      if (anchored(e)) printTrailing(e->span.end);
    }
  }
  if (multiline) {
    if (closingComments) flushOwnLine(node->span.end - 1);
    closeLine();
  } else if (closingComments) {
    if (count) space();
    flushInline(node->span.end - 1);
    // Removes a space left behind the last comment so that the bracket follows it directly.
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }
  write(']');
}

// The owner is the call or `new` node whose span ends at the closing parenthesis; it is needed
// only to find comments waiting there. Arguments print at assignment level, so a comma expression
// stays one argument: `f((a, b))`.
void Printer::printArguments(const Node* owner, const NodeList& args) {
  write('(');
  bool first = true;
  for (const Node* a : args) {
    if (!first) write(", ");
    first = false;
    printExpr(a, Prec::Assign);
  }
  if (anchored(owner) && owner->span.end > 0 && hasCommentBefore(owner->span.end - 1)) {
    if (!args.empty()) space();
    flushInline(owner->span.end - 1);
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }
  write(')');
}

void Printer::printTemplate(const TemplateLiteral* tpl) {
  mark(tpl);
  write('`');
  uint32_t nq = tpl->quasis.size();
  for (uint32_t i = 0; i < nq; ++i) {
    auto* q = as<NodeKind::TemplateElement>(tpl->quasis[i]);
    if (q) write(q->raw);
    // A template has one more text piece than it has expressions, so the last round writes text
    // alone: `a${x}b` gives `a${x}` in round 0 and `b` in round 1. The text is the raw form, with
    // its escapes as they stand.
    if (i < tpl->expressions.size()) {
      write("${");
      printExpr(tpl->expressions[i], Prec::Lowest);
      write('}');
    }
  }
  write('`');
}

void Printer::printArrow(const ArrowFunctionExpression* fn, uint8_t flags) {
  if (fn->async) write("async ");
  printTypeParameters(fn->typeParameters, true);
  printParams(fn->params, fn);
  printTypeAnnotation(fn->returnType);
  write(" =>");
  space();
  const Node* body = fn->body;
  if (!body) {
    write("{}");
    return;
  }
  if (body->type == NodeKind::BlockStatement) {
    if (anchored(body)) flushInline(body->span.start);
    mark(body);
    printBlockBody(as<NodeKind::BlockStatement>(body)->body, body, true);
    return;
  }
  if (anchored(body)) flushInline(body->span.start);
  // Remembers where the body begins, and must be set after the comments are flushed, since they
  // move the position. A node that starts exactly here, even deep inside the body, can then tell
  // that it comes first: `() => ({}).x` gets parentheses around the object only.
  arrowBodyStart_ = pos();
  // An arrow body that is an expression can still sit in a `for` header, so the ban on a bare `in`
  // carries over. The other flags concern the arrow as a whole and stop here.
  printExpr(body, Prec::Assign, flags & ctx::kForbidIn);
}

namespace {

// `**` groups to the right and does not allow a bare prefix operator on its left, so its left side
// must bind at least like a postfix expression: `(-a) ** b` and `(a ** b) ** c` keep their
// parentheses.
Prec leftLevelOf(Op op) {
  return op == Op::Exp ? Prec::Postfix : binaryPrec(op);
}
// One level above the operator itself, so an equal operator on the right is wrapped: `a - (b -
// c)`. `**` asks for its own level only, which leaves `a ** b ** c` bare. The addition relies on
// the Prec values being ordered without gaps.
Prec rightLevelOf(Op op) {
  return op == Op::Exp ? Prec::Exp : static_cast<Prec>(static_cast<int>(binaryPrec(op)) + 1);
}

/// `??` next to `||` or `&&` needs parentheses whatever the precedence says.
bool mixesShortCircuit(Op parent, const Node* child) {
  auto* l = child && child->type == NodeKind::LogicalExpression ? cast<Binary>(child) : nullptr;
  if (!l) return false;
  if (parent == Op::Coalesce) return l->op == Op::Or || l->op == Op::And;
  if (parent == Op::Or || parent == Op::And) return l->op == Op::Coalesce;
  return false;
}

bool closesAngle(Op op) {
  return op == Op::Gt || op == Op::Ge || op == Op::Shr || op == Op::UShr;
}

/// True when a `>`-like operator shows up in `n` outside any brackets (bounded search).
bool hasBareClosingAngle(const Node* n) {
  const Node* stack[32];
  int top = 0;
  if (n) stack[top++] = n;
  int budget = 256;
  while (top > 0 && budget-- > 0) {
    const Node* cur = stack[--top];
    // Anything other than a chained binary node is not searched, since only operators standing in
    // the open matter here.
    if (!isLeftChained(cur)) continue;
    auto* b = cast<Binary>(cur);
    if (closesAngle(b->op)) return true;
    // Leaves room for both pushes in the array of 32. When the stack is this full the operands are
    // skipped, and the budget stops long searches, so false means that none was found within the
    // limits.
    if (top < 30) {
      if (b->right) stack[top++] = b->right;
      if (b->left) stack[top++] = b->left;
    }
  }
  return false;
}

/// TypeScript reads `a < b > (c)`, `a < b | c > (d)` and `a < b >> c` as type arguments
/// (`a<b>(c)`): a `<` comparison with a `>`-like operator after it is parenthesized.
bool angleBeforeClose(Op parent, const Node* left, const Node* right) {
  if (left == nullptr || left->type != NodeKind::BinaryExpression || cast<Binary>(left)->op != Op::Lt)
    return false;
  return closesAngle(parent) || hasBareClosingAngle(right);
}
bool angleInRight(Op parent, const Node* right) {
  return parent == Op::Lt && hasBareClosingAngle(right);
}

/// True for an expression that also reads as a type name taking type arguments (`A`, `a.B`,
/// `typeof a.b`).
bool readsAsTypeName(const Node* n) {
  if (auto* u = as<NodeKind::UnaryExpression>(n); u && u->op == Op::Typeof) n = u->argument;
  while (auto* m = as<NodeKind::MemberExpression>(n)) {
    if (m->computed || m->optional) return false;
    n = m->object;
  }
  return n && n->type == NodeKind::Identifier;
}

/// `a < B < c` where the input kept `B` and the second `<` apart (a line break between them):
/// printed on one line, TypeScript reads `<B<c>...>` as type arguments of `a`. Parentheses
/// around `a < B` keep it a comparison.
bool comparisonReadsAsTypeArguments(Op parent, const Node* left) {
  if (parent != Op::Lt || !left || left->type != NodeKind::BinaryExpression) return false;
  auto* b = cast<Binary>(left);
  return b->op == Op::Lt && readsAsTypeName(b->right);
}

/// `a as T\n< b` kept the line break between `T` and `<`; on one line TypeScript reads `T<b`
/// as the start of type arguments. Parentheses around the `as` or `satisfies` keep it a
/// comparison.
bool typeAssertionBeforeAngle(Op parent, const Node* left) {
  return parent == Op::Lt && left &&
         (left->type == NodeKind::TSAsExpression || left->type == NodeKind::TSSatisfiesExpression);
}

}  // namespace

// For `a - b + c` the spine holds `+` and then `-`; `a` is printed first, followed by ` - b` and `
// + c`.
void Printer::printBinary(const Binary* top, uint8_t inFlag) {
  // A left-nested chain (`a + b + c + ...`) is as deep as it is long: walk its left spine in a
  // loop and print the right operands on the way back out.
  const size_t base = spine_.size();
  const Binary* cur = top;
  spine_.push_back(cur);
  // Descends only while the left node can be printed without parentheses. Otherwise the walk stops
  // and that node goes through printExpr, which can add them. It also stops where generated and
  // input nodes meet, because comments around the two are treated differently in
  // printCompoundExpr.
  while (isLeftChained(cur->left)) {
    auto* left = cast<Binary>(cur->left);
    if (cur->op == Op::Exp || binaryPrec(left->op) < leftLevelOf(cur->op) ||
        mixesShortCircuit(cur->op, left) || angleBeforeClose(cur->op, left, cur->right) ||
        comparisonReadsAsTypeArguments(cur->op, left) || (inFlag && left->op == Op::In) ||
        (left->flags & NodeFlags::Generated) != (cur->flags & NodeFlags::Generated))
      break;
    spine_.push_back(left);
    cur = left;
  }
  const Node* leftmost = cur->left;
  // `<a /> < b` would read as a tag; `(<a />) < b` does not.
  bool jsxLeft =
      leftmost && (leftmost->type == NodeKind::JSXElement || leftmost->type == NodeKind::JSXFragment);
  if (jsxLeft) write('(');
  // The checks from the walk are repeated for the operand on which it stopped. Asking for Primary
  // makes printExpr wrap a binary or `as` expression that the normal level would let through.
  bool forceLeft = mixesShortCircuit(cur->op, leftmost) || angleBeforeClose(cur->op, leftmost, cur->right) ||
                   comparisonReadsAsTypeArguments(cur->op, leftmost) ||
                   typeAssertionBeforeAngle(cur->op, leftmost);
  printExpr(leftmost, forceLeft ? Prec::Primary : leftLevelOf(cur->op), inFlag);
  if (jsxLeft) write(')');
  // Goes from the innermost operator out to top, which is left to right in the output.
  for (size_t i = spine_.size(); i-- > base;) {
    const Binary* b = spine_[i];
    space();
    write(opText(b->op));
    space();
    bool forceRight = mixesShortCircuit(b->op, b->right) || angleInRight(b->op, b->right);
    printExpr(b->right, forceRight ? Prec::Primary : rightLevelOf(b->op), inFlag);
  }
  spine_.resize(base);
}

// For an argument that must start on the same line as its keyword. After `yield` a line break ends
// the expression, so a comment that would bring one is enclosed in parentheses together with the
// argument. Inside them any expression may stand, so level and flags are not passed on.
void Printer::printRestrictedArgument(const Node* arg, Prec level, uint8_t flags) {
  if (anchored(arg) && hasCommentBefore(arg->span.start) && commentBreaksLineBefore(arg->span.start)) {
    write('(');
    printExpr(arg, Prec::Lowest);
    write(')');
    return;
  }
  printExpr(arg, level, flags);
}

void Printer::printNameExpr(const Node* node) {
  if (!printInputName(node)) printNameExprSlow(node);
}

void Printer::printNameExprSlow(const Node* node) {
  auto* id = as<NodeKind::Identifier>(node);
  const bool generated = node->flags & NodeFlags::Generated;
  // Only a node from the input brings out the comments waiting in front of it; the span of a
  // generated node says where it came from, not where its comments belong.
  if (!generated) flushInline(node->span.start);
  markName(node, id->name);
  writeInput(identifierSpelling(id));
  if (generated) dropCommentsIn(node->span);
}

// Fast path for short strings copied straight from the input. It returns false with nothing
// written when any condition fails, so the caller can start over. The node must be a Literal, as
// the cast is unchecked.
bool Printer::printInputString(const Node* node) {
  auto* lit = static_cast<const Literal*>(node);
  if (lit->literalKind != LiteralKind::String) return false;
  const std::string_view value = lit->value;
  const size_t n = value.size();
  const uint32_t start = node->span.start;
  // A value that is the input between the quotes has no escapes: printed in double quotes it is
  // the input's own spelling, or the one re-quoting gives.
  if ((node->flags & NodeFlags::Generated) || pending_ <= start || n > scan::kWidth ||
      value.data() != lit->raw.data() + 1 || lit->raw.size() != n + 2 || !inputRunAt(value.data()))
    return false;
  // At most sixteen characters get this far, so one load covers the string, and the mask drops
  // what lies behind it: five characters keep the bits 0x1F.
  if (scan::stringSpecial(value.data()) & ((1u << n) - 1)) return false;
  // Written before the mapping (which reads only the committed size), as in printInputName.
  char* p = out_.room(n + 2);
  p[0] = '"';
  // Copies a full block whatever the length, so the closing quote must be written afterwards or it
  // would be overwritten. Bytes beyond the quote are not committed.
  std::memcpy(p + 1, value.data(), scan::kWidth);
  p[n + 1] = '"';
  if (map_) map_->addMapping(start);
  out_.commit(n + 2);
  return true;
}

void Printer::printLiteralExpr(const Node* node, Prec level) {
  // Most literals: a short string of the input, which never takes parentheses.
  if (printInputString(node)) return;
  // A leaf too: only a negative number binds looser than a primary expression.
  auto* lit = as<NodeKind::Literal>(node);
  const bool generated = node->flags & NodeFlags::Generated;
  if (!generated) flushInline(node->span.start);
  // This puts the parentheses into `(-1).x` and `(-1) ** 2`, while an operand printed at prefix
  // level stays bare.
  const bool wrap = level > Prec::Prefix && nodePrec(node) == Prec::Prefix;
  if (wrap) write('(');
  mark(node);
  printLiteral(lit);
  if (wrap) write(')');
  if (generated) dropCommentsIn(node->span);
}

// Prints any expression that has no shorter route. It first settles the parentheses from
// precedence, context flags and output position, then prints by kind, and the children come back
// through printExpr with the level and flags their place demands.
void Printer::printCompoundExpr(const Node* node, Prec level, uint8_t flags) {
  const bool generated = node->flags & NodeFlags::Generated;
  const NodeKind kind = node->type;
  Depth depth(*this);
  if (!depth.ok()) return;
  // Has to come before the position checks below: a comment written here moves the output, and the
  // node then no longer begins at the recorded start.
  if (!generated) flushInline(node->span.start);
  const WrapRule& rule = kWrapRules[static_cast<size_t>(kind)];
  // Nothing binds looser than a comma: no node to look at there.
  Prec prec = rule.prec;
  // At comma level or looser nothing can need wrapping for its precedence, so Primary stands in
  // and the node is not read.
  if (prec == kByNode) prec = level > Prec::Comma ? nodePrec(node) : Prec::Primary;
  bool wrap = prec < level || (flags & rule.flags) != 0;
  if (rule.positions) {
    // Comparing positions finds whichever node prints first, however deeply nested, without a flag
    // being passed down: in `({}).a;` the statement, the member access and the object all start at
    // the same place.
    const size_t here = pos();
    const uint8_t positions = (here == stmtStart_ ? place::kStmt : 0) |
                              (here == arrowBodyStart_ ? place::kArrowBody : 0) |
                              (here == exportDefaultStart_ ? place::kExportDefault : 0);
    if (positions & rule.positions) {
      if (rule.positions & place::kObjectTarget) {
        const Node* left = cast<Binary>(node)->left;
        wrap |= left && (left->type == NodeKind::ObjectPattern || left->type == NodeKind::ObjectExpression);
      } else {
        wrap = true;
      }
    }
  }
  // In the head of a `for` a bare `in` would turn the loop into a for-in, so `for (let i = (a in
  // b);;)` keeps its parentheses.
  if (flags & ctx::kForbidIn) wrap |= kind == NodeKind::BinaryExpression && cast<Binary>(node)->op == Op::In;
  if (wrap) {
    write('(');
    // Parentheses cut the node off from its surroundings, so the limits of the context no longer
    // hold for its children.
    flags = 0;
    level = Prec::Lowest;
  }
  const uint8_t inFlag = flags & ctx::kForbidIn;

  switch (kind) {
    case NodeKind::Identifier:
    case NodeKind::PrivateIdentifier:
      printIdentifier(node);
      break;
    case NodeKind::Literal:
      mark(node);
      printLiteral(as<NodeKind::Literal>(node));
      break;
    case NodeKind::ThisExpression:
      mark(node);
      write("this");
      break;
    case NodeKind::Super:
      mark(node);
      write("super");
      break;
    case NodeKind::ArrayExpression:
      printArray(node, as<NodeKind::ArrayExpression>(node)->elements, false);
      break;
    case NodeKind::ObjectExpression:
      printObject(node, as<NodeKind::ObjectExpression>(node)->properties, false);
      break;
    case NodeKind::ObjectPattern:
    case NodeKind::ArrayPattern:
    case NodeKind::AssignmentPattern:
    case NodeKind::RestElement:
    case NodeKind::TSParameterProperty:
      printPattern(node);
      break;
    case NodeKind::Property:
      printProperty(as<NodeKind::Property>(node));
      break;
    case NodeKind::FunctionExpression:
    case NodeKind::TSEmptyBodyFunctionExpression:
      mark(node);
      printFunction(cast<Function>(node), true);
      break;
    case NodeKind::ArrowFunctionExpression:
      mark(node);
      printArrow(as<NodeKind::ArrowFunctionExpression>(node), inFlag);
      break;
    case NodeKind::ClassExpression:
      mark(node);
      printClass(cast<Class>(node));
      break;
    case NodeKind::UnaryExpression: {
      auto* u = as<NodeKind::UnaryExpression>(node);
      mark(node);
      write(opText(u->op));
      const Node* arg = u->argument;
      if (u->op == Op::Typeof || u->op == Op::Void || u->op == Op::Delete) {
        space();
      } else if (u->op == Op::Plus || u->op == Op::Minus) {
        // `- -a` and `+ ++a` must not fuse into `--a` / `+++a`.
        Op inner = Op::None;
        if (auto* iu = as<NodeKind::UnaryExpression>(arg)) inner = iu->op;
        if (auto* up = as<NodeKind::UpdateExpression>(arg); up && up->prefix) inner = up->op;
        bool sameSign = (u->op == Op::Plus && (inner == Op::Plus || inner == Op::Increment)) ||
                        (u->op == Op::Minus && (inner == Op::Minus || inner == Op::Decrement));
        auto* lit = as<NodeKind::Literal>(arg);
        // A negative number literal brings its own sign, so a minus before it needs the space as
        // well: `- -1`, since `--1` would be a decrement.
        if (lit && exprPrec(lit) == Prec::Prefix && u->op == Op::Minus) sameSign = true;
        if (sameSign) space();
      }
      printExpr(arg, Prec::Prefix);
      break;
    }
    case NodeKind::UpdateExpression: {
      auto* u = as<NodeKind::UpdateExpression>(node);
      mark(node);
      if (u->prefix) {
        write(opText(u->op));
        printExpr(u->argument, Prec::Prefix);
      } else {
        printExpr(u->argument, Prec::Postfix);
        write(opText(u->op));
      }
      break;
    }
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      mark(node);
      printBinary(cast<Binary>(node), inFlag);
      break;
    case NodeKind::AssignmentExpression: {
      auto* a = cast<Binary>(node);
      mark(node);
      // Patterns such as `{ a }` or `[a]` have to avoid printExpr's level check; other targets
      // must bind at least as tightly as Prec::New, which leaves `a.b` bare and wraps `(x as T)`.
      if (a->left && isPatternKind(a->left->type)) {
        printPattern(a->left);
      } else {
        printExpr(a->left, Prec::New);
      }
      space();
      write(opText(a->op));
      space();
      // Assignment groups to the right, so `a = b = c` needs no parentheses.
      printExpr(a->right, Prec::Assign, inFlag);
      break;
    }
    case NodeKind::ConditionalExpression: {
      auto* c = as<NodeKind::ConditionalExpression>(node);
      mark(node);
      // One step above the conditional, so a conditional used as the test is wrapped: `(a ? b : c)
      // ? d : e`. The two branches accept a nested conditional as it is.
      printExpr(c->test, Prec::Coalesce, inFlag);
      write(" ? ");
      // The `in` ban is left out here because the grammar allows a bare `in` between `?` and `:`.
      // The test and the alternate remain exposed and keep it.
      printExpr(c->consequent, Prec::Assign);
      write(" : ");
      printExpr(c->alternate, Prec::Assign, inFlag);
      break;
    }
    case NodeKind::MemberExpression: {
      auto* m = as<NodeKind::MemberExpression>(node);
      mark(node);
      const Node* obj = m->object;
      bool objParens = false;
      if (auto* lit = as<NodeKind::Literal>(obj); lit && !m->computed)
        objParens = needsParensAsMemberObject(lit);
      // A statement that begins with `let[` is read as a declaration, so a variable named `let` is
      // wrapped there: `(let)[0] = 1`.
      if (auto* id = as<NodeKind::Identifier>(obj);
          id && m->computed && id->name == "let" && pos() == stmtStart_)
        objParens = true;
      if (objParens) write('(');
      printExpr(obj, objParens ? Prec::Lowest : Prec::New, ctx::kCalleeLike | (flags & ctx::kForbidCall));
      if (objParens) write(')');
      if (m->optional) write("?.");
      if (m->computed) {
        write('[');
        printExpr(m->property, Prec::Lowest);
        write(']');
      } else {
        // `?.` already contains the dot. With brackets it is kept in front of them, as in
        // `a?.[0]`.
        if (!m->optional) write('.');
        printIdentifier(m->property);
      }
      break;
    }
    case NodeKind::ChainExpression:
      printExpr(as<NodeKind::ChainExpression>(node)->expression, level, flags & ~ctx::kCalleeLike);
      break;
    case NodeKind::CallExpression: {
      auto* c = as<NodeKind::CallExpression>(node);
      // Skipped when the recorded end of a pure comment is the current position, so the annotation
      // is not written twice in a row.
      if ((node->flags & NodeFlags::Pure) && pureCommentEnd_ != pos()) write("/* @__PURE__ */ ");
      mark(node);
      const Node* callee = c->callee;
      // Functions called in place are parenthesized: `(function () {})()`.
      bool calleeParens = callee && (callee->type == NodeKind::FunctionExpression);
      if (calleeParens) write('(');
      // Inside the added parentheses the function needs no context and no longer begins the
      // statement, so it does not get a second pair. The ban on calls is not passed on: under it
      // this call has already been wrapped and its flags cleared.
      printExpr(callee, calleeParens ? Prec::Lowest : Prec::New, calleeParens ? 0 : ctx::kCalleeLike);
      if (calleeParens) write(')');
      if (c->optional) write("?.");
      printTypeArguments(c->typeArguments());
      printArguments(node, c->arguments);
      break;
    }
    case NodeKind::NewExpression: {
      auto* n = as<NodeKind::NewExpression>(node);
      if ((node->flags & NodeFlags::Pure) && pureCommentEnd_ != pos()) write("/* @__PURE__ */ ");
      mark(node);
      write("new ");
      printExpr(n->callee, Prec::New, ctx::kForbidCall | ctx::kCalleeLike);
      printTypeArguments(n->typeArguments());
      // The parentheses are written even without arguments, so `new A` prints as `new A()`.
      printArguments(node, n->arguments);
      break;
    }
    case NodeKind::SequenceExpression: {
      auto* s = as<NodeKind::SequenceExpression>(node);
      mark(node);
      bool first = true;
      uint32_t count = s->expressions.size();
      for (uint32_t i = 0; i < count; ++i) {
        const Node* e = s->expressions[i];
        if (!first) write(", ");
        first = false;
        // `a < b, c > (d)` would read as type arguments in TypeScript.
        bool angle =
            i + 1 < count && e && e->type == NodeKind::BinaryExpression && cast<Binary>(e)->op == Op::Lt;
        printExpr(e, angle ? Prec::Primary : Prec::Assign, inFlag);
      }
      break;
    }
    case NodeKind::YieldExpression: {
      auto* y = as<NodeKind::YieldExpression>(node);
      mark(node);
      write(y->delegate ? "yield*" : "yield");
      if (y->argument) {
        space();
        printRestrictedArgument(y->argument, Prec::Assign, inFlag);
      }
      break;
    }
    case NodeKind::AwaitExpression:
      mark(node);
      write("await ");
      printExpr(as<NodeKind::AwaitExpression>(node)->argument, Prec::Prefix);
      break;
    case NodeKind::TemplateLiteral:
      printTemplate(as<NodeKind::TemplateLiteral>(node));
      break;
    case NodeKind::TaggedTemplateExpression: {
      auto* t = as<NodeKind::TaggedTemplateExpression>(node);
      if ((node->flags & NodeFlags::Pure) && pureCommentEnd_ != pos()) write("/* @__PURE__ */ ");
      mark(node);
      printExpr(t->tag, Prec::New, ctx::kCalleeLike | (flags & ctx::kForbidCall));
      printTypeArguments(t->typeArguments);
      if (auto* q = as<NodeKind::TemplateLiteral>(t->quasi)) {
        // Comments between the tag and the template must come out before the backtick, because
        // inside it they would become text.
        if (anchored(q)) flushInline(q->span.start);
        printTemplate(q);
      }
      break;
    }
    case NodeKind::MetaProperty: {
      auto* m = as<NodeKind::MetaProperty>(node);
      mark(node);
      printIdentifier(m->meta);
      write('.');
      printIdentifier(m->property);
      break;
    }
    case NodeKind::ImportExpression: {
      auto* i = as<NodeKind::ImportExpression>(node);
      mark(node);
      write("import");
      // The phase follows a dot, as in `import.defer(x)`.
      if (!i->phase.empty()) {
        write('.');
        write(i->phase);
      }
      write('(');
      printExpr(i->source, Prec::Assign);
      if (i->options) {
        write(", ");
        printExpr(i->options, Prec::Assign);
      }
      if (anchored(node) && node->span.end > 0 && hasCommentBefore(node->span.end - 1)) {
        space();
        flushInline(node->span.end - 1);
        if (!out_.empty() && out_.back() == ' ') out_.pop_back();
      }
      write(')');
      break;
    }
    case NodeKind::ParenthesizedExpression: {
      mark(node);
      write('(');
      // The node writes its own parentheses, so the inner expression is asked for at the lowest
      // level and gets no second pair for its precedence.
      printExpr(as<NodeKind::ParenthesizedExpression>(node)->expression, Prec::Lowest);
      if (anchored(node) && node->span.end > 0 && hasCommentBefore(node->span.end - 1)) {
        space();
        flushInline(node->span.end - 1);
        if (!out_.empty() && out_.back() == ' ') out_.pop_back();
      }
      write(')');
      break;
    }
    case NodeKind::SpreadElement:
      mark(node);
      write("...");
      printExpr(as<NodeKind::SpreadElement>(node)->argument, Prec::Assign);
      break;
    case NodeKind::JSXElement:
    case NodeKind::JSXFragment:
      printJsx(node);
      break;
    case NodeKind::TSAsExpression:
    case NodeKind::TSSatisfiesExpression: {
      const Node* expr = kind == NodeKind::TSAsExpression
                             ? as<NodeKind::TSAsExpression>(node)->expression
                             : as<NodeKind::TSSatisfiesExpression>(node)->expression;
      const Node* type = kind == NodeKind::TSAsExpression
                             ? as<NodeKind::TSAsExpression>(node)->typeAnnotation
                             : as<NodeKind::TSSatisfiesExpression>(node)->typeAnnotation;
      mark(node);
      // `as` binds like a comparison and groups to the left: `a + b as T` and `a as T as U` stay
      // bare, while `(a && b) as T` needs its parentheses.
      printExpr(expr, Prec::Compare, inFlag);
      write(kind == NodeKind::TSAsExpression ? " as " : " satisfies ");
      printType(type);
      break;
    }
    case NodeKind::TSTypeAssertion: {
      auto* t = as<NodeKind::TSTypeAssertion>(node);
      mark(node);
      write('<');
      printType(t->typeAnnotation);
      write('>');
      printExpr(t->expression, Prec::Prefix);
      break;
    }
    case NodeKind::TSNonNullExpression:
      mark(node);
      // `(a?.b)!.c` keeps the chain closed; `a?.b!.c` has the assertion inside the chain.
      printExpr(as<NodeKind::TSNonNullExpression>(node)->expression, Prec::New,
                ctx::kCalleeLike | (flags & ctx::kForbidCall));
      write('!');
      break;
    case NodeKind::TSInstantiationExpression: {
      auto* t = as<NodeKind::TSInstantiationExpression>(node);
      mark(node);
      printExpr(t->expression, Prec::New, ctx::kCalleeLike | (flags & ctx::kForbidCall));
      printTypeArguments(t->typeArguments);
      break;
    }
    default:
      // Types and statements can arrive as children of expressions and go to their own printers;
      // whatever remains is handed to the JSX printer.
      if (isType(node)) {
        printType(node);
      } else if (kindCategory(kind) == NodeCategory::Stmt) {
        printStatement(node);
      } else {
        printJsx(node);
      }
      break;
  }
  if (wrap) write(')');
  if (generated) dropCommentsIn(node->span);
}

}  // namespace jsx::syntax::detail
