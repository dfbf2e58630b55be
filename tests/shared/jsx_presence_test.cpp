// The `<` map that lets the transformers skip source without JSX.

#include "shared/jsx_presence.h"

#include <gtest/gtest.h>

#include <string>

namespace jsx::shared {
namespace {

TEST(JsxPresence, AnswersRangesAroundEveryMark) {
  // `<` at 0, 17, 1040 and 3000 of a 4,000-byte source: around block and word edges.
  std::string source(4000, ' ');
  for (size_t at : {0, 17, 1040, 3000}) source[at] = '<';
  JsxPresence presence(source);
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
}

TEST(JsxPresence, SourceWithoutMarks) {
  JsxPresence empty("");
  EXPECT_FALSE(empty.mayHoldJsx(0, 0));
  JsxPresence plain("const a = b > c;");
  EXPECT_FALSE(plain.mayHoldJsx(0, 16));
}

}  // namespace
}  // namespace jsx::shared
