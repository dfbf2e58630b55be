#include "shared/static_value.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace jsx::shared {

using syntax::LiteralKind;
using syntax::Node;
using syntax::NodeKind;

namespace {

// `+` chains are folded iteratively along their left spine; only a right operand that is itself
// an unparenthesised `+` (never produced by the parser, possible in built trees) recurses. The
// budget keeps such trees from exhausting the stack: deeper ones are simply not static.
constexpr int kMaxOperandDepth = 200;

const syntax::Binary* asPlus(const Node* n) {
  if (!n || n->type != NodeKind::BinaryExpression) return nullptr;
  auto* b = syntax::cast<syntax::Binary>(n);
  return b->op == syntax::Op::Plus ? b : nullptr;
}

StaticValue operandValue(syntax::Arena& arena, const Node* expr, const ConstantTable& constants, int depth);

/// Value of a leaf operand: number or string literal, or a constant.
StaticValue leafValue(const Node* expr, const ConstantTable& constants) {
  if (auto* lit = syntax::as<NodeKind::Literal>(expr)) {
    if (lit->literalKind == LiteralKind::Number) return StaticValue::ofNumber(lit->number);
    if (lit->literalKind == LiteralKind::String) return StaticValue::ofText(lit->value);
    return StaticValue::none();
  }
  if (auto* id = syntax::as<NodeKind::Identifier>(expr)) {
    if (const StaticValue* value = constants.find(id->name)) return *value;
  }
  return StaticValue::none();
}

StaticValue foldPlus(syntax::Arena& arena, const syntax::Binary* top, const ConstantTable& constants,
                     int depth) {
  std::vector<const Node*> rights;
  const Node* leftmost = top;
  while (const syntax::Binary* b = asPlus(leftmost)) {
    rights.push_back(b->right);
    leftmost = b->left;
  }
  StaticValue first = leafValue(leftmost, constants);
  if (!first.isStatic()) return first;
  // The running value: a number until some operand is text, then text.
  bool isNumber = first.isNumber();
  double number = first.number;
  std::string text;
  if (!isNumber) text.assign(first.text);
  for (size_t i = rights.size(); i-- > 0;) {
    StaticValue right = operandValue(arena, rights[i], constants, depth + 1);
    if (!right.isStatic()) return StaticValue::none();
    if (isNumber && right.isNumber()) {
      number += right.number;
      continue;
    }
    if (isNumber) {
      appendStaticNumber(text, number);
      isNumber = false;
    }
    if (right.isNumber()) {
      appendStaticNumber(text, right.number);
    } else {
      text.append(right.text);
    }
  }
  return isNumber ? StaticValue::ofNumber(number) : StaticValue::ofText(arena.copy(text));
}

StaticValue operandValue(syntax::Arena& arena, const Node* expr, const ConstantTable& constants, int depth) {
  if (const syntax::Binary* plus = asPlus(expr)) {
    if (depth > kMaxOperandDepth) return StaticValue::none();
    return foldPlus(arena, plus, constants, depth);
  }
  return leafValue(expr, constants);
}

}  // namespace

ConstantTable::ConstantTable(std::initializer_list<ConstBinding> bindings) {
  for (const ConstBinding& binding : bindings) values_.try_emplace(binding.name, binding.value);
}

const StaticValue* ConstantTable::find(std::string_view name) const {
  if (values_.empty()) return nullptr;
  auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

StaticValue staticOperandValue(syntax::Arena& arena, const Node* expression, const ConstantTable& constants) {
  return operandValue(arena, expression, constants, 0);
}

StaticValue staticExpressionValue(syntax::Arena& arena, const Node* expression,
                                  const ConstantTable& constants) {
  if (auto* lit = syntax::as<NodeKind::Literal>(expression)) {
    if (lit->literalKind == LiteralKind::Boolean) return StaticValue::ofBoolean(lit->boolean);
    if (lit->literalKind == LiteralKind::Null) return StaticValue::ofNull();
  }
  return operandValue(arena, expression, constants, 0);
}

void appendStaticNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char buffer[400];  // the longest fixed form of a double has 309 integer digits
  std::to_chars_result r;
  if (value - std::trunc(value) == 0 && std::fabs(value) < 9223372036854775808.0) {
    // Integral and within 64 bits: exact decimal digits (-0 becomes 0).
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
  } else {
    // Shortest round-trip digits in positional form: 0.0000001, not 1e-7. For integral values
    // beyond 64 bits this writes all integer digits rather than clamping to the 64-bit range.
    r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  }
  out.append(buffer, r.ptr);
}

std::string_view formatStaticNumber(syntax::Arena& arena, double value) {
  std::string out;
  appendStaticNumber(out, value);
  return arena.copy(out);
}

std::string_view staticValueText(syntax::Arena& arena, const StaticValue& value) {
  switch (value.kind) {
    case StaticValue::Kind::Text:
      return value.text;
    case StaticValue::Kind::Number:
      return formatStaticNumber(arena, value.number);
    case StaticValue::Kind::Null:
      return "null";
    case StaticValue::Kind::Boolean:
      return value.boolean ? "true" : "false";
    case StaticValue::Kind::None:
      break;
  }
  return {};
}

std::string_view staticChildText(syntax::Arena& arena, const StaticValue& value) {
  return value.rendersNothing() ? std::string_view() : staticValueText(arena, value);
}

std::optional<std::string_view> staticAttributeText(syntax::Arena& arena, const StaticValue& value) {
  if (!value.isStatic() || value.isNull()) return std::nullopt;
  return staticValueText(arena, value);
}

}  // namespace jsx::shared
