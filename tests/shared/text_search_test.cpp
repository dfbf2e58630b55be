#include "shared/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace jsx::shared {
namespace {

// The search takes sixteen candidate positions at a time and the rest one by one, so the needle
// is put at every position of texts around those sizes, whole, cut off by the end, and as a
// near miss whose first and last bytes match; std::string_view::find is the reference.
TEST(ContainsText, AgreesWithFindAtEveryPositionAndSize) {
  for (std::string needle : {"this", "@static", "t", "ts", "aa"}) {
    std::string nearMiss = needle;
    if (nearMiss.size() > 2) nearMiss[1] = 'x';
    for (size_t size = 0; size <= 40; ++size) {
      for (size_t at = 0; at <= size; ++at) {
        for (const std::string* piece : {&needle, &nearMiss}) {
          std::string text(size, 't');
          for (size_t k = 0; k < size; k += 3) text[k] = 's';
          text.replace(at, std::min(piece->size(), size - at), piece->substr(0, size - at));
          EXPECT_EQ(containsText(text, needle), std::string_view(text).find(needle) != std::string_view::npos)
              << "needle " << needle << " in " << text;
        }
      }
    }
  }
}

TEST(ContainsText, EmptyNeedleIsEverywhere) {
  EXPECT_TRUE(containsText("", ""));
  EXPECT_TRUE(containsText("abc", ""));
  EXPECT_FALSE(containsText("", "a"));
  EXPECT_FALSE(containsText("thi", "this"));
}

}  // namespace
}  // namespace jsx::shared
