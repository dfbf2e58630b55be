// Native benchmarks: where a transform's time goes, without the Node boundary. For each input
// set, parse alone, parse + print, and parse + print with a source map, one iteration being one
// pass over every file of the set. Counters give throughput, arena bytes per input byte and the
// process's peak RSS.
//
//   native_bench [--corpus=DIR] [--stress-dir=DIR] [--quick] [google benchmark flags]
//
// DIR defaults to ../shared/corpora/realworld from the working directory, then from the project
// root next to the binary. Stress files come from `node bench/lib/stress.js DIR`; without them
// those sets are skipped.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/arena.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace fs = std::filesystem;
using namespace jsx::syntax;

namespace {

struct InputFile {
  std::string path;
  std::string name;
  std::string code;
  SourceType type;
};

struct InputSet {
  std::string id;
  std::vector<InputFile> files;
  size_t bytes = 0;
  size_t rejected = 0;
  std::string firstRejection;
};

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

/// The source type the add-on derives from a file name (language, module goal, JSX).
bool sourceTypeFor(std::string_view name, SourceType& st) {
  if (endsWith(name, ".d.ts") || endsWith(name, ".d.mts") || endsWith(name, ".d.cts")) {
    ModuleGoal goal = endsWith(name, ".d.mts") ? ModuleGoal::Module
                      : endsWith(name, ".d.cts") ? ModuleGoal::CommonJS
                                                 : ModuleGoal::Unambiguous;
    st = {Language::TypeScriptDeclaration, goal, false};
    return true;
  }
  struct Row {
    std::string_view ext;
    SourceType type;
  };
  static constexpr Row kRows[] = {
      {".js", {Language::JavaScript, ModuleGoal::Unambiguous, false}},
      {".mjs", {Language::JavaScript, ModuleGoal::Module, false}},
      {".cjs", {Language::JavaScript, ModuleGoal::CommonJS, false}},
      {".jsx", {Language::JavaScript, ModuleGoal::Unambiguous, true}},
      {".ts", {Language::TypeScript, ModuleGoal::Unambiguous, false}},
      {".mts", {Language::TypeScript, ModuleGoal::Module, false}},
      {".cts", {Language::TypeScript, ModuleGoal::CommonJS, false}},
      {".tsx", {Language::TypeScript, ModuleGoal::Unambiguous, true}},
  };
  for (const Row& row : kRows) {
    if (endsWith(name, row.ext)) {
      st = row.type;
      return true;
    }
  }
  return false;
}

bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

/// Keeps the files our parser accepts, so every timed pass does the same full work.
void addFile(InputSet& set, const fs::path& path) {
  InputFile f;
  f.path = path.string();
  f.name = path.filename().string();
  if (!sourceTypeFor(f.name, f.type) || !readFile(path, f.code)) return;
  Arena arena;
  ParseResult parsed = parse(arena, f.code, f.type);
  if (!parsed.diagnostics.empty()) {
    if (set.rejected++ == 0) set.firstRejection = f.path + ": " + std::string(parsed.diagnostics[0].message);
    return;
  }
  set.bytes += f.code.size();
  set.files.push_back(std::move(f));
}

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

enum class Stage { Parse, ParsePrint, ParsePrintMap };

void runSet(benchmark::State& state, const InputSet* set, Stage stage) {
  size_t arenaBytes = 0;
  size_t largestArena = 0;
  size_t outputBytes = 0;
  size_t failures = 0;
  for (auto _ : state) {
    arenaBytes = 0;
    outputBytes = 0;
    for (const InputFile& f : set->files) {
      Arena arena;
      ParseResult parsed = parse(arena, f.code, f.type);
      benchmark::DoNotOptimize(parsed.program);
      if (stage != Stage::Parse) {
        PrintOptions options;
        options.sourceMap = stage == Stage::ParsePrintMap;
        options.sourceName = f.name;
        auto printed = print(parsed.program, f.code, parsed.comments, options);
        if (printed.ok()) {
          outputBytes += printed->code.size() + printed->map.size();
          benchmark::DoNotOptimize(printed->code.data());
        } else {
          ++failures;
        }
      }
      arenaBytes += arena.reservedBytes();
      largestArena = std::max(largestArena, arena.reservedBytes());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set->bytes));
  const double bytes = static_cast<double>(std::max<size_t>(set->bytes, 1));
  state.counters["files"] = static_cast<double>(set->files.size());
  state.counters["arena_B_per_B"] = static_cast<double>(arenaBytes) / bytes;
  state.counters["arena_max_MiB"] = static_cast<double>(largestArena) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peakRssMiB();
  if (stage != Stage::Parse) {
    state.counters["out_B_per_B"] = static_cast<double>(outputBytes) / bytes;
    state.counters["print_failures"] = static_cast<double>(failures);
  }
}

fs::path projectRootFromBinary() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().parent_path();  // <root>/<build dir>/native_bench
}

fs::path findCorpus(const std::string& flag) {
  if (!flag.empty()) return flag;
  fs::path candidates[] = {fs::path("..") / "shared" / "corpora" / "realworld",
                           projectRootFromBinary() / ".." / "shared" / "corpora" / "realworld"};
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) return c;
  }
  return {};
}

std::vector<fs::path> listFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool takeFlag(std::string_view arg, std::string_view name, std::string& value) {
  if (arg.substr(0, name.size()) != name) return false;
  value = std::string(arg.substr(name.size()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpusFlag;
  std::string stressDir;
  bool quick = false;
  // Take our flags out before Google Benchmark sees the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (takeFlag(arg, "--corpus=", corpusFlag) || takeFlag(arg, "--stress-dir=", stressDir)) continue;
    if (arg == "--quick") {
      quick = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Sets are built once and outlive the benchmarks that point at them.
  static std::vector<InputSet> sets;
  sets.reserve(4);
  fs::path corpus = findCorpus(corpusFlag);
  if (corpus.empty()) {
    std::fprintf(stderr, "note: real-world corpus not found (../shared/corpora/realworld): its sets are skipped\n");
  } else {
    InputSet& jsxSet = sets.emplace_back();
    jsxSet.id = "realworld-jsx";
    InputSet& scriptSet = sets.emplace_back();
    scriptSet.id = "realworld-script";
    size_t index = 0;
    for (const fs::path& p : listFiles(corpus)) {
      std::string ext = p.extension().string();
      bool jsx = ext == ".jsx" || ext == ".tsx";
      bool script = ext == ".js" || ext == ".mjs" || ext == ".cjs" || ext == ".ts" || ext == ".mts" || ext == ".cts";
      if (!jsx && !script) continue;
      if (quick && index++ % 8 != 0) continue;
      addFile(jsx ? jsxSet : scriptSet, p);
    }
  }
  if (!stressDir.empty()) {
    for (const char* name : {"many-components.tsx", "deep-nesting.jsx"}) {
      InputSet& s = sets.emplace_back();
      s.id = std::string("stress-") + (name[0] == 'm' ? "many" : "deep");
      addFile(s, fs::path(stressDir) / name);
    }
  } else {
    std::fprintf(stderr, "note: no --stress-dir given: the generated stress sets are skipped\n");
  }

  for (const InputSet& s : sets) {
    std::fprintf(stderr, "%s: %zu files, %.2f MB", s.id.c_str(), s.files.size(), s.bytes / 1048576.0);
    if (s.rejected) std::fprintf(stderr, "; %zu rejected by the parser (first: %.200s)", s.rejected, s.firstRejection.c_str());
    std::fprintf(stderr, "\n");
    if (s.files.empty()) continue;
    const InputSet* set = &s;
    benchmark::RegisterBenchmark(("parse/" + s.id).c_str(), runSet, set, Stage::Parse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("parse_print/" + s.id).c_str(), runSet, set, Stage::ParsePrint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("parse_print_map/" + s.id).c_str(), runSet, set, Stage::ParsePrintMap)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
