#pragma once
// What every mode knows about element names: the tag name of a JSX element, whether it is a
// component, and (DOM templates) which HTML elements are void and when a closing tag may be left
// out of a template without changing how the browser parses it. Tag names are byte strings
// compared exactly; nothing folds case.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/diagnostics.h"
#include "shared/options.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::shared {

/// Tag name of a JSX element name node (JSXIdentifier, JSXNamespacedName, JSXMemberExpression):
/// the identifier's text, or `ns:name` for a namespaced name (arena text). Member expressions and
/// `this` fail with kOnlySimpleElementNames.
Result<std::string_view> elementTagName(syntax::Arena& arena, const syntax::Node* name);

/// True for member expressions, `this`, and identifier references whose first character is
/// `A`..`Z`, `_` or `$`: with the parser's classification, a simple name is a component exactly
/// when it has no `-` and starts with one of those (`Foo`, `_x`, `$y`; not `Ärger`, `Foo-bar`).
bool isComponentName(const syntax::Node* name);

/// Elements with no closing tag and no children in HTML.
inline constexpr std::array<std::string_view, 14> kVoidElements = {
    "area",  "base", "br",   "col",   "embed",  "hr",    "img",
    "input", "link", "meta", "param", "source", "track", "wbr"};

/// Seed of a newly started must-close set, in this order.
inline constexpr std::array<std::string_view, 21> kAlwaysCloseElements = {
    "title",    "style",  "a",      "strong", "small",    "b",        "u",
    "i",        "em",     "s",      "code",   "object",   "table",    "button",
    "textarea", "select", "iframe", "script", "noscript", "template", "fieldset"};

/// Inline elements: inside one that is closed, block elements keep their closing tags.
inline constexpr std::array<std::string_view, 53> kInlineElements = {
    "a",      "abbr",     "acronym",  "b",      "bdi",      "bdo",      "big",    "br",   "button",
    "canvas", "cite",     "code",     "data",   "datalist", "del",      "dfn",    "em",   "embed",
    "i",      "iframe",   "img",      "input",  "ins",      "kbd",      "label",  "map",  "mark",
    "meter",  "noscript", "object",   "output", "picture",  "progress", "q",      "ruby", "s",
    "samp",   "script",   "select",   "slot",   "small",    "span",     "strong", "sub",  "sup",
    "svg",    "template", "textarea", "time",   "u",        "tt",       "var",    "video"};

/// Block elements, in the order they join a must-close set under an inline element.
inline constexpr std::array<std::string_view, 34> kBlockElements = {
    "address", "article",  "aside",      "blockquote", "dd",      "details", "dialog", "div",  "dl",
    "dt",      "fieldset", "figcaption", "figure",     "footer",  "form",    "h1",     "h2",   "h3",
    "h4",      "h5",       "h6",         "header",     "hgroup",  "hr",      "li",     "main", "menu",
    "nav",     "ol",       "p",          "pre",        "section", "table",   "ul"};

/// Exact membership in kVoidElements (dispatches on length first).
bool isVoidElement(std::string_view tag);
bool isAlwaysCloseElement(std::string_view tag);
bool isInlineElement(std::string_view tag);
bool isBlockElement(std::string_view tag);

/// `children`, `innerHTML`, `innerText`, `textContent`: properties that set a native element's
/// content. As attributes they would only give the element an attribute of that name.
inline bool isChildProperty(std::string_view name) {
  return name == "children" || name == "innerHTML" || name == "innerText" || name == "textContent";
}

/// A set of tag names. Names of a fixed table of common HTML and SVG elements (every name of the
/// tables above among them) are bits, so the set is small and copies without allocating; other
/// names go to an overflow list. Only membership is queried.
class TagSet {
 public:
  bool contains(std::string_view tag) const;
  /// Adds `tag` unless present.
  void add(std::string_view tag);
  /// Adds every always-close element, then every block element.
  void addAlwaysCloseElements();
  void addBlockElements();
  size_t size() const;

 private:
  static constexpr size_t kWords = 3;
  uint64_t bits_[kWords] = {};
  std::vector<std::string_view> others_;
};

/// Decides an element's closing tag; built by the element's parent.
struct ClosingContext {
  /// Tags whose closing tag is written even where the element is last; absent until some
  /// enclosing element was closed explicitly.
  std::optional<TagSet> mustClose;
  /// The element is the last node of its parent's template content.
  bool isLast = false;
};

/// The two options the closing rules read.
struct ClosingOptions {
  bool omitLastClosingTag = true;
  bool omitNestedClosingTags = false;
};
inline ClosingOptions closingOptions(const DomOptions& options) {
  return {options.omitLastClosingTag, options.omitNestedClosingTags};
}

/// Whether `</tag>` is written after the element's content: never for void elements; for a last
/// element with omitLastClosingTag only when a must-close set exists (and, with
/// omitNestedClosingTags, contains the tag); always otherwise.
bool shouldCloseTag(std::string_view tag, const ClosingContext& context, const ClosingOptions& options);

/// The must-close set the element's children receive: unchanged when the element is not closed;
/// otherwise the context's set (or kAlwaysCloseElements when absent) plus `tag`, plus every block
/// element when `tag` is inline.
std::optional<TagSet> closeSetForChildren(std::string_view tag, const ClosingContext& context,
                                          const ClosingOptions& options);

}  // namespace jsx::shared
