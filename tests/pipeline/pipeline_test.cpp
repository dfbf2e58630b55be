/*
 * Feeds small inputs to the filename, source position and option helpers and, last, to transform()
 * itself, comparing each answer with values written out by hand. Most tests loop over a local
 * table, so a new case is usually one more row, and a trace or a streamed message names the row
 * that failed. The option tests instead change one TransformOptions object step by step, so their
 * later checks depend on the assignments above them. No state passes from one test to another.
 */
#include "pipeline/pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/source_position.h"
#include "pipeline/source_type.h"
#include "pipeline/transform_options.h"
#include "syntax/ast/ast.h"

namespace jsx::pipeline {
namespace {

using syntax::Language;
using syntax::ModuleGoal;

// Language, module goal and the JSX flag all follow from the last path component, and extensions
// in directory names play no part.
TEST(SourceType, FromFilename) {
  struct Row {
    const char* filename;
    Language language;
    ModuleGoal goal;
    bool jsx;
  };
  // A trailing slash or "." component is skipped, so "dir.js/App.tsx/." is judged as App.tsx. The
  // declaration rows turn on the full ".d.ts" ending: ".d.ts" alone is a declaration file, while
  // "d.ts" and "a.xd.ts" are plain TypeScript. "a.d.tsx" and "a.d.js" show that the ".d" counts
  // for nothing before other extensions.
  const Row rows[] = {
      {"a.js", Language::JavaScript, ModuleGoal::Unambiguous, false},
      {"a.mjs", Language::JavaScript, ModuleGoal::Module, false},
      {"a.cjs", Language::JavaScript, ModuleGoal::CommonJS, false},
      {"src/App.jsx", Language::JavaScript, ModuleGoal::Unambiguous, true},
      {"a.ts", Language::TypeScript, ModuleGoal::Unambiguous, false},
      {"a.mts", Language::TypeScript, ModuleGoal::Module, false},
      {"a.cts", Language::TypeScript, ModuleGoal::CommonJS, false},
      {"/abs/path/App.tsx", Language::TypeScript, ModuleGoal::Unambiguous, true},
      {"types.d.ts", Language::TypeScriptDeclaration, ModuleGoal::Unambiguous, false},
      {"types.d.mts", Language::TypeScriptDeclaration, ModuleGoal::Module, false},
      {"types.d.cts", Language::TypeScriptDeclaration, ModuleGoal::CommonJS, false},
      {"C:\\src\\App.jsx", Language::JavaScript, ModuleGoal::Unambiguous, true},
      {"dir.js/App.tsx/.", Language::TypeScript, ModuleGoal::Unambiguous, true},
      {"dir/App.tsx/", Language::TypeScript, ModuleGoal::Unambiguous, true},
      {"a.b.jsx", Language::JavaScript, ModuleGoal::Unambiguous, true},
      {"d.ts", Language::TypeScript, ModuleGoal::Unambiguous, false},
      {".d.ts", Language::TypeScriptDeclaration, ModuleGoal::Unambiguous, false},
      {"a.d.tsx", Language::TypeScript, ModuleGoal::Unambiguous, true},
      {"a.d.js", Language::JavaScript, ModuleGoal::Unambiguous, false},
      {"a.xd.ts", Language::TypeScript, ModuleGoal::Unambiguous, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filename);
    Result<syntax::SourceType> type = sourceTypeFromFilename(std::string(row.filename));
    // Stops the test on a failed result, because the lines below read the value, which exists only
    // on success.
    ASSERT_TRUE(type.ok()) << type.error().reason;
    EXPECT_EQ(type->language, row.language);
    EXPECT_EQ(type->goal, row.goal);
    EXPECT_EQ(type->jsx, row.jsx);
  }

  // An absent name is not an error, unlike the empty name rejected in the next test: it gives
  // TypeScript with JSX on.
  Result<syntax::SourceType> none = sourceTypeFromFilename(std::nullopt);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->language, Language::TypeScript);
  EXPECT_EQ(none->goal, ModuleGoal::Unambiguous);
  EXPECT_TRUE(none->jsx);
}

// Two failures are told apart: a path with no usable last component, and a name whose extension is
// not one of the accepted ones. Both carry the same status, so only the reason separates them.
TEST(SourceType, RejectedFilenames) {
  struct Row {
    const char* filename;
    const char* message;
  };
  // Matching is case-sensitive and looks at the end of the name, so "a.JSX" and "a.jsx.map" both
  // fail. ".jsx" fails too, although ".d.ts" is accepted in the table above.
  const Row rows[] = {
      {"", kInvalidFileName},
      {"/", kInvalidFileName},
      {"a/..", kInvalidFileName},
      {"..", kInvalidFileName},
      {".", kInvalidFileName},
      {"//", kInvalidFileName},
      {"README", kInvalidFileExtension},
      {"a.JSX", kInvalidFileExtension},
      {"a.Tsx", kInvalidFileExtension},
      {"a.json", kInvalidFileExtension},
      {".jsx", kInvalidFileExtension},
      {"a.", kInvalidFileExtension},
      {"a.jsx.map", kInvalidFileExtension},
      {"a.d.tsx.x", kInvalidFileExtension},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filename);
    Result<syntax::SourceType> type = sourceTypeFromFilename(std::string(row.filename));
    ASSERT_FALSE(type.ok());
    EXPECT_EQ(type.error().reason, row.message);
    EXPECT_EQ(type.error().status, ErrorStatus::GenericFailure);
  }
}

// Offsets count UTF-8 bytes from 0, lines count from 1, and columns count UTF-16 units from 0.
TEST(SourcePosition, LinesAndUtf16Columns) {
  struct Row {
    std::string source;
    size_t offset;
    uint32_t line;
    uint32_t column;
  };
  const Row rows[] = {
      {"abc", 0, 1, 0},
      {"abc", 2, 1, 2},
      {"a\nbc", 3, 2, 1},
      {"a\r\nbc", 4, 2, 1},
      {"a\r\nbc", 2, 1, 2},  // between \r and \n: still the first line
      {"a\rbc", 3, 2, 1},
      {"a\xE2\x80\xA8"
       "b",
       4, 2, 0},                       // U+2028 ends a line
      {"\xC3\xA9x", 2, 1, 1},          // é is one UTF-16 unit
      {"\xF0\x9F\x98\x80x", 4, 1, 2},  // an astral character is two
      {"\xE2\x82\xAC"
       "x",
       3, 1, 1},         // € is one
      {"ab", 99, 1, 2},  // clamped to the end
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    SourcePosition pos = positionOf(row.source, row.offset);
    EXPECT_EQ(pos.line, row.line);
    EXPECT_EQ(pos.column, row.column);
  }
}

// Resolves an untouched options object first, then the same object with some fields set, to tell
// unset fields from explicit ones.
TEST(TransformOptions, DomDefaultsAndExplicitValues) {
  TransformOptions options;
  shared::DomOptions defaults = resolveDomOptions(options, {});
  EXPECT_EQ(defaults.staticMarker, "@static");
  EXPECT_TRUE(defaults.delegatedEvents.empty());
  EXPECT_FALSE(defaults.hydratable);
  EXPECT_FALSE(defaults.dev);
  EXPECT_TRUE(defaults.contextToCustomElements && defaults.delegateEvents && defaults.omitQuotes &&
              defaults.omitAttributeSpacing && defaults.inlineStyles && defaults.effectWrapper &&
              defaults.wrapConditionals && defaults.memoWrapper && defaults.omitLastClosingTag);
  EXPECT_FALSE(defaults.omitNestedClosingTags);

  // Only the opposite of the default changes a boolean; an empty marker is kept.
  options.effectWrapper = false;
  // Restates the default, as hydratable does below, and must change nothing; effectWrapper and
  // omitNestedClosingTags are the two that flip.
  options.inlineStyles = true;
  options.omitNestedClosingTags = true;
  options.hydratable = false;
  options.staticMarker = "";
  // The repeated name checks that the list is passed on as given, without removing duplicates.
  options.delegatedEvents = std::vector<std::string>{"scroll", "scroll"};
  shared::DomOptions dom = resolveDomOptions(options, {"Panel"});
  EXPECT_FALSE(dom.effectWrapper);
  EXPECT_TRUE(dom.inlineStyles && dom.memoWrapper && dom.wrapConditionals && dom.delegateEvents);
  EXPECT_TRUE(dom.omitNestedClosingTags);
  EXPECT_FALSE(dom.hydratable);
  EXPECT_EQ(dom.staticMarker, "");
  EXPECT_EQ(dom.delegatedEvents, (std::vector<std::string>{"scroll", "scroll"}));
  EXPECT_EQ(dom.builtIns, (std::vector<std::string>{"Panel"}));
}

// The mode name must match exactly: other case, a trailing space or an empty string gives no mode,
// and only an absent option falls back to Dom.
TEST(TransformOptions, GenerateModeIsExact) {
  struct Row {
    std::optional<std::string> generate;
    std::optional<GenerateMode> mode;
  };
  const Row rows[] = {
      {std::nullopt, GenerateMode::Dom},
      {"dom", GenerateMode::Dom},
      {"ssr", GenerateMode::Ssr},
      {"universal", GenerateMode::Universal},
      {"dynamic", GenerateMode::Dynamic},
      {"DOM", std::nullopt},
      {"dom ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    TransformOptions options;
    options.generate = row.generate;
    // Compares two optionals, so a row expecting nullopt passes only when no mode is returned.
    EXPECT_EQ(generateMode(options), row.mode) << row.generate.value_or("(absent)");
  }
}

TEST(TransformOptions, DynamicTakesTheFirstRendererNamedDom) {
  TransformOptions options;
  options.builtIns = std::vector<std::string>{"For"};
  // Without a renderer list there is no configuration, even though builtIns is set.
  EXPECT_FALSE(selectDynamicConfiguration(options, "r").has_value());

  // "DOM" is passed over because of its case. The second entry wins over the third by position,
  // and as it names no module of its own, the "r" argument is used for it.
  options.renderers = std::vector<RendererOption>{
      {"DOM", std::nullopt, {"p"}},
      {"dom", std::nullopt, {"div", "div"}},
      {"dom", std::string("x"), {"span"}},
  };
  std::optional<DynamicConfiguration> config = selectDynamicConfiguration(options, "r");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->elements, (std::vector<std::string>{"div", "div"}));
  EXPECT_EQ(config->domModuleName, "r");
  EXPECT_EQ(config->dom.builtIns, (std::vector<std::string>{"For"}));

  // Removes the entry that won, leaving the one with its own module name, which must now take
  // precedence over "r".
  options.renderers->erase(options.renderers->begin() + 1);
  config = selectDynamicConfiguration(options, "r");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->domModuleName, "x");
}

TEST(Transform, RuntimeHeaderGoesAfterTheFilesOwnHeaderAndShiftsTheMap) {
  // The DOM output is printed a statement at a time and the imports and templates go in at the
  // end: after the hashbang, a licence or comments set apart by a blank line, and directives,
  // before anything else; every mapping after them moves down by their lines.
  struct Row {
    const char* input;
    const char* code;
    // One semicolon ends each generated line. In the last row ";;AAAA,MAAM,KAAK" skips the import
    // and the template line, then maps columns 0, 6 and 11 of the third line to the same columns
    // of the input: const, el and the element.
    const char* mappings;
  };
  const Row rows[] = {
      {"#!/usr/bin/env node\n/* @license MIT */\n\n\"use strict\";\nconst a = <div onClick={f} />; // "
       "trailing\n// the end\n",
       "#!/usr/bin/env node\n/* @license MIT */\n\"use strict\";\nimport { template as _$template } from "
       "\"r\";\n"
       "import { addEvent as _$addEvent } from \"r\";\nimport { delegateEvents as _$delegateEvents } from "
       "\"r\";\nvar _tmpl$ = /* @__PURE__ */ _$template(`<div>`);\n"
       "var _el$ = _tmpl$();\n_$addEvent(_el$, \"click\", f, true);\nconst a = _el$; // trailing\n"
       "_$delegateEvents([\"click\"]);\n// the end",
       ";;AAGA;;;;;AACU,IAAA,OAAA;AAAcA,WAAAA,MAAA,SAAA,GAAA;AAAxB,MAAM,IAAI"},
      {"// file header\n\n// about App\nexport const App = () => <p>{x}</p>;\n",
       "// file header\nimport { template as _$template } from \"r\";\nimport { insert as _$insert } from "
       "\"r\";\n"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p>`);\n// about App\nexport const App = () => (() => {\n"
       "\tvar _el$ = _tmpl$();\n\t_$insert(_el$, x);\n\treturn _el$;\n})();",
       ";;;;;AAGA,OAAO,MAAM,MAAM,MAAM,CAAA,MAAA;CAAA,IAAA,OAAA;CAAG,SAAA,MAAC;CAAJ,OAAA"},
      {"\"use client\";\nconst el = <b />;\n",
       "\"use client\";\nimport { template as _$template } from \"r\";\nvar _tmpl$ = /* @__PURE__ */ "
       "_$template(`<b>`);\nconst el = _tmpl$();",
       "AAAA;;;AACA,MAAM,KAAK"},
      {"const el = <b />;",
       "import { template as _$template } from \"r\";\nvar _tmpl$ = /* @__PURE__ */ _$template(`<b>`);\n"
       "const el = _tmpl$();",
       ";;AAAA,MAAM,KAAK"},
  };
  for (const Row& row : rows) {
    TransformOptions options;
    // The .jsx name selects JavaScript with JSX, and "r" is the module that the expected imports
    // name.
    options.filename = "a.jsx";
    options.moduleName = "r";
    options.sourceMap = true;
    Result<TransformResult> result = transform(row.input, options);
    ASSERT_TRUE(result) << row.input << ": " << result.error().reason;
    EXPECT_EQ(result->code.view(), row.code) << row.input;
    ASSERT_TRUE(result->map);
    const std::string map(result->map->view());
    const std::string key = "\"mappings\":\"";
    const size_t at = map.find(key);
    ASSERT_NE(at, std::string::npos);
    // Cuts the value out by position instead of parsing the JSON: the 2 drops the closing quote
    // and brace, so mappings has to be the last property of the map.
    EXPECT_EQ(map.substr(at + key.size(), map.size() - at - key.size() - 2), row.mappings) << row.input;
  }
}

}  // namespace
}  // namespace jsx::pipeline
