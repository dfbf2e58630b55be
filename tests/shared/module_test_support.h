#pragma once
// Whole-module tests of the output modes: input and options in, the complete printed module out.
// Every produced module is parsed again, so generated code that prints but does not read back
// as JavaScript fails its case.
//
// Expected modules are written compactly: the comparison collapses every run of white space
// outside string and template literals into one space and drops white space next to brackets,
// so `() => {\n\treturn x;\n}` and `() => { return x; }` compare equal. Cases that must match
// character for character use expectExactModule.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "pipeline/pipeline.h"
#include "pipeline/transform_options.h"
#include "syntax/parser/parser.h"

namespace jsx::testing {

/// Options from `key=value` words: booleans as true/false, lists comma-separated (an empty
/// value gives an empty list), everything else as text. moduleName "r" and filename "App.jsx"
/// unless given.
inline pipeline::TransformOptions parseOptions(std::string_view text) {
  pipeline::TransformOptions o;
  o.moduleName = "r";
  o.filename = "App.jsx";
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) {
    size_t eq = word.find('=');
    std::string key = word.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    auto list = [&] {
      std::vector<std::string> out;
      size_t start = 0;
      while (!value.empty() && start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        out.push_back(value.substr(start, comma - start));
        start = comma + 1;
      }
      return out;
    };
    bool b = value == "true";
#define JSX_TEST_OPTION_String(key_) \
  if (key == #key_) o.key_ = value;
#define JSX_TEST_OPTION_Bool(key_) \
  if (key == #key_) o.key_ = b;
#define JSX_TEST_OPTION_StringList(key_) \
  if (key == #key_) o.key_ = list();
#define JSX_TEST_OPTION_RendererList(key_)
#define JSX_TEST_OPTION(Kind, key_) JSX_TEST_OPTION_##Kind(key_)
    JSX_TRANSFORM_OPTIONS(JSX_TEST_OPTION)
#undef JSX_TEST_OPTION
  }
  return o;
}

/// Collapses white space outside string and template literals (see the file comment).
inline std::string normalizeModule(std::string_view code) {
  auto isBracket = [](char c) {
    return c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']' || c == ';' || c == ',';
  };
  std::string out;
  bool pendingSpace = false;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      pendingSpace = true;
      continue;
    }
    if (pendingSpace && !out.empty() && !isBracket(out.back()) && !isBracket(c)) out += ' ';
    pendingSpace = false;
    if (c == '"' || c == '\'' || c == '`') {
      size_t j = i + 1;
      while (j < code.size() && code[j] != c) j += code[j] == '\\' ? 2 : 1;
      out.append(code.substr(i, j + 1 - i));
      i = j;
      continue;
    }
    out += c;
  }
  return out;
}

struct Outcome {
  bool ok = false;
  std::string code;
  std::string error;
};

inline Outcome compile(std::string_view input, std::string_view options) {
  Outcome out;
  auto r = pipeline::transform(input, parseOptions(options));
  if (!r) {
    out.error = errorMessage(r.error());
    return out;
  }
  out.ok = true;
  out.code = r->code;
  return out;
}

/// Parses generated code as a module; returns the first diagnostic, or empty.
inline std::string reparse(std::string_view code) {
  syntax::Arena arena;
  syntax::SourceType type;
  type.language = syntax::Language::JavaScript;
  type.goal = syntax::ModuleGoal::Module;
  type.jsx = false;
  auto r = syntax::parse(arena, code, type);
  if (r.diagnostics.empty()) return {};
  return std::string(r.diagnostics[0].message) + " at " + std::to_string(r.diagnostics[0].span.start);
}

/// One row of a whole-module table. `expected` starting with "!" is an expected error message.
struct ModuleCase {
  const char* name;
  const char* input;
  const char* options;
  const char* expected;
};

inline void checkCase(const ModuleCase& c) {
  SCOPED_TRACE(c.name);
  Outcome out = compile(c.input, c.options);
  std::string_view expected = c.expected;
  if (!expected.empty() && expected[0] == '!') {
    ASSERT_FALSE(out.ok) << "expected an error, got:\n" << out.code;
    EXPECT_EQ(out.error, expected.substr(1));
    return;
  }
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(normalizeModule(out.code), normalizeModule(expected)) << "printed:\n" << out.code;
  EXPECT_EQ(reparse(out.code), "") << "does not parse again:\n" << out.code;
}

inline void checkTable(const ModuleCase* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) checkCase(rows[i]);
}

/// A JSX form and its plain counterpart, which must compile to the very same module, with
/// `options` and the pair's own.
struct FormPair {
  const char* name;
  const char* form;
  const char* plain;
  const char* options = "";
};

inline void checkSameModules(const FormPair* pairs, size_t n, std::string_view options = {}) {
  for (size_t i = 0; i < n; ++i) {
    const FormPair& p = pairs[i];
    std::string all = std::string(options) + " " + p.options;
    SCOPED_TRACE(std::string(p.name) + " [" + all + "]");
    Outcome form = compile(p.form, all);
    Outcome plain = compile(p.plain, all);
    ASSERT_TRUE(form.ok) << form.error;
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(form.code, plain.code);
    EXPECT_EQ(reparse(form.code), "") << form.code;
  }
}

}  // namespace jsx::testing
