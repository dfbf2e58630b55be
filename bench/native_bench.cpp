// Native benchmarks: where a transform's time goes, without the Node boundary. For each input
// set: parse alone, parse + print, parse + print with a source map, and the whole DOM, SSR and
// universal transforms with a source map; one iteration is one pass over every file of the set. Counters give
// throughput, arena bytes per input byte (with the arena sized as a real call sizes it) and the
// process's peak RSS. arena_B_per_B is what the arena reserves with a call's chunk sizing;
// arena_need_B_per_B is what the tree really takes (the smallest single chunk that holds it).
//
//   native_bench [--corpus=DIR] [--stress-dir=DIR] [--quick] [--no-footprint] [google benchmark flags]
//
// DIR defaults to ../shared/corpora/realworld from the working directory, then from the project
// root next to the binary. Stress files come from `node bench/lib/stress.js DIR`; without them
// those sets are skipped.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/pipeline.h"
#include "pipeline/source_type.h"
#include "pipeline/transform_options.h"
#include "syntax/base/arena.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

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
  /// Files the parser accepts, and the subset the DOM transformer compiles too.
  std::vector<InputFile> files;
  std::vector<const InputFile*> domFiles;
  size_t bytes = 0;
  size_t domBytes = 0;
  size_t rejected = 0;
  size_t domRejected = 0;
  std::string firstRejection;
  std::string firstDomRejection;
  /// Arena bytes the files really need (see arenaFootprint), summed; parse alone and with each
  /// transform (kModes order).
  size_t parseFootprint = 0;
  size_t transformFootprint[3] = {};
};

/// The arena a transform call starts with (the same sizing as the pipeline's), so the arena
/// counters show what a call really reserves.
size_t firstChunkFor(size_t sourceBytes) {
  return Arena::firstChunkFor(sourceBytes);
}

constexpr std::string_view kModuleName = "r";
/// The `generate` option of each transform row (DOM when null), in row order.
constexpr const char* kModes[] = {nullptr, "ssr", "universal"};
/// Copies of the small module in the per-call set (as in bench/lib/stress.js).
constexpr int kSmallCopies = 2000;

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
  jsx::Result<SourceType> type = jsx::pipeline::sourceTypeFromFilename(f.name);
  if (!type || !readFile(path, f.code)) return;
  f.type = *type;
  Arena arena(firstChunkFor(f.code.size()));
  ParseResult parsed = parse(arena, f.code, f.type);
  if (!parsed.diagnostics.empty()) {
    if (set.rejected++ == 0) set.firstRejection = f.path + ": " + std::string(parsed.diagnostics[0].message);
    return;
  }
  set.bytes += f.code.size();
  set.files.push_back(std::move(f));
}

/// The smallest first chunk that holds the whole call, found by bisection: the bytes the tree
/// and everything added to it really take, whatever the chunk sizing. An arena whose first
/// chunk suffices reserves exactly that chunk.
/// The options of a whole transform with a map, as the add-on's callers pass them (DOM unless
/// `generate` names another mode).
jsx::pipeline::TransformOptions transformOptions(const InputFile& f, const char* generate = nullptr) {
  jsx::pipeline::TransformOptions options;
  options.filename = f.name;
  options.moduleName = std::string(kModuleName);
  options.sourceMap = true;
  if (generate) options.generate = std::string(generate);
  return options;
}

/// Picks the files the DOM transform compiles (after the file list stopped moving).
void selectDomFiles(InputSet& set) {
  for (const InputFile& f : set.files) {
    auto r = jsx::pipeline::transform(f.code, transformOptions(f));
    if (!r) {
      if (set.domRejected++ == 0) set.firstDomRejection = f.path + ": " + jsx::errorMessage(r.error());
      continue;
    }
    set.domBytes += f.code.size();
    set.domFiles.push_back(&f);
  }
}

/// `mode`: an index into kModes, or -1 for the parse alone.
size_t arenaFootprint(const InputFile& f, int mode) {
  auto fits = [&](size_t chunk) {
    Arena arena(chunk);
    if (mode >= 0) {
      (void)jsx::pipeline::transformIn(arena, f.code, transformOptions(f, kModes[mode]));
    } else {
      parse(arena, f.code, f.type);
    }
    return arena.reservedBytes() <= chunk;
  };
  size_t hi = 4096;
  while (!fits(hi)) hi *= 2;
  size_t lo = hi / 2;
  while (hi - lo > 64) {
    size_t mid = lo + (hi - lo) / 2;
    (fits(mid) ? hi : lo) = mid;
  }
  return hi;
}

void measureFootprints(InputSet& set) {
  for (const InputFile& f : set.files) set.parseFootprint += arenaFootprint(f, -1);
  for (int mode = 0; mode < 3; ++mode)
    for (const InputFile* f : set.domFiles) set.transformFootprint[mode] += arenaFootprint(*f, mode);
}

/// Peak RSS of this process image. VmHWM first: getrusage's figure also carries the peak of the
/// process that started us (Linux keeps it across fork and exec).
double peakRssMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

enum class Stage { Parse, ParsePrint, ParsePrintMap, TransformMap };

struct BenchArgs {
  const InputSet* set;
  Stage stage;
  const jsx::shared::DomOptions* dom;
  /// The mode of a TransformMap row (an index into kModes); every mode compiles the files the
  /// DOM transform accepts.
  int mode = 0;
};

void runSet(benchmark::State& state, BenchArgs args) {
  const InputSet& set = *args.set;
  std::vector<const InputFile*> files;
  size_t setBytes = set.bytes;
  if (args.stage == Stage::TransformMap) {
    files = set.domFiles;
    setBytes = set.domBytes;
  } else {
    for (const InputFile& f : set.files) files.push_back(&f);
  }
  size_t arenaBytes = 0;
  size_t largestArena = 0;
  size_t outputBytes = 0;
  size_t failures = 0;
  for (auto _ : state) {
    arenaBytes = 0;
    outputBytes = 0;
    failures = 0;
    for (const InputFile* f : files) {
      Arena arena(firstChunkFor(f->code.size()));
      if (args.stage == Stage::TransformMap) {
        // The whole call as the add-on makes it (the DOM transform prints as it goes).
        auto result = jsx::pipeline::transformIn(arena, f->code, transformOptions(*f, kModes[args.mode]));
        if (result.ok()) {
          outputBytes += result->code.size() + (result->map ? result->map->size() : 0);
          benchmark::DoNotOptimize(result->code.data());
        } else {
          ++failures;
        }
        arenaBytes += arena.reservedBytes();
        largestArena = std::max(largestArena, arena.reservedBytes());
        continue;
      }
      ParseResult parsed = parse(arena, f->code, f->type);
      benchmark::DoNotOptimize(parsed.program);
      if (args.stage != Stage::Parse) {
        PrintOptions options;
        options.sourceMap = args.stage == Stage::ParsePrintMap;
        options.sourceName = f->name;
        auto printed = print(parsed.program, f->code, parsed.comments, options);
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * setBytes));
  const double bytes = static_cast<double>(std::max<size_t>(setBytes, 1));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["arena_B_per_B"] = static_cast<double>(arenaBytes) / bytes;
  const size_t footprint =
      args.stage == Stage::TransformMap ? set.transformFootprint[args.mode] : set.parseFootprint;
  if (footprint) state.counters["arena_need_B_per_B"] = static_cast<double>(footprint) / bytes;
  state.counters["arena_max_MiB"] = static_cast<double>(largestArena) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peakRssMiB();
  if (args.stage != Stage::Parse) {
    state.counters["out_B_per_B"] = static_cast<double>(outputBytes) / bytes;
    state.counters["failures"] = static_cast<double>(failures);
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
  bool footprint = true;
  // Take our flags out before Google Benchmark sees the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (takeFlag(arg, "--corpus=", corpusFlag) || takeFlag(arg, "--stress-dir=", stressDir)) continue;
    if (arg == "--quick") {
      quick = true;
      continue;
    }
    if (arg == "--no-footprint") {  // keeps setup out of profiles
      footprint = false;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Sets are built once and outlive the benchmarks that point at them.
  static std::vector<InputSet> sets;
  sets.reserve(5);
  fs::path corpus = findCorpus(corpusFlag);
  if (corpus.empty()) {
    std::fprintf(stderr,
                 "note: real-world corpus not found (../shared/corpora/realworld): its sets are skipped\n");
  } else {
    InputSet& jsxSet = sets.emplace_back();
    jsxSet.id = "realworld-jsx";
    InputSet& scriptSet = sets.emplace_back();
    scriptSet.id = "realworld-script";
    size_t index = 0;
    for (const fs::path& p : listFiles(corpus)) {
      std::string ext = p.extension().string();
      bool jsx = ext == ".jsx" || ext == ".tsx";
      bool script =
          ext == ".js" || ext == ".mjs" || ext == ".cjs" || ext == ".ts" || ext == ".mts" || ext == ".cts";
      if (!jsx && !script) continue;
      if (quick && index++ % 8 != 0) continue;
      addFile(jsx ? jsxSet : scriptSet, p);
    }
  }
  if (!stressDir.empty()) {
    InputSet& many = sets.emplace_back();
    many.id = "stress-many";
    addFile(many, fs::path(stressDir) / "many-components.tsx");
    // Real-world files joined into one module (written by the Node benchmark when the corpus is
    // there): the corpus's own code at the big file's size.
    if (fs::exists(fs::path(stressDir) / "realworld-joined.tsx")) {
      InputSet& joined = sets.emplace_back();
      joined.id = "stress-realworld";
      addFile(joined, fs::path(stressDir) / "realworld-joined.tsx");
    }
    InputSet& deep = sets.emplace_back();
    deep.id = "stress-deep";
    addFile(deep, fs::path(stressDir) / "deep-nesting.jsx");
    // One small module as many calls: the fixed cost of a call.
    InputSet& small = sets.emplace_back();
    small.id = "stress-small";
    for (int i = 0; i < kSmallCopies; ++i) addFile(small, fs::path(stressDir) / "small-module.jsx");
  } else {
    std::fprintf(stderr, "note: no --stress-dir given: the generated stress sets are skipped\n");
  }

  // The DOM options of a call that passes only moduleName.
  static const jsx::shared::DomOptions domOptions = jsx::pipeline::resolveDomOptions({}, {});
  for (InputSet& s : sets) {
    selectDomFiles(s);
    if (footprint) measureFootprints(s);
    std::fprintf(stderr, "%s: %zu files, %.2f MB", s.id.c_str(), s.files.size(), s.bytes / 1048576.0);
    if (s.rejected)
      std::fprintf(stderr, "; %zu rejected by the parser (first: %.200s)", s.rejected,
                   s.firstRejection.c_str());
    if (s.domRejected) {
      std::fprintf(stderr, "; %zu more rejected by the DOM transformer (first: %.200s)", s.domRejected,
                   s.firstDomRejection.c_str());
    }
    std::fprintf(stderr, "\n");
    if (s.files.empty()) continue;
    auto add = [&](const char* stage, Stage kind, int mode = 0) {
      benchmark::RegisterBenchmark((std::string(stage) + "/" + s.id).c_str(), runSet,
                                   BenchArgs{&s, kind, &domOptions, mode})
          ->Unit(benchmark::kMillisecond);
    };
    add("parse", Stage::Parse);
    add("parse_print", Stage::ParsePrint);
    add("parse_print_map", Stage::ParsePrintMap);
    if (!s.domFiles.empty()) {
      add("transform_map", Stage::TransformMap);
      add("transform_map_ssr", Stage::TransformMap, 1);
      add("transform_map_universal", Stage::TransformMap, 2);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
