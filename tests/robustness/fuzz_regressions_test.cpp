// Replays every input under fuzz/regressions/<target>/ through the same check its fuzz target
// runs: each file is a fuzz input that once showed a fault, and must now pass.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "../../fuzz/support/checks.h"

namespace jsx::robustness {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(std::string_view input);

// The first byte selects the source type and the rest is the source text. An empty file has no
// selector byte, so it passes before input[0] is read.
std::string replayParse(std::string_view input) {
  if (input.empty()) return {};
  return fuzz::checkParse(input.substr(1), fuzz::sourceTypeFromSelector(static_cast<uint8_t>(input[0])));
}

std::string replayRoundTrip(std::string_view input) {
  if (input.empty()) return {};
  return fuzz::checkRoundTrip(input.substr(1), fuzz::sourceTypeFromSelector(static_cast<uint8_t>(input[0])));
}

std::string replayTransform(std::string_view input) {
  // The leading kTransformPrefix bytes encode the options. A shorter input passes at once, since
  // substr would throw and the option reader could run past the end.
  if (input.size() < fuzz::kTransformPrefix) return {};
  return fuzz::checkTransform(
      input.substr(fuzz::kTransformPrefix),
      fuzz::transformOptionsFromPrefix(reinterpret_cast<const uint8_t*>(input.data())));
}

// Keys are the directory names under fuzz/regressions, so a new target directory needs an entry
// here.
const std::map<std::string, Check>& checks() {
  static const std::map<std::string, Check> kChecks = {
      {"parse", replayParse},
      {"roundtrip", replayRoundTrip},
      {"transform", replayTransform},
  };
  return kChecks;
}

TEST(FuzzRegressions, EveryKeptInputPassesItsCheck) {
  fs::path root = fs::path(JSX_SOURCE_DIR) / "fuzz" / "regressions";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    std::string target = dir.path().filename().string();
    auto check = checks().find(target);
    // A directory without a replay function fails the test instead of being skipped, so its inputs
    // cannot go unchecked unnoticed.
    ASSERT_NE(check, checks().end()) << "no replay for regression inputs of target " << target;
    for (const auto& file : fs::directory_iterator(dir.path())) {
      if (!file.is_regular_file() || file.path().filename().string()[0] == '.') continue;
      // Binary mode keeps the bytes exact; newline translation could change the source text or the
      // leading option bytes.
      std::ifstream in(file.path(), std::ios::binary);
      std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(check->second(input), "") << file.path();
    }
  }
}

}  // namespace
}  // namespace jsx::robustness
