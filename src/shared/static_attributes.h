#pragma once
// Attribute values that every mode that writes HTML can know at compile time: a `style` object of
// literal entries as its CSS text, a `class` list of literal names and known toggles as its class
// text. DOM templates and SSR output write them the same way, so both modes render one page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

/// Value of one `style` entry: skipped (null/undefined), text, or not static.
struct StyleValue {
  enum Kind : uint8_t { Skipped, Text, NotStatic } kind = NotStatic;
  std::string text;
};

/// Text of an object literal's key: an identifier, a string or a number (nullopt otherwise).
std::optional<std::string> staticPropertyKey(syntax::Arena& arena, const syntax::Node* key);

/// A style entry's value: null and undefined are skipped, strings and numbers are text.
StyleValue staticStyleValue(syntax::Arena& arena, const syntax::Node* value);

/// `{ color: "red", top: 0, left: null }` as `color:red;top:0` (entries separated by `;`, skipped
/// ones left out); nullopt when the value is not such an object or some entry is not static.
std::optional<std::string> staticStyleText(syntax::Arena& arena, const syntax::Node* value);

/// Whether a class toggle's value is known to be on or off (literals and `undefined`).
enum class ClassTruth : uint8_t { On, Off, Dynamic };
ClassTruth classValueTruth(const syntax::Node* value);

/// The class names a toggle's key names, as views into it: `"a  b"` names `a` and `b`, a key of
/// white space alone names none.
std::vector<std::string_view> splitClassNames(std::string_view key);

/// `text` without leading and trailing white space.
std::string_view trimWhiteSpace(std::string_view text);

/// `["a", { b: true, c: 0 }]` or `{ b: true }` as the class text `a b`, when every name and every
/// toggle is known; nullopt otherwise.
std::optional<std::string> staticClassText(syntax::Arena& arena, const syntax::Node* value);

}  // namespace jsx::shared
