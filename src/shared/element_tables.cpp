#include "shared/element_tables.h"

#include <algorithm>

namespace jsx::shared {

using syntax::JsxNameKind;
using syntax::NodeKind;

namespace {

template <size_t N>
bool contains(const std::array<std::string_view, N>& table, std::string_view tag) {
  return std::find(table.begin(), table.end(), tag) != table.end();
}

}  // namespace

Result<std::string_view> elementTagName(syntax::Arena& arena, const syntax::Node* name) {
  switch (syntax::jsxElementNameKind(name)) {
    case JsxNameKind::Plain:
    case JsxNameKind::Reference:
      if (auto* id = syntax::as<NodeKind::JSXIdentifier>(name)) return id->name;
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
  return genericFailure(std::string(kOnlySimpleElementNames), static_cast<long>(name->span.start));
}

bool isComponentName(const syntax::Node* name) {
  switch (syntax::jsxElementNameKind(name)) {
    case JsxNameKind::Member:
    case JsxNameKind::This:
      return true;
    case JsxNameKind::Reference: {
      auto* id = syntax::as<NodeKind::JSXIdentifier>(name);
      if (!id || id->name.empty()) return false;
      // A non-ASCII first character has a lead byte >= 0x80, so a byte test is a character test.
      char c = id->name[0];
      return (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    }
    case JsxNameKind::Plain:
    case JsxNameKind::Namespaced:
      return false;
  }
  return false;
}

bool isVoidElement(std::string_view tag) {
  switch (tag.size()) {
    case 2: return tag == "br" || tag == "hr";
    case 3: return tag == "col" || tag == "img" || tag == "wbr";
    case 4: return tag == "area" || tag == "base" || tag == "link" || tag == "meta";
    case 5: return tag == "embed" || tag == "input" || tag == "param" || tag == "track";
    case 6: return tag == "source";
    default: return false;
  }
}

bool isAlwaysCloseElement(std::string_view tag) { return contains(kAlwaysCloseElements, tag); }
bool isInlineElement(std::string_view tag) { return contains(kInlineElements, tag); }
bool isBlockElement(std::string_view tag) { return contains(kBlockElements, tag); }

bool TagSet::contains(std::string_view tag) const {
  return std::find(names_.begin(), names_.end(), tag) != names_.end();
}

void TagSet::add(std::string_view tag) {
  if (!contains(tag)) names_.push_back(tag);
}

void TagSet::addAlwaysCloseElements() {
  if (hasAlwaysClose_) return;
  // The table's names are distinct: a fresh set takes them without lookups.
  if (names_.empty()) names_.assign(kAlwaysCloseElements.begin(), kAlwaysCloseElements.end());
  else for (std::string_view name : kAlwaysCloseElements) add(name);
  hasAlwaysClose_ = true;
}

void TagSet::addBlockElements() {
  if (hasBlocks_) return;
  for (std::string_view name : kBlockElements) add(name);
  hasBlocks_ = true;
}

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
  if (!shouldCloseTag(tag, context, options)) return context.mustClose;
  TagSet set;
  if (context.mustClose) {
    set = *context.mustClose;
  } else {
    set.addAlwaysCloseElements();
  }
  set.add(tag);
  if (isInlineElement(tag)) set.addBlockElements();
  return set;
}

}  // namespace jsx::shared
