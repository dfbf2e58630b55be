/*
 * Turns JSX element names into tag text, tells components from host elements, classifies tags, and
 * decides which closing tags generated markup may leave out. Known tags are numbered by a hash
 * table built at compile time, and both the category masks and TagSet use those numbers as bit
 * positions, so membership tests and set merges are plain word operations. A tag outside the table
 * falls back to a linear list inside TagSet. During a walk down the tree, shouldCloseTag answers
 * for one element from the context it is given, and closeSetForChildren asks the same question to
 * work out the set that the element's children must obey.
 */
#include "shared/element_tables.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace jsx::shared {

using syntax::JsxNameKind;
using syntax::NodeKind;

// A simple name is returned as a view of the identifier's own text, while a namespaced one is
// joined in the arena, so `svg` comes back as it stands and parts `a` and `b` give `a:b`. Member
// expressions and `this` have no tag text and end in the failure below, as does a node whose cast
// does not match its reported kind.
Result<std::string_view> elementTagName(syntax::Arena& arena, const syntax::Node* name) {
  switch (syntax::jsxElementNameKind(name)) {
    case JsxNameKind::Plain:
    case JsxNameKind::Reference:
      if (auto* id = syntax::as<NodeKind::JSXIdentifier>(name)) return id->name.view();
      break;
    case JsxNameKind::Namespaced: {
      auto* ns = syntax::as<NodeKind::JSXNamespacedName>(name);
      auto* prefix = syntax::as<NodeKind::JSXIdentifier>(ns->ns);
      auto* local = syntax::as<NodeKind::JSXIdentifier>(ns->name);
      if (prefix && local) return arena.concat({prefix->name, ":", local->name});
      break;
    }
    case JsxNameKind::Member:
    case JsxNameKind::This:
      break;
  }
  // The start of the name's span goes along with the message, so the failure can be tied to a
  // place in the input.
  return genericFailure(std::string(kOnlySimpleElementNames), static_cast<long>(name->span.start));
}

// Member expressions and `this` are components whatever their spelling. A plain reference is
// decided by its first byte alone: `Button`, `_x` and `$x` are components, `button` is not.
// Namespaced names never are.
bool isComponentName(const syntax::Node* name) {
  switch (syntax::jsxElementNameKind(name)) {
    case JsxNameKind::Member:
    case JsxNameKind::This:
      return true;
    case JsxNameKind::Reference: {
      auto* id = syntax::as<NodeKind::JSXIdentifier>(name);
      // The empty test must come first, because the code below reads the first character.
      if (!id || id->name.empty()) return false;
      // A non-ASCII first character has a lead byte >= 0x80, so a byte test is a character test.
      char c = id->name[0];
      return (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    }
    case JsxNameKind::Plain:
    case JsxNameKind::Namespaced:
      return false;
  }
  // Reached only if the kind is none of the enumerators listed above; such a name counts as no
  // component.
  return false;
}

namespace {

/// The names a TagSet holds as bits.
constexpr std::string_view kKnownTags[] = {"a",
                                           "abbr",
                                           "acronym",
                                           "address",
                                           "area",
                                           "article",
                                           "aside",
                                           "audio",
                                           "b",
                                           "base",
                                           "bdi",
                                           "bdo",
                                           "big",
                                           "blockquote",
                                           "body",
                                           "br",
                                           "button",
                                           "canvas",
                                           "caption",
                                           "circle",
                                           "cite",
                                           "clipPath",
                                           "code",
                                           "col",
                                           "colgroup",
                                           "data",
                                           "datalist",
                                           "dd",
                                           "defs",
                                           "del",
                                           "desc",
                                           "details",
                                           "dfn",
                                           "dialog",
                                           "div",
                                           "dl",
                                           "dt",
                                           "ellipse",
                                           "em",
                                           "embed",
                                           "fieldset",
                                           "figcaption",
                                           "figure",
                                           "filter",
                                           "footer",
                                           "foreignObject",
                                           "form",
                                           "g",
                                           "h1",
                                           "h2",
                                           "h3",
                                           "h4",
                                           "h5",
                                           "h6",
                                           "head",
                                           "header",
                                           "hgroup",
                                           "hr",
                                           "html",
                                           "i",
                                           "iframe",
                                           "image",
                                           "img",
                                           "input",
                                           "ins",
                                           "kbd",
                                           "label",
                                           "legend",
                                           "li",
                                           "line",
                                           "linearGradient",
                                           "link",
                                           "main",
                                           "map",
                                           "mark",
                                           "marker",
                                           "mask",
                                           "menu",
                                           "meta",
                                           "meter",
                                           "nav",
                                           "noscript",
                                           "object",
                                           "ol",
                                           "optgroup",
                                           "option",
                                           "output",
                                           "p",
                                           "param",
                                           "path",
                                           "pattern",
                                           "picture",
                                           "polygon",
                                           "polyline",
                                           "pre",
                                           "progress",
                                           "q",
                                           "radialGradient",
                                           "rect",
                                           "ruby",
                                           "s",
                                           "samp",
                                           "script",
                                           "section",
                                           "select",
                                           "slot",
                                           "small",
                                           "source",
                                           "span",
                                           "stop",
                                           "strong",
                                           "style",
                                           "sub",
                                           "summary",
                                           "sup",
                                           "svg",
                                           "symbol",
                                           "table",
                                           "tbody",
                                           "td",
                                           "template",
                                           "text",
                                           "textarea",
                                           "tfoot",
                                           "th",
                                           "thead",
                                           "time",
                                           "title",
                                           "tr",
                                           "track",
                                           "tspan",
                                           "tt",
                                           "u",
                                           "ul",
                                           "use",
                                           "var",
                                           "video",
                                           "wbr"};
// A tag's position in the array is its bit number. Inserting a name shifts the numbers after it,
// which is harmless here because the table and the masks are recomputed from the array on each
// build.
constexpr size_t kKnownCount = std::size(kKnownTags);

/// Open-addressed hash table over kKnownTags (FNV-1a, linear probing), built at compile time:
/// every element asks for its tag's index, so a lookup is a hash and usually one compare.
constexpr uint32_t tagHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    // The cast makes bytes from 0x80 up hash the same whether char is signed or unsigned on the
    // platform.
    h ^= static_cast<unsigned char>(c);
    // Unsigned multiplication wraps modulo 2^32, which the hash relies on.
    h *= 16777619u;
  }
  return h;
}

constexpr size_t kTagSlots = 512;
// Keeps the table less than a third full. That keeps probe runs short and guarantees empty slots,
// which are the only thing that stops a lookup for an unknown name.
static_assert(kKnownCount * 3 < kTagSlots);

struct TagTable {
  int16_t slot[kTagSlots];
};

constexpr TagTable buildTagTable() {
  TagTable table{};
  // Value initialisation leaves zeros, and 0 is a real index (that of `a`), so each slot has to be
  // set to -1 before it can count as empty.
  for (int16_t& s : table.slot) s = -1;
  for (size_t i = 0; i < kKnownCount; ++i) {
    // On a collision the name moves to the next free slot, wrapping from 511 to 0. knownTagIndex
    // must probe in the same order, or it could meet an empty slot before the name it looks for.
    size_t at = tagHash(kKnownTags[i]) % kTagSlots;
    while (table.slot[at] >= 0) at = (at + 1) % kTagSlots;
    table.slot[at] = static_cast<int16_t>(i);
  }
  return table;
}
constexpr TagTable kTagTable = buildTagTable();

/// Index of `tag` in kKnownTags, or -1.
constexpr int knownTagIndex(std::string_view tag) {
  // Starts at the tag's home slot and steps forward until it finds the name or an empty slot. The
  // comparison is exact, so `clipPath` is known and `clippath` gives -1.
  for (size_t at = tagHash(tag) % kTagSlots;; at = (at + 1) % kTagSlots) {
    int index = kTagTable.slot[at];
    if (index < 0) return -1;
    if (kKnownTags[index] == tag) return index;
  }
}

/// The names of `table` as a bit mask over kKnownTags.
struct Mask {
  uint64_t words[3] = {};
  // Index 70 is bit 6 of word 1. The test for a negative index comes first, so the -1 of an
  // unknown tag answers false without touching the words.
  constexpr bool has(int index) const { return index >= 0 && (words[index / 64] >> (index % 64)) & 1; }
};
template <size_t N>
constexpr Mask maskOf(const std::array<std::string_view, N>& table) {
  Mask m;
  for (std::string_view name : table) {
    int index = knownTagIndex(name);
    // Needs a known name: -1 would make the shift count negative. The assertion on allKnown below
    // guards the tables that are passed in.
    m.words[index / 64] |= uint64_t(1) << (index % 64);
  }
  return m;
}

template <size_t N>
constexpr bool allKnown(const std::array<std::string_view, N>& table) {
  for (std::string_view name : table)
    if (knownTagIndex(name) < 0) return false;
  return true;
}
static_assert(allKnown(kVoidElements) && allKnown(kAlwaysCloseElements) && allKnown(kInlineElements) &&
              allKnown(kBlockElements));
// Each index must fit into the three 64-bit words of a Mask; more than 192 names would need a
// wider one.
static_assert(kKnownCount <= 3 * 64);

constexpr Mask kAlwaysCloseMask = maskOf(kAlwaysCloseElements);
constexpr Mask kInlineMask = maskOf(kInlineElements);
constexpr Mask kBlockMask = maskOf(kBlockElements);

}  // namespace

// Switching on the length first leaves at most four comparisons and needs no hash. The names are
// spelled out here, so a change to kVoidElements does not reach this function.
bool isVoidElement(std::string_view tag) {
  switch (tag.size()) {
    case 2:
      return tag == "br" || tag == "hr";
    case 3:
      return tag == "col" || tag == "img" || tag == "wbr";
    case 4:
      return tag == "area" || tag == "base" || tag == "link" || tag == "meta";
    case 5:
      return tag == "embed" || tag == "input" || tag == "param" || tag == "track";
    case 6:
      return tag == "source";
    default:
      return false;
  }
}

bool isAlwaysCloseElement(std::string_view tag) {
  return kAlwaysCloseMask.has(knownTagIndex(tag));
}
bool isInlineElement(std::string_view tag) {
  return kInlineMask.has(knownTagIndex(tag));
}
bool isBlockElement(std::string_view tag) {
  return kBlockMask.has(knownTagIndex(tag));
}

// A known tag is answered by its bit alone; others_ is searched only for names outside the table,
// such as custom elements. This matches add, which puts each name in exactly one of the two
// places.
bool TagSet::contains(std::string_view tag) const {
  int index = knownTagIndex(tag);
  if (index >= 0) return (bits_[index / 64] >> (index % 64)) & 1;
  return std::find(others_.begin(), others_.end(), tag) != others_.end();
}

// Adding a tag twice changes nothing: setting a bit again has no effect, and the search keeps
// others_ free of duplicates, which size depends on.
void TagSet::add(std::string_view tag) {
  int index = knownTagIndex(tag);
  if (index >= 0) {
    bits_[index / 64] |= uint64_t(1) << (index % 64);
  } else if (std::find(others_.begin(), others_.end(), tag) == others_.end()) {
    others_.push_back(tag);
  }
}

void TagSet::addAlwaysCloseElements() {
  // Merges whole words, which works because the mask and bits_ number the tags alike. kWords must
  // not exceed the word count of Mask.
  for (size_t w = 0; w < kWords; ++w) bits_[w] |= kAlwaysCloseMask.words[w];
}

void TagSet::addBlockElements() {
  for (size_t w = 0; w < kWords; ++w) bits_[w] |= kBlockMask.words[w];
}

// Known tags are counted as set bits and the rest as list entries; no tag is in both, so the sum
// counts each once.
size_t TagSet::size() const {
  size_t n = others_.size();
  for (uint64_t word : bits_) n += static_cast<size_t>(std::popcount(word));
  return n;
}

// Void elements never get a closing tag. For others it can be dropped only on a last element with
// omitLastClosingTag on. With no mustClose set it is then dropped; with a set,
// omitNestedClosingTags narrows closing to the tags in that set, and without that option the tag
// is always written.
bool shouldCloseTag(std::string_view tag, const ClosingContext& context, const ClosingOptions& options) {
  if (isVoidElement(tag)) return false;
  if (context.isLast && options.omitLastClosingTag) {
    if (!context.mustClose) return false;
    if (options.omitNestedClosingTags) return context.mustClose->contains(tag);
    return true;
  }
  return true;
}

std::optional<TagSet> closeSetForChildren(std::string_view tag, const ClosingContext& context,
                                          const ClosingOptions& options) {
  // An element left unclosed adds no end tag of its own that its children could disturb, so they
  // inherit the surrounding set unchanged, including the case of no set at all.
  if (!shouldCloseTag(tag, context, options)) return context.mustClose;
  TagSet set;
  if (context.mustClose) {
    set = *context.mustClose;
  } else {
    // The always-close tags enter where a set is first started; sets derived from it below carry
    // them along by copying.
    set.addAlwaysCloseElements();
  }
  // An unclosed descendant of the same name would take this element's end tag for itself: in
  // `<div><div>x</div>` the end tag closes the inner div and the outer one stays open.
  set.add(tag);
  // An inline end tag does not reliably close a block still open inside it; an HTML parser ignores
  // `</span>` while an inner `div` is open. Blocks below an inline element therefore have to be
  // closed explicitly.
  if (isInlineElement(tag)) set.addBlockElements();
  return set;
}

}  // namespace jsx::shared
