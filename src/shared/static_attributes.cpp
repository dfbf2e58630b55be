// Attribute values known at compile time: static style objects and class lists.

#include "shared/static_attributes.h"

#include "shared/jsx_text.h"
#include "shared/static_value.h"

namespace jsx::shared {

using namespace jsx::syntax;

// An identifier key is read as its name, so callers must rule out computed keys first: `[a]` would
// otherwise pass as `a`. Number keys are normalised, `1.50` giving `1.5`.
std::optional<std::string> staticPropertyKey(Arena& arena, const Node* key) {
  if (auto* id = as<NodeKind::Identifier>(key)) return std::string(id->name);
  if (auto* literal = as<NodeKind::Literal>(key)) {
    if (literal->literalKind == LiteralKind::String) return std::string(literal->value);
    if (literal->literalKind == LiteralKind::Number)
      return std::string(formatStaticNumber(arena, literal->number));
  }
  return std::nullopt;
}

// The result starts as NotStatic, so booleans, other literal kinds and non-literal expressions end
// up there without a case of their own.
StyleValue staticStyleValue(Arena& arena, const Node* e) {
  StyleValue out;
  if (auto* literal = as<NodeKind::Literal>(e)) {
    switch (literal->literalKind) {
      case LiteralKind::Null:
        out.kind = StyleValue::Skipped;
        return out;
      case LiteralKind::Number:
        out.kind = StyleValue::Text;
        out.text = formatStaticNumber(arena, literal->number);
        return out;
      case LiteralKind::String:
        out.kind = StyleValue::Text;
        out.text = literal->value;
        return out;
      default:
        return out;
    }
  }
  // `undefined` is an identifier in the syntax tree, not a literal, so it is matched by name.
  if (auto* id = as<NodeKind::Identifier>(e); id && id->name == "undefined") out.kind = StyleValue::Skipped;
  return out;
}

// All or nothing: one unknown entry discards the text built so far. An empty object, or one with
// only skipped entries, gives an empty string rather than nullopt.
std::optional<std::string> staticStyleText(Arena& arena, const Node* e) {
  auto* object = as<NodeKind::ObjectExpression>(e);
  if (!object) return std::nullopt;
  std::string text;
  for (Node* p : object->properties) {
    auto* property = as<NodeKind::Property>(p);
    // Spreads fail the cast, and getters, setters and computed keys have no text known here.
    if (!property || property->computed || property->kind != "init") return std::nullopt;
    auto key = staticPropertyKey(arena, property->key);
    if (!key) return std::nullopt;
    StyleValue v = staticStyleValue(arena, property->value);
    if (v.kind == StyleValue::NotStatic) return std::nullopt;
    if (v.kind == StyleValue::Skipped) continue;
    // Testing the text instead of the entry's index keeps skipped entries from leaving a stray
    // separator: `{ left: null, top: 0 }` gives `top:0`.
    if (!text.empty()) text += ';';
    text += *key;
    text += ':';
    text += v.text;
  }
  return text;
}

// Follows JavaScript truthiness, so a string counts by being empty or not: `"0"` and `"false"` are
// On, while `""` and the number 0 are Off.
ClassTruth classValueTruth(const Node* value) {
  if (auto* literal = as<NodeKind::Literal>(value)) {
    switch (literal->literalKind) {
      case LiteralKind::Boolean:
        return literal->boolean ? ClassTruth::On : ClassTruth::Off;
      case LiteralKind::Number:
        return literal->number != 0 ? ClassTruth::On : ClassTruth::Off;
      case LiteralKind::String:
        return literal->value.empty() ? ClassTruth::Off : ClassTruth::On;
      case LiteralKind::Null:
        return ClassTruth::Off;
      default:
        return ClassTruth::Dynamic;
    }
  }
  if (auto* id = as<NodeKind::Identifier>(value); id && id->name == "undefined") return ClassTruth::Off;
  return ClassTruth::Dynamic;
}

// White space may take several bytes, so both ends move by whole code points. The result is a view
// into the argument, empty when there is nothing but white space.
std::string_view trimWhiteSpace(std::string_view s) {
  size_t start = 0;
  while (size_t len = start < s.size() ? whiteSpaceAt(s, start) : 0) start += len;
  size_t end = s.size();
  while (end > start) {
    // Step back to the start of the last code point.
    size_t at = end - 1;
    while (at > start && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    // The last code point is white space only if its length reaches exactly to `end`; a length of
    // 0 leaves `at` short of it and stops the loop.
    if (at + whiteSpaceAt(s, at) != end) break;
    end = at;
  }
  return s.substr(start, end - start);
}

std::vector<std::string_view> splitClassNames(std::string_view key) {
  std::vector<std::string_view> names;
  // Only these five ASCII characters separate names; any other byte stays part of a name.
  auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r'; };
  for (size_t i = 0; i < key.size();) {
    if (space(key[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < key.size() && !space(key[end])) ++end;
    names.push_back(key.substr(i, end - i));
    i = end;
  }
  return names;
}

namespace {

// Appends the names an object of toggles turns on; false when some key or value is not known.
bool appendClassToggles(Arena& arena, const ObjectExpression* object, std::string& names) {
  for (Node* p : object->properties) {
    auto* property = as<NodeKind::Property>(p);
    if (!property || property->computed || property->kind != "init") return false;
    // The key is checked before the value, so an unknown key fails the whole object even when its
    // toggle is off.
    auto key = staticPropertyKey(arena, property->key);
    if (!key) return false;
    switch (classValueTruth(property->value)) {
      case ClassTruth::On:
        // The names are views into `key`, so they are copied into `names` before this iteration
        // ends.
        for (std::string_view name : splitClassNames(*key)) {
          if (!names.empty()) names += ' ';
          names += name;
        }
        break;
      case ClassTruth::Off:
        break;
      case ClassTruth::Dynamic:
        return false;
    }
  }
  return true;
}

}  // namespace

// Strings and toggle objects append to one text in source order: `[" a ", { "b c": 1, d: "" }]`
// gives `a b c`. Text gathered before an unknown part is dropped with it.
std::optional<std::string> staticClassText(Arena& arena, const Node* value) {
  std::string names;
  if (auto* object = as<NodeKind::ObjectExpression>(value)) {
    if (!appendClassToggles(arena, object, names)) return std::nullopt;
    return names;
  }
  auto* array = as<NodeKind::ArrayExpression>(value);
  if (!array) return std::nullopt;
  for (Node* element : array->elements) {
    // A hole in the array, as in `["a", , "b"]`, is a null element.
    if (!element) return std::nullopt;
    if (auto* literal = as<NodeKind::Literal>(element);
        literal && literal->literalKind == LiteralKind::String) {
      // A string element is trimmed but not split, so white space between its names stays as
      // written; a blank one adds no separator.
      std::string_view name = trimWhiteSpace(literal->value);
      if (!name.empty()) {
        if (!names.empty()) names += ' ';
        names += name;
      }
      continue;
    }
    auto* object = as<NodeKind::ObjectExpression>(element);
    if (!object || !appendClassToggles(arena, object, names)) return std::nullopt;
  }
  return names;
}

}  // namespace jsx::shared
