// The fuzz checks themselves: a check that cannot fail finds nothing, so each fault it claims to
// catch is shown once here on a hand-made case.

#include "../../fuzz/support/checks.h"

#include <gtest/gtest.h>

#include <set>

namespace jsx::robustness {
namespace {

TEST(FuzzChecks, SourceMapValidationCatchesMalformedMaps) {
  const std::string code = "a;\nbb;\n";
  const std::string source = "a;\r\nbb;";
  auto map = [](std::string mappings) {
    return R"({"version":3,"sources":["input.tsx"],"names":[],"mappings":")" + mappings + R"("})";
  };
  struct Row {
    std::string map;
    std::string fault;  // a prefix of the expected fault, empty when the map is valid
  };
  const Row rows[] = {
      {map("AAAA;AACA"), ""},
      {map("AAAA,EAAE;AACA"), ""},
      {map(";;"), ""},
      {map("AAAA;AACA") + "x", "source map is not valid JSON"},
      {R"({"version":2,"mappings":""})", "source map without \"version\":3"},
      {R"({"version":3})", "source map without a mappings string"},
      {map("AA!A"), "source map: bad base64 digit"},
      {map("AAAg"), "source map: truncated VLQ"},
      {map("AA"), "source map: segment with 2 fields"},
      {map("AAAA,CAAC,DAAA"), "source map: segments not sorted"},
      {map("GAAA"), "source map: generated column 3 past the end"},
      {map(";;;AAAA"), "source map: mapping past the last generated line"},
      {map("ACAA"), "source map: source index 1"},
      {map("AAEA"), "source map: original line 2 outside"},
      {map("AAAM"), "source map: original column 6 outside"},
  };
  for (const Row& row : rows) {
    std::string fault = fuzz::checkSourceMap(row.map, code, source);
    EXPECT_EQ(fault.substr(0, row.fault.size()), row.fault) << row.map;
    EXPECT_EQ(fault.empty(), row.fault.empty()) << row.map << " -> " << fault;
  }
}

TEST(FuzzChecks, SelectorBytesReachEverySourceTypeAndOption) {
  std::set<std::string> names;
  for (int b = 0; b < 256; ++b)
    names.insert(fuzz::sourceTypeName(fuzz::sourceTypeFromSelector(static_cast<uint8_t>(b))));
  EXPECT_EQ(names.size(), size_t(fuzz::kLanguageCount * fuzz::kGoalCount));

  std::set<std::string> modes, files;
  bool sawMissingModuleName = false, sawMap = false, sawRenderer = false;
  for (int b0 = 0; b0 < 48; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const uint8_t prefix[4] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1), 0, 0xff};
      pipeline::TransformOptions o = fuzz::transformOptionsFromPrefix(prefix);
      modes.insert(o.generate.value_or("(none)"));
      files.insert(o.filename.value_or("(none)"));
      sawMissingModuleName |= !o.moduleName;
      sawMap |= o.sourceMap.value_or(false);
      sawRenderer |= o.renderers.has_value();
    }
  }
  EXPECT_EQ(modes.size(), 6u);   // four modes, an unknown one, none
  EXPECT_EQ(files.size(), 12u);  // eight extensions, a declaration file, a bad extension, no name, none
  EXPECT_TRUE(sawMissingModuleName && sawMap && sawRenderer);
}

}  // namespace
}  // namespace jsx::robustness
