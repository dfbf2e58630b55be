// Deep and long input: every recursive construct nested 100,000 levels either compiles or fails
// with the nesting diagnostic, on the main thread and on a 1 MiB stack; long flat inputs compile
// in time linear in their size.

#include "deep_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "pipeline/pipeline.h"
#include "syntax/ast/estree.h"
#include "syntax/ast/walker.h"
#include "syntax/base/arena.h"
#include "syntax/base/stack_guard.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

namespace jsx::robustness {
namespace {

using namespace syntax;

constexpr size_t kDeep = 100000;

bool onlyTooDeep(const ParseResult& r) {
  return r.diagnostics.size() == 1 && r.diagnostics[0].message == kNestedTooDeeply;
}

std::string describe(const ParseResult& r) {
  std::string s;
  for (uint32_t i = 0; i < r.diagnostics.size() && i < 3; ++i) {
    s += "[" + std::to_string(r.diagnostics[i].span.start) + "] ";
    s += r.diagnostics[i].message;
    s += "; ";
  }
  return s;
}

// Parses `source` and runs every recursive pass over the tree. Empty when each pass completed
// or stopped with the nesting failure, else what went wrong.
std::string compileDeep(const std::string& source, SourceType type) {
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (!r.diagnostics.empty()) return onlyTooDeep(r) ? std::string() : "parse: " + describe(r);

  Walker walker;
  Node* root = r.program;
  walker.visit(root);
  std::string dump;
  writeEstree(dump, r.program);
  Node* copy = cloneNode(arena, r.program);
  std::string where;
  (void)sameTree(r.program, copy, &where);

  auto printed = print(r.program, source, r.comments, PrintOptions{});
  if (!printed.ok()) {
    return printed.error().reason == kNestedTooDeeply ? std::string() : "print: " + printed.error().reason;
  }
  auto mapped = print(r.program, source, r.comments, PrintOptions{true, "input.tsx"});
  if (!mapped.ok() && mapped.error().reason != kNestedTooDeeply)
    return "print with map: " + mapped.error().reason;
  // What was printed must read back (or be too deep to read back, if printing added nesting).
  Arena again;
  ParseResult reparsed = parse(again, printed->code, type);
  if (!reparsed.diagnostics.empty() && !onlyTooDeep(reparsed))
    return "reparse of printed code: " + describe(reparsed);
  return {};
}

pipeline::TransformOptions optionsFor(SourceType type, const char* mode) {
  pipeline::TransformOptions o;
  o.filename = type.jsx ? "App.tsx" : "App.ts";
  o.moduleName = "r";
  o.generate = mode;
  if (std::string_view(mode) == "dynamic") {
    pipeline::RendererOption dom;
    dom.name = "dom";
    dom.elements = {"a", "div"};
    o.renderers = std::vector<pipeline::RendererOption>{dom};
  }
  return o;
}

// The output modes this build compiles JSX in.
const std::vector<const char*>& availableModes() {
  static const std::vector<const char*> kModes = [] {
    std::vector<const char*> modes;
    for (const char* mode : {"dom", "ssr", "universal", "dynamic"}) {
      if (pipeline::transform("x = <div>{y}</div>;", optionsFor(kTsx, mode)).ok()) modes.push_back(mode);
    }
    return modes;
  }();
  return kModes;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The whole pipeline in every available mode: compiles, or fails with the nesting error.
std::string transformDeep(const std::string& source, SourceType type, const std::vector<const char*>& modes) {
  for (const char* mode : modes) {
    Result<pipeline::TransformResult> r = pipeline::transform(source, optionsFor(type, mode));
    if (!r.ok() && !endsWith(r.error().reason, kNestedTooDeeply))
      return std::string("transform (") + mode + "): " + r.error().reason;
  }
  return {};
}

bool parsesAt(const NestedConstruct& c, size_t depth) {
  Arena arena;
  return parse(arena, c.make(depth), c.type).diagnostics.empty();
}

// The largest depth up to `limit` at which the construct parses, by bisection (parsing is
// monotonic in depth: a deeper input needs at least as much stack).
size_t depthReached(const NestedConstruct& c, size_t limit) {
  if (parsesAt(c, limit)) return limit;
  size_t lo = 0, hi = limit;  // parses at lo (or lo == 0), fails at hi
  while (hi - lo > std::max<size_t>(1, lo / 64)) {
    size_t mid = lo + (hi - lo) / 2;
    if (parsesAt(c, mid))
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

TEST(DeepInput, EveryConstructCompilesOrFailsCleanlyOnTheMainThread) {
  const auto& modes = availableModes();
  for (const NestedConstruct& c : nestedConstructs()) {
    SCOPED_TRACE(c.name);
    std::string source = c.make(kDeep);
    EXPECT_EQ(compileDeep(source, c.type), "");
    EXPECT_EQ(transformDeep(source, c.type, modes), "");
  }
}

TEST(DeepInput, EveryConstructCompilesOrFailsCleanlyOnASmallStack) {
  const auto& modes = availableModes();
  std::vector<std::string> faults(nestedConstructs().size());
  ASSERT_TRUE(runOnStack(kSmallStack, [&] {
    for (size_t i = 0; i < nestedConstructs().size(); ++i) {
      const NestedConstruct& c = nestedConstructs()[i];
      std::string source = c.make(kDeep);
      faults[i] = compileDeep(source, c.type);
      if (faults[i].empty()) faults[i] = transformDeep(source, c.type, modes);
    }
  }));
  for (size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i], "") << nestedConstructs()[i].name;
}

// Real code nests a few dozen levels; the budget must leave far more than that, also on a
// worker's small stack. The table printed here is the depth each construct reaches.
TEST(DeepInput, EveryConstructReachesAUsefulDepth) {
  // AddressSanitizer makes every frame several times larger, so the same stack holds fewer levels.
#if defined(__SANITIZE_ADDRESS__)
  constexpr size_t kFrameGrowth = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr size_t kFrameGrowth = 4;
#else
  constexpr size_t kFrameGrowth = 1;
#endif
#else
  constexpr size_t kFrameGrowth = 1;
#endif
  constexpr size_t kMainFloor = 1000 / kFrameGrowth;
  constexpr size_t kSmallFloor = 150 / kFrameGrowth;
  const auto& all = nestedConstructs();
  std::vector<size_t> onMain(all.size()), onSmall(all.size());
  for (size_t i = 0; i < all.size(); ++i) onMain[i] = depthReached(all[i], kDeep);
  ASSERT_TRUE(runOnStack(kSmallStack, [&] {
    for (size_t i = 0; i < all.size(); ++i) onSmall[i] = depthReached(all[i], kDeep);
  }));
  std::printf("%-34s %12s %12s\n", "construct", "main thread", "1 MiB stack");
  for (size_t i = 0; i < all.size(); ++i) {
    std::printf("%-34s %12zu %12zu\n", all[i].name, onMain[i], onSmall[i]);
    EXPECT_GE(onMain[i], kMainFloor) << all[i].name;
    EXPECT_GE(onSmall[i], kSmallFloor) << all[i].name;
  }
}

struct Measure {
  double seconds = 0;
  size_t outputBytes = 0;
};

// Best of a few runs of the whole transform in each available mode, then of parse + walk +
// print, in seconds, with the total output size; the input must compile.
Measure compileSeconds(const std::string& source, std::string* fault) {
  Measure m{1e9, 0};
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (const char* mode : availableModes()) {
      Result<pipeline::TransformResult> r = pipeline::transform(source, optionsFor(kTsx, mode));
      if (!r.ok()) {
        *fault = std::string("transform (") + mode + "): " + r.error().reason;
        return m;
      }
      bytes += r->code.size();
    }
    Arena arena;
    ParseResult r = parse(arena, source, kTsx);
    if (!r.diagnostics.empty()) {
      *fault = "parse: " + describe(r);
      return m;
    }
    Walker walker;
    Node* root = r.program;
    walker.visit(root);
    if (walker.overflowed()) {
      *fault = "walk: nested too deeply";
      return m;
    }
    auto printed = print(r.program, source, r.comments, PrintOptions{});
    if (!printed.ok()) {
      *fault = "print: " + printed.error().reason;
      return m;
    }
    m.outputBytes = bytes + printed->code.size();
    m.seconds =
        std::min(m.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return m;
}

// Linear means four times the input takes about four times as long; quadratic work would take
// sixteen. The sizes climb in steps of four from n/256, and the output size (exact, unlike the
// clock) must also grow linearly at every step, so quadratic output fails while still small
// instead of exhausting memory at full size. Time is judged on the last step only, where it is
// large enough to measure; the bound leaves room for cache effects and a noisy machine.
TEST(LongInput, FlatInputsCompileInLinearTime) {
  for (const FlatInput& f : flatInputs()) {
    SCOPED_TRACE(f.name);
    std::string fault;
    Measure previous;
    for (size_t divisor = 256; divisor >= 1; divisor /= 4) {
      Measure m = compileSeconds(f.make(f.size / divisor), &fault);
      ASSERT_EQ(fault, "") << "at n/" << divisor;
      if (divisor != 256) {
        double outRatio = double(m.outputBytes) / double(std::max<size_t>(previous.outputBytes, 1));
        ASSERT_LT(outRatio, 6.0) << "output grew " << outRatio << "x for 4x the input at n/" << divisor;
      }
      if (divisor == 1) {
        double ratio = m.seconds / std::max(previous.seconds, 1e-6);
        std::printf("%-30s n=%-8zu %8.1f ms   n/4 %8.1f ms   ratio %.1f\n", f.name, f.size, m.seconds * 1e3,
                    previous.seconds * 1e3, ratio);
        EXPECT_LT(ratio, 9.0) << "4x the input took " << ratio << "x the time";
      }
      previous = m;
    }
  }
}

}  // namespace
}  // namespace jsx::robustness
