#include "pipeline/source_type.h"

namespace jsx::pipeline {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

/// Equal texts of a few bytes (file extensions), compared in place: a library call for each
/// table entry cost more than the whole lookup.
bool sameShortText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

// The result is a view into `path`, so it is valid only as long as that text.
std::optional<std::string_view> finalFileName(std::string_view path) {
  // Each round returns or cuts off a trailing ".", so the path shrinks and the loop ends: "a/./"
  // loses its slash, yields ".", becomes "a/" and then gives "a".
  while (true) {
    while (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
    if (path.empty()) return std::nullopt;
    size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    std::string_view last = path.substr(start);
    if (last == "..") return std::nullopt;
    if (last != ".") return last;
    // "a/." names "a"; a lone "." has no file name.
    if (start == 0) return std::nullopt;
    path = path.substr(0, start);
  }
}

Result<syntax::SourceType> sourceTypeFromFilename(const std::optional<std::string>& filename) {
  using syntax::Language;
  using syntax::ModuleGoal;
  if (!filename) return syntax::SourceType{Language::TypeScript, ModuleGoal::Unambiguous, true};

  std::optional<std::string_view> name = finalFileName(*filename);
  if (!name) return genericFailure(kInvalidFileName);

  // The extension follows the last dot; a leading dot alone (".jsx") starts a hidden name.
  size_t dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) return genericFailure(kInvalidFileExtension);
  std::string_view ext = name->substr(dot + 1);

  struct Entry {
    std::string_view ext;
    Language language;
    ModuleGoal goal;
    bool jsx;
  };
  static constexpr Entry kTable[] = {
      {"js", Language::JavaScript, ModuleGoal::Unambiguous, false},
      {"mjs", Language::JavaScript, ModuleGoal::Module, false},
      {"cjs", Language::JavaScript, ModuleGoal::CommonJS, false},
      {"jsx", Language::JavaScript, ModuleGoal::Unambiguous, true},
      {"ts", Language::TypeScript, ModuleGoal::Unambiguous, false},
      {"mts", Language::TypeScript, ModuleGoal::Module, false},
      {"cts", Language::TypeScript, ModuleGoal::CommonJS, false},
      {"tsx", Language::TypeScript, ModuleGoal::Unambiguous, true},
  };
  for (const Entry& entry : kTable) {
    if (!sameShortText(entry.ext, ext)) continue;
    syntax::SourceType type{entry.language, entry.goal, entry.jsx};
    // `.d.ts`, `.d.mts` and `.d.cts`: a TypeScript extension without JSX after `.d`.
    if (entry.language == Language::TypeScript && !entry.jsx && dot >= 2 && (*name)[dot - 1] == 'd' &&
        (*name)[dot - 2] == '.') {
      type.language = Language::TypeScriptDeclaration;
    }
    return type;
  }
  return genericFailure(kInvalidFileExtension);
}

}  // namespace jsx::pipeline
