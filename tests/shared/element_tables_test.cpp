#include "shared/element_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jsx::shared {
namespace {

using syntax::Arena;
using syntax::Node;
using syntax::NodeKind;

Node* jsxId(Arena& arena, std::string_view name) {
  auto* id = syntax::make<NodeKind::JSXIdentifier>(arena, {3, 3 + uint32_t(name.size())});
  id->name = name;
  return id;
}

Node* jsxNamespaced(Arena& arena, std::string_view ns, std::string_view name) {
  auto* n = syntax::make<NodeKind::JSXNamespacedName>(arena, {});
  n->ns = jsxId(arena, ns);
  n->name = jsxId(arena, name);
  return n;
}

Node* jsxMember(Arena& arena, std::string_view object, std::string_view property) {
  auto* n = syntax::make<NodeKind::JSXMemberExpression>(arena, {7, 9});
  n->object = jsxId(arena, object);
  n->property = jsxId(arena, property);
  return n;
}

TEST(ElementNames, TagNamesAndComponents) {
  Arena arena;
  struct Case {
    Node* name;
    bool component;
    const char* tag;  // null: elementTagName fails
  };
  const Case cases[] = {
      {jsxId(arena, "div"), false, "div"},
      {jsxId(arena, "my-widget"), false, "my-widget"},
      {jsxId(arena, "Foo-bar"), false, "Foo-bar"},
      {jsxId(arena, "Foo"), true, "Foo"},
      {jsxId(arena, "_foo"), true, "_foo"},
      {jsxId(arena, "$foo"), true, "$foo"},
      {jsxId(arena, "BR"), true, "BR"},
      {jsxId(arena, "bR"), false, "bR"},
      {jsxId(arena, "\xC3\x84rger"), false, "\xC3\x84rger"},
      {jsxId(arena, "9x"), false, "9x"},
      {jsxNamespaced(arena, "svg", "rect"), false, "svg:rect"},
      {jsxNamespaced(arena, "Xlink", "Href"), false, "Xlink:Href"},
      {jsxId(arena, "this"), true, nullptr},
      {jsxMember(arena, "ui", "Button"), true, nullptr},
      {jsxMember(arena, "a", "b-c"), true, nullptr},
  };
  for (const Case& c : cases) {
    std::string label = c.tag ? c.tag : std::string(syntax::kindName(c.name->type));
    EXPECT_EQ(isComponentName(c.name), c.component) << label;
    Result<std::string_view> tag = elementTagName(arena, c.name);
    if (c.tag) {
      ASSERT_TRUE(tag.ok()) << label;
      EXPECT_EQ(tag.value(), c.tag);
    } else {
      ASSERT_FALSE(tag.ok()) << label;
      EXPECT_EQ(tag.error().reason,
                "Only simple JSX element names are implemented in the AST-native milestone");
      EXPECT_EQ(tag.error().status, ErrorStatus::GenericFailure);
      EXPECT_EQ(tag.error().offset, long(c.name->span.start));
    }
  }
  EXPECT_FALSE(isVoidElement("svg:rect") || isInlineElement("svg:rect") || isBlockElement("svg:rect") ||
               isAlwaysCloseElement("svg:rect"));
}

TEST(ElementTables, VoidTestMatchesTheTableExactly) {
  std::vector<std::string> probes;
  for (auto table :
       {std::vector<std::string_view>(kVoidElements.begin(), kVoidElements.end()),
        std::vector<std::string_view>(kInlineElements.begin(), kInlineElements.end()),
        std::vector<std::string_view>(kBlockElements.begin(), kBlockElements.end()),
        std::vector<std::string_view>(kAlwaysCloseElements.begin(), kAlwaysCloseElements.end())}) {
    for (std::string_view name : table) {
      std::string n(name);
      probes.push_back(n);
      probes.push_back(n + "x");
      probes.push_back(n.substr(0, n.size() - 1));
      std::string upper = n;
      upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
      probes.push_back(upper);
    }
  }
  probes.insert(probes.end(), {"", "b", "sourcex", "colgroup", "keygen", "menuitem", "frame", "image"});
  for (const std::string& probe : probes) {
    bool inTable = false;
    for (std::string_view name : kVoidElements) inTable = inTable || name == probe;
    EXPECT_EQ(isVoidElement(probe), inTable) << probe;
  }
  EXPECT_TRUE(isVoidElement("img"));
  EXPECT_FALSE(isVoidElement("bR"));
  EXPECT_TRUE(isInlineElement("a") && isAlwaysCloseElement("a"));
  EXPECT_TRUE(isBlockElement("table") && isAlwaysCloseElement("table"));
  EXPECT_TRUE(isVoidElement("br") && isInlineElement("br"));
}

ClosingContext lastIn(std::optional<TagSet> set) {
  return ClosingContext{std::move(set), true};
}
ClosingContext notLastIn(std::optional<TagSet> set) {
  return ClosingContext{std::move(set), false};
}

TagSet alwaysPlus(std::initializer_list<std::string_view> extra) {
  TagSet set;
  for (std::string_view name : kAlwaysCloseElements) set.add(name);
  for (std::string_view name : extra) set.add(name);
  return set;
}

TEST(ShouldCloseTag, DefaultsAndOptions) {
  const ClosingOptions defaults;
  const ClosingOptions keepLast{false, false};
  const ClosingOptions nested{true, true};
  const std::optional<TagSet> none;
  const TagSet withDiv = alwaysPlus({"div"});

  // Void elements never close, whatever the options.
  for (const ClosingOptions& options : {defaults, keepLast, nested}) {
    EXPECT_FALSE(shouldCloseTag("img", lastIn(none), options));
    EXPECT_FALSE(shouldCloseTag("img", notLastIn(withDiv), options));
  }
  // Defaults: non-last closes; last closes only inside a must-close set.
  EXPECT_TRUE(shouldCloseTag("span", notLastIn(none), defaults));
  EXPECT_FALSE(shouldCloseTag("span", lastIn(none), defaults));
  EXPECT_TRUE(shouldCloseTag("span", lastIn(withDiv), defaults));
  EXPECT_TRUE(shouldCloseTag("p", lastIn(withDiv), defaults));
  // omitLastClosingTag off: every non-void element closes.
  EXPECT_TRUE(shouldCloseTag("span", lastIn(none), keepLast));
  EXPECT_TRUE(shouldCloseTag("bR", lastIn(none), keepLast));
  // omitNestedClosingTags: a last element closes only when the set names it.
  EXPECT_TRUE(shouldCloseTag("b", lastIn(withDiv), nested));
  EXPECT_FALSE(shouldCloseTag("p", lastIn(withDiv), nested));
  EXPECT_TRUE(shouldCloseTag("div", lastIn(withDiv), nested));
  EXPECT_FALSE(shouldCloseTag("div", lastIn(none), nested));
  EXPECT_TRUE(shouldCloseTag("p", notLastIn(withDiv), nested));
  // Names are compared exactly.
  EXPECT_FALSE(shouldCloseTag("DIV", lastIn(withDiv), nested));
}

TEST(CloseSetForChildren, SeedsExtendsAndPassesThrough) {
  const ClosingOptions defaults;
  const ClosingOptions nested{true, true};

  // A closed span starts from the always-close seed, adds itself and every block name.
  std::optional<TagSet> span = closeSetForChildren("span", notLastIn(std::nullopt), defaults);
  ASSERT_TRUE(span);
  std::vector<std::string_view> expected(kAlwaysCloseElements.begin(), kAlwaysCloseElements.end());
  expected.push_back("span");
  for (std::string_view name : kBlockElements) {
    if (name != "table" && name != "fieldset") expected.push_back(name);  // already in the seed
  }
  for (std::string_view name : expected) EXPECT_TRUE(span->contains(name)) << name;
  EXPECT_EQ(span->size(), expected.size());
  EXPECT_EQ(span->size(), 21u + 1u + 34u - 2u);
  EXPECT_FALSE(span->contains("td"));

  // A closed div adds only itself.
  std::optional<TagSet> div = closeSetForChildren("div", notLastIn(std::nullopt), defaults);
  ASSERT_TRUE(div);
  EXPECT_EQ(div->size(), 22u);
  EXPECT_TRUE(div->contains("div"));
  EXPECT_FALSE(div->contains("p"));

  // An existing set is copied and extended; a name already present is not repeated.
  std::optional<TagSet> inner = closeSetForChildren("b", notLastIn(div), defaults);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->size(), 22u + 34u - 3u);  // b is inline: blocks join, minus div, table, fieldset
  EXPECT_EQ(div->size(), 22u);               // the parent's set is untouched
  EXPECT_EQ(closeSetForChildren("div", notLastIn(div), defaults)->size(), 22u);

  // Names outside the common tables are held too, once each, and copied with the set.
  std::optional<TagSet> custom = closeSetForChildren("my-widget", notLastIn(div), defaults);
  ASSERT_TRUE(custom);
  EXPECT_TRUE(custom->contains("my-widget") && custom->contains("div"));
  EXPECT_FALSE(custom->contains("my-widge"));
  std::optional<TagSet> again = closeSetForChildren("my-widget", notLastIn(custom), defaults);
  EXPECT_EQ(again->size(), 23u);
  EXPECT_TRUE(closeSetForChildren("x-other", notLastIn(again), defaults)->contains("my-widget"));

  // An element that is not closed hands its context's set on unchanged.
  EXPECT_FALSE(closeSetForChildren("span", lastIn(std::nullopt), defaults));
  std::optional<TagSet> passed = closeSetForChildren("p", lastIn(alwaysPlus({"div"})), nested);
  ASSERT_TRUE(passed);
  EXPECT_EQ(passed->size(), 22u);
  EXPECT_FALSE(passed->contains("p"));
  // Void elements are never closed, so they pass the set on as well.
  EXPECT_FALSE(closeSetForChildren("img", notLastIn(std::nullopt), defaults));
}

/// A small template tree of elements only, closed by the two rules the way the DOM template
/// builder applies them: each child's context carries the parent's children set, and `isLast`
/// marks the last child.
struct Tree {
  std::string tag;
  std::vector<Tree> children;
};

void render(std::string& out, const Tree& tree, const ClosingContext& context,
            const ClosingOptions& options) {
  out += "<" + tree.tag + ">";
  ClosingContext childContext{closeSetForChildren(tree.tag, context, options), false};
  for (size_t i = 0; i < tree.children.size(); ++i) {
    childContext.isLast = i + 1 == tree.children.size();
    render(out, tree.children[i], childContext, options);
  }
  if (shouldCloseTag(tree.tag, context, options)) out += "</" + tree.tag + ">";
}

TEST(ClosingRules, OmittedClosingTagsInNestedTemplates) {
  // <div><p><span/></p><ul><li/></ul></div>
  Tree tree{"div", {{"p", {{"span", {}}}}, {"ul", {{"li", {}}}}}};
  struct Case {
    ClosingOptions options;
    const char* expected;
  };
  const Case cases[] = {
      // The span is last but inside the explicitly closed p, so it keeps its closing tag.
      {{true, false}, "<div><p><span></span></p><ul><li>"},
      {{false, false}, "<div><p><span></span></p><ul><li></li></ul></div>"},
      // With nested omission the set decides, and it does not name span.
      {{true, true}, "<div><p><span></p><ul><li>"},
  };
  for (const Case& c : cases) {
    std::string out;
    render(out, tree, ClosingContext{std::nullopt, true}, c.options);
    EXPECT_EQ(out, c.expected);
  }
  // Inside a closed inline element a last block child keeps its closing tag under nested
  // omission; a last inline child does not.
  Tree inlineTree{"section", {{"a", {{"div", {}}}}, {"b", {{"span", {}}}}, {"i", {}}}};
  std::string out;
  render(out, inlineTree, ClosingContext{std::nullopt, true}, {true, true});
  EXPECT_EQ(out, "<section><a><div></div></a><b><span></b><i>");
}

}  // namespace
}  // namespace jsx::shared
