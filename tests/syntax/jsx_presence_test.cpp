// The map of where JSX begins, which lets the transformers skip source without JSX.

#include "syntax/ast/jsx_presence.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/parser/parser.h"

namespace jsx::syntax {
namespace {

TEST(JsxPresence, AnswersRangesAroundEveryMark) {
  // Marks at 0, 17, 1040 and 3000 of a 4,000-byte source: around block and word edges.
  JsxPresence presence(4000);
  for (uint32_t at : {0u, 17u, 1040u, 3000u}) presence.mark(at);
  struct Row {
    uint32_t start, end;
    bool maybe;
  };
  const Row rows[] = {
      // A mark answers for its whole 16-byte block: 1..16 shares the block of 0.
      {0, 1, true},        {1, 16, true},    {16, 17, true},     {18, 32, true},      {32, 1024, false},
      {32, 1040, false},   {32, 1041, true}, {1041, 2992, true}, {1056, 2992, false}, {1056, 2993, true},
      {3008, 4000, false}, {5, 5, false},    {0, 4000, true},    {3008, 9000, true},  // past the end:
                                                                                      // unknown, so maybe
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.start) + ".." + std::to_string(r.end));
    EXPECT_EQ(presence.mayHoldJsx(r.start, r.end), r.maybe);
  }
  EXPECT_TRUE(presence.any());
}

TEST(JsxPresence, TheParserMarksElementsAndFragmentsOnly) {
  // Comparisons and type arguments are not JSX; nested elements are each marked.
  std::string source =
      "const a = b < c;                \n"
      "const d = f<T>(x) < g<U>;       \n"
      "const e = <div>{f(() => <><i/></>)}</div>;";
  Arena arena;
  ParseResult parsed = parse(arena, source, SourceType{Language::TypeScript, ModuleGoal::Module, true});
  ASSERT_TRUE(parsed.diagnostics.empty()) << parsed.diagnostics[0].message;
  ASSERT_TRUE(parsed.jsx.any());
  // The first two lines fill four 16-byte blocks; the element's block is the fifth.
  uint32_t third = static_cast<uint32_t>(source.find("const e"));
  EXPECT_FALSE(parsed.jsx.mayHoldJsx(0, 64));
  uint32_t arrow = static_cast<uint32_t>(source.find("() =>", third));
  EXPECT_TRUE(parsed.jsx.mayHoldJsx(arrow, arrow + 16));

  ParseResult none = parse(arena, "const a = b > c;", SourceType{});
  EXPECT_FALSE(none.jsx.any());
  EXPECT_FALSE(none.jsx.mayHoldJsx(0, 16));
}

}  // namespace
}  // namespace jsx::syntax
