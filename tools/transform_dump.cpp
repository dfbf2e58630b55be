// Developer tool: runs the whole compiler, without Node, over files and prints every result, so
// that two builds of the core (another compiler, C++ library or libc) can be compared byte for
// byte on a corpus (scripts/check-targets.js does this for platforms whose add-on cannot be
// loaded on the build machine but whose programs can run there).
//
//   transform_dump [--module-name=NAME] [--hydratable] [--no-map] FILE...
//   transform_dump ... -      file names one per line on standard input
//
// For each file: a line "== NAME", then the code and its source map, or "error: OFFSET REASON".

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/pipeline.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  jsx::pipeline::TransformOptions options;
  options.moduleName = "r";
  options.sourceMap = true;
  std::vector<std::string> files;
  bool fromStdin = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--module-name=", 0) == 0)
      options.moduleName = arg.substr(14);
    else if (arg == "--hydratable")
      options.hydratable = true;
    else if (arg == "--no-map")
      options.sourceMap = false;
    else if (arg == "-")
      fromStdin = true;
    else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "usage: transform_dump [--module-name=NAME] [--hydratable] [--no-map] FILE... | -\n";
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (fromStdin) {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty()) files.push_back(line);
    }
  }
  int unreadable = 0;
  std::string source;
  for (const std::string& file : files) {
    std::cout << "== " << file << '\n';
    if (!readFile(file, source)) {
      std::cout << "unreadable\n";
      ++unreadable;
      continue;
    }
    // The name picks the syntax by its extension, as a bundler's file name would.
    options.filename = baseName(file);
    auto result = jsx::pipeline::transform(source, options);
    if (!result) {
      std::cout << "error: " << result.error().offset << ' ' << result.error().reason << '\n';
      continue;
    }
    std::cout << result->code.view() << '\n';
    if (result->map) std::cout << result->map->view() << '\n';
  }
  std::cout.flush();
  return unreadable ? 1 : 0;
}
