#pragma once
// Compile-time values of simple expressions (literals, known constants and `+` of them) and how a
// static number is written as text.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

/// Result of compile-time evaluation: text, a number, `null`, a boolean, or not static. A number
/// stays a number until written, so `1 + 2` adds. `null` and the booleans are kept apart from
/// text because they render nothing as children and `null` writes no attribute.
struct StaticValue {
  enum class Kind : uint8_t { None, Text, Number, Null, Boolean };
  Kind kind = Kind::None;
  /// Kind::Text: the text (source or arena).
  std::string_view text;
  /// Kind::Number: the value.
  double number = 0;
  /// Kind::Boolean: the value.
  bool boolean = false;

  static StaticValue none() { return {}; }
  static StaticValue ofText(std::string_view t) { return {Kind::Text, t, 0}; }
  static StaticValue ofNumber(double n) { return {Kind::Number, {}, n}; }
  static StaticValue ofNull() { return {Kind::Null, {}, 0}; }
  static StaticValue ofBoolean(bool b) { return {Kind::Boolean, {}, 0, b}; }
  bool isStatic() const { return kind != Kind::None; }
  bool isText() const { return kind == Kind::Text; }
  bool isNumber() const { return kind == Kind::Number; }
  bool isNull() const { return kind == Kind::Null; }
  /// `null`, `true` and `false`: as a child they render nothing (no text, no marker).
  bool rendersNothing() const { return kind == Kind::Null || kind == Kind::Boolean; }
};

/// A name with a known compile-time value (text or number).
struct ConstBinding {
  std::string_view name;
  StaticValue value;
};

/// The constants a transformer collected from declarations in source order, by name, ignoring
/// scopes: a name declared again takes its new value. Hashed, so a module with many constants
/// stays linear.
class ConstantTable {
 public:
  ConstantTable() = default;
  /// A table of the given bindings; where a name repeats, the first entry counts.
  ConstantTable(std::initializer_list<ConstBinding> bindings);

  /// Records `value` for `name`, replacing an earlier value.
  void set(std::string_view name, StaticValue value) { values_[name] = value; }
  /// The value recorded for `name`, or null.
  const StaticValue* find(std::string_view name) const;
  bool empty() const { return values_.empty(); }

 private:
  std::unordered_map<std::string_view, StaticValue> values_;
};

/// Value of `expression`: the literals `null`, `true` and `false` themselves, number and string
/// literals their value, an identifier its constant (if any), `a + b` the sum of two numbers or
/// else the concatenated texts (operands by staticOperandValue). Everything else is not static.
/// Concatenated text lives in the arena.
StaticValue staticExpressionValue(syntax::Arena& arena, const syntax::Node* expression,
                                  const ConstantTable& constants);

/// The operand rule: like staticExpressionValue, except that boolean literals and `null` are not
/// static (`"n" + true` is not static). Also decides which declarations record a constant.
StaticValue staticOperandValue(syntax::Arena& arena, const syntax::Node* expression,
                               const ConstantTable& constants);

/// Writes a static number: integral values as a decimal integer (`3`, `-42`, `0` also for -0);
/// others as the shortest decimal that reads back as the same double, positional, never with an
/// exponent (`0.5`, `0.0000001`). NaN is "NaN", the infinities "Infinity" and "-Infinity" (what
/// the value shows as in JavaScript). Integral values of magnitude 2^63 and more are written
/// with their full decimal digits (1e21 as 1000000000000000000000), not clamped.
std::string_view formatStaticNumber(syntax::Arena& arena, double value);
void appendStaticNumber(std::string& out, double value);

/// Text of a static value as JavaScript converts it to a string (numbers through
/// formatStaticNumber, "null", "true", "false"); empty for not static.
std::string_view staticValueText(syntax::Arena& arena, const StaticValue& value);

/// What a static value renders as a child: its text, or nothing (empty) for `null` and the
/// booleans, as the run-time insertion renders them.
std::string_view staticChildText(syntax::Arena& arena, const StaticValue& value);

/// The text a static value gives an attribute, or none when it writes no attribute at all
/// (`null`, as the run-time attribute setter removes the attribute; and not static). The booleans
/// write "true" and "false".
std::optional<std::string_view> staticAttributeText(syntax::Arena& arena, const StaticValue& value);

}  // namespace jsx::shared
