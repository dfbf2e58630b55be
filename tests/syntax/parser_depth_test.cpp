// Deep and long inputs: nesting fails cleanly with one diagnostic, flat input parses in linear
// time without recursion per term, also on a thread with a small stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "parser_test_support.h"
#include "syntax/base/stack_guard.h"

namespace jsx::syntax {
namespace {

using testing::jsSource;

// Generates very deep and very long JavaScript sources and checks only whether they parse or which
// diagnostic they give, not the tree. `repeat` builds the text, `deepInputs` labels one source for
// each nested construct, and `expectParsesOrTooDeep` judges one of them. The 100000-level set runs
// on the test's own thread and again on a thread with a 1 MiB stack. The 500-level set and the
// flat chains of 300000 to 1000000 terms have to parse without a diagnostic.
std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// `name` identifies the input in failure messages, where the source itself would run to hundreds
// of kilobytes.
struct Deep {
  const char* name;
  std::string source;
  bool jsx;
};

std::vector<Deep> deepInputs(size_t n) {
  return {
      {"parens", repeat("(", n) + "a" + repeat(")", n), false},
      {"arrays", repeat("[", n) + repeat("]", n), false},
      {"arrows", repeat("a => ", n) + "a", false},
      {"conditionals", repeat("a ? b : ", n) + "c", false},
      {"right-nested sums", repeat("a + (", n) + "a" + repeat(")", n), false},
      {"objects", repeat("x = {a: ", n) + "1" + repeat("}", n), false},
      {"blocks", repeat("{", n) + repeat("}", n), false},
      {"templates", repeat("`${", n) + "a" + repeat("}`", n), false},
      {"jsx", repeat("<a>", n) + repeat("</a>", n), true},
      {"exponents", "a" + repeat(" ** a", n), false},
      {"binding patterns", "let " + repeat("[", n) + "a" + repeat("]", n) + " = b;", false},
  };
}

// Either the input parses or it fails with exactly one diagnostic saying it is too deep.
void expectParsesOrTooDeep(const Deep& d) {
  Arena arena;
  ParseResult r = parse(arena, d.source, jsSource(ModuleGoal::Module, d.jsx));
  if (r.diagnostics.empty()) return;
  // The assertion guards the `[0]` below and returns from this helper alone, so a caller's loop
  // goes on to the next input.
  ASSERT_EQ(r.diagnostics.size(), 1u) << d.name;
  EXPECT_EQ(r.diagnostics[0].message, kNestedTooDeeply) << d.name;
}

TEST(ParserDepth, HundredThousandLevelsFailCleanly) {
  for (const Deep& d : deepInputs(100000)) expectParsesOrTooDeep(d);
}

TEST(ParserDepth, ModerateNestingStillParses) {
  for (const Deep& d : deepInputs(500)) {
    Arena arena;
    ParseResult r = parse(arena, d.source, jsSource(ModuleGoal::Module, d.jsx));
    EXPECT_TRUE(r.diagnostics.empty())
        << d.name << ": " << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
  }
}

TEST(ParserDepth, SmallThreadStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // `1 << 20` is 1048576 bytes. It has to be set before `pthread_create`, which reads the
  // attributes when it starts the thread.
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer that
  // `pthread_create` takes.
  auto body = [](void*) -> void* {
    for (const Deep& d : deepInputs(100000)) expectParsesOrTooDeep(d);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(ParserDepth, LongFlatInputsParse) {
  const std::string inputs[] = {
      "a" + repeat(" + a", 1000000), "a" + repeat(" || a", 300000), "a" + repeat(".b", 1000000),
      "a" + repeat("()", 1000000),   "a" + repeat(", a", 1000000),  repeat("a;\n", 1000000),
  };
  for (const std::string& s : inputs) {
    Arena arena;
    ParseResult r = parse(arena, s, jsSource());
    EXPECT_TRUE(r.diagnostics.empty()) << s.substr(0, 20);
  }
}

}  // namespace
}  // namespace jsx::syntax
