#include "syntax/parser/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

// Builds whose C++ library lacks floating std::from_chars read numbers through strtod. Both
// paths must give the same bits, or those builds would print different numbers.

namespace jsx::syntax {
namespace {

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct Case {
  const char* text;
  bool hex;
};

const Case kCases[] = {
    {"0", false},
    {"1", false},
    {"0.1", false},
    {"1.5e-3", false},
    {"123456789012345678901234567890", false},
    // halfway between two doubles, and a hair either side of it
    {"9007199254740993", false},
    {"9007199254740993.0000000000000001", false},
    {"9007199254740992.9999999999", false},
    {"2.2250738585072011e-308", false},  // just below the smallest normal: subnormal, a value
    {"4.9406564584124654e-324", false},  // the smallest subnormal
    {"2e-324", false},                   // rounds to zero: out of range
    {"1e-400", false},
    {"1.7976931348623157e308", false},
    {"1.7976931348623159e308", false},
    {"1e400", false},
    {"0.000000000000000000000000000000000000000000001", false},
    {".5", false},
    {"5.", false},
    {"1E+5", false},
    {"ff", true},
    {"0", true},
    {"1fffffffffffff", true},
    {"20000000000001", true},
    {"20000000000003", true},
    {"fffffffffffffc00", true},
    {"fffffffffffffbff", true},
    {"ffffffffffffffffffffffffffffffff", true},
};

void expectSame(const std::string& text, bool hex) {
  bool rangeA = false, rangeB = false;
  double a = hex ? hexTextToDouble(text.data(), text.size(), &rangeA)
                 : decimalTextToDouble(text.data(), text.size(), &rangeA);
  double b = hex ? hexTextToDoubleStrtod(text.data(), text.size(), &rangeB)
                 : decimalTextToDoubleStrtod(text.data(), text.size(), &rangeB);
  ASSERT_EQ(rangeA, rangeB) << text;
  if (!rangeA) {
    EXPECT_EQ(bits(a), bits(b)) << text << ": " << a << " vs " << b;
  }
}

TEST(NumberText, StrtodAgreesOnHardCases) {
  for (const Case& c : kCases) expectSame(c.text, c.hex);
  // A long literal takes the heap buffer.
  expectSame(std::string(400, '7') + ".5e-100", false);
}

TEST(NumberText, StrtodAgreesOnRandomLiterals) {
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 20000; ++i) {
    std::string text = std::to_string(rng() % 100000000000000000ull);
    if (i % 2) text.insert(rng() % text.size() + 1, ".");
    if (i % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 700) - 350);
    expectSame(text, false);
  }
}

}  // namespace
}  // namespace jsx::syntax
