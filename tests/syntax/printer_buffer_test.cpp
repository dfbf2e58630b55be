#include "syntax/printer/printer_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace jsx::syntax {
namespace {

// The buffer starts small or sized for the expected output and grows past it (from malloc'd
// room to mapped room, then remapped): every way of writing must keep the bytes written so far,
// and take() must hand over exactly them.
TEST(OutputBuffer, KeepsEveryByteAcrossGrowthAndHandsThemOver) {
  for (size_t expected : {size_t(0), size_t(100), size_t(3) << 20}) {
    OutputBuffer out(expected);
    std::string want;
    for (size_t i = 0; want.size() < (size_t(9) << 20); ++i) {
      switch (i % 5) {
        case 0:
          out.push_back(static_cast<char>('a' + i % 26));
          want.push_back(static_cast<char>('a' + i % 26));
          break;
        case 1: {
          std::string piece(1 + i % 40, static_cast<char>('A' + i % 26));
          out.append(piece);
          want += piece;
          break;
        }
        case 2:
          out.append(1 + i % 20, '\t');
          want.append(1 + i % 20, '\t');
          break;
        case 3: {
          char* p = out.room(7);
          std::memcpy(p, "0123456", 7);
          out.commit(7);
          want += "0123456";
          break;
        }
        default:
          if (i % 1000 == 4) {
            // A long run at once (a large template or comment).
            std::string run(70000, static_cast<char>('0' + i % 10));
            out.append(run);
            want += run;
          }
      }
      ASSERT_EQ(out.size(), want.size());
    }
    ASSERT_TRUE(out.endsWith(want.substr(want.size() - 30)));
    OutputText text = out.take();
    EXPECT_EQ(text.size(), want.size());
    EXPECT_TRUE(text.view() == want) << "expected " << expected;
    // The buffer is empty and usable afterwards; the text owns its bytes.
    EXPECT_TRUE(out.empty());
    out.append("next");
    EXPECT_EQ(std::string_view(out.data(), out.size()), "next");
    OutputText moved = std::move(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(moved.str(), want);
  }
}

TEST(OutputBuffer, EmptyTextReadsAsAnEmptyString) {
  OutputText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.view(), "");
  EXPECT_NE(none.data(), nullptr);
  OutputBuffer out;
  OutputText taken = out.take();
  EXPECT_EQ(taken.str(), "");
  EXPECT_EQ(OutputText(std::string_view("a\0b", 3)).view(), std::string_view("a\0b", 3));
}

}  // namespace
}  // namespace jsx::syntax
