#pragma once
// Properties that must hold for any input, shared by the libFuzzer targets and the unit test that
// replays fuzz/regressions/. Each check returns an empty string when the property holds, else a
// description of the fault; the fuzz targets abort on a fault so libFuzzer keeps the input.
//
// Input layout of every target: the first byte selects the configuration (source type, and for
// the transform target the options: kTransformPrefix bytes), the rest is the source text.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/pipeline.h"
#include "pipeline/source_type.h"
#include "pipeline/transform_options.h"
#include "syntax/ast/ast.h"
#include "syntax/ast/estree.h"
#include "syntax/base/arena.h"
#include "syntax/base/stack_guard.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

namespace jsx::fuzz {

using syntax::Language;
using syntax::ModuleGoal;
using syntax::SourceType;

inline constexpr int kLanguageCount = 5;  // js, jsx, ts, tsx, d.ts
inline constexpr int kGoalCount = 4;      // module, script, CommonJS, unambiguous

/// Source type encoded by a selector byte: language in `b % 5`, module goal in `(b / 5) % 4`.
inline SourceType sourceTypeFromSelector(uint8_t b) {
  SourceType st;
  switch (b % kLanguageCount) {
    case 0:
      st = {Language::JavaScript, ModuleGoal::Unambiguous, false};
      break;
    case 1:
      st = {Language::JavaScript, ModuleGoal::Unambiguous, true};
      break;
    case 2:
      st = {Language::TypeScript, ModuleGoal::Unambiguous, false};
      break;
    case 3:
      st = {Language::TypeScript, ModuleGoal::Unambiguous, true};
      break;
    default:
      st = {Language::TypeScriptDeclaration, ModuleGoal::Unambiguous, false};
      break;
  }
  static constexpr ModuleGoal kGoals[kGoalCount] = {ModuleGoal::Module, ModuleGoal::Script,
                                                    ModuleGoal::CommonJS, ModuleGoal::Unambiguous};
  st.goal = kGoals[(b / kLanguageCount) % kGoalCount];
  return st;
}

/// Short printable name of a source type, for fault messages ("tsx/module").
inline std::string sourceTypeName(SourceType st) {
  std::string s = st.language == Language::JavaScript   ? "js"
                  : st.language == Language::TypeScript ? "ts"
                                                        : "d.ts";
  if (st.jsx) s += 'x';
  static constexpr const char* kGoalNames[] = {"module", "script", "commonjs", "unambiguous"};
  s += '/';
  s += kGoalNames[static_cast<int>(st.goal)];
  return s;
}

namespace detail {

/// Checks that every span of the tree lies inside the source, and that the tree is acyclic enough
/// to be walked (every node visited at most once along one path: bounded by a stack guard).
class SpanChecker {
 public:
  SpanChecker(uint32_t sourceSize, std::string& fault) : size_(sourceSize), fault_(fault) {}

  void node(const syntax::Node* n) {
    if (!n || !fault_.empty()) return;
    if (!guard_.enter()) return;  // trees deeper than the stack are reported by the passes themselves
    if (n->type >= syntax::NodeKind::Count_) {
      fault_ = "node with an invalid kind";
    } else if (n->span.start > n->span.end || n->span.end > size_) {
      fault_ = std::string(syntax::kindName(n->type)) + " span [" + std::to_string(n->span.start) + ", " +
               std::to_string(n->span.end) + ") outside the source of " + std::to_string(size_) + " bytes";
    } else {
      fields(n);
    }
    guard_.leave();
  }

 private:
  void list(const syntax::NodeList& l) {
    for (const syntax::Node* child : l) node(child);
  }

#define JSX_SPAN_N(name) node(n->name);
#define JSX_SPAN_L(name) list(n->name);
#define JSX_SPAN_XL(name) list(n->name());
#define JSX_SPAN_XN(name) node(n->name());
#define JSX_SPAN_S(name) list(n->name);
#define JSX_SPAN_M(name) list(n->name);
#define JSX_SPAN_STR(name)
#define JSX_SPAN_BOOL(name)
#define JSX_SPAN_NUM(name)
#define JSX_SPAN_STRU(name)
#define JSX_SPAN_NUMU(name)
#define JSX_SPAN_OP(name)
#define JSX_SPAN_MOD(name)
#define JSX_SPAN_LIT(name)
#define JSX_SPAN_KW(name)
#define JSX_SPAN_NAME(name)
#define JSX_SPAN_FLAG(name)
#define F(kind, name) JSX_SPAN_##kind(name)
#define LAYOUT(Layout, FIELDS)                                     \
  [[maybe_unused]] void fields_##Layout(const syntax::Layout* n) { \
    FIELDS                                                         \
  }
#include "syntax/ast/nodes.def"
#undef F
#undef JSX_SPAN_N
#undef JSX_SPAN_L
#undef JSX_SPAN_S
#undef JSX_SPAN_M
#undef JSX_SPAN_STR
#undef JSX_SPAN_BOOL
#undef JSX_SPAN_NUM
#undef JSX_SPAN_OP
#undef JSX_SPAN_MOD
#undef JSX_SPAN_LIT

  void fields(const syntax::Node* n) {
    switch (n->type) {
#define KIND(Name, Layout, Cat)                             \
  case syntax::NodeKind::Name:                              \
    fields_##Layout(static_cast<const syntax::Layout*>(n)); \
    break;
#include "syntax/ast/nodes.def"
      default:
        break;
    }
  }

  uint32_t size_;
  std::string& fault_;
  syntax::StackGuard guard_;
};

inline std::string excerpt(std::string_view text, size_t limit = 600) {
  std::string s(text.substr(0, limit));
  if (text.size() > limit) s += "...";
  return s;
}

/// The neighbourhood of the first difference between two texts, for fault messages.
inline std::string firstDifference(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  size_t from = i > 120 ? i - 120 : 0;
  return "\n--- first difference at byte " + std::to_string(i) + ":\n" + excerpt(a.substr(from), 240) +
         "\n--- versus:\n" + excerpt(b.substr(from), 240);
}

inline std::string diagnosticsText(const syntax::ParseResult& r) {
  std::string s;
  for (const syntax::Diagnostic& d : r.diagnostics) {
    s += '[' + std::to_string(d.span.start) + ',' + std::to_string(d.span.end) + "] ";
    s += d.message;
    s += '\n';
  }
  return s;
}

inline std::vector<std::string_view> sortedCommentTexts(
    const syntax::ArenaVector<syntax::Comment>& comments) {
  std::vector<std::string_view> texts;
  for (const syntax::Comment& c : comments) texts.push_back(c.text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

/// Lengths in UTF-16 units of the lines of `text`, split at every JavaScript line terminator
/// (LF, CRLF, CR, U+2028, U+2029) when `allTerminators`, else at LF only.
inline std::vector<size_t> utf16LineLengths(std::string_view text, bool allTerminators) {
  std::vector<size_t> lines(1, 0);
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (allTerminators && c == '\r')) {
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      lines.push_back(0);
      continue;
    }
    if (allTerminators && c == 0xE2 && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
         static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      i += 3;
      lines.push_back(0);
      continue;
    }
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    lines.back() += len == 4 ? 2 : 1;
    i += len;
  }
  return lines;
}

/// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms).
inline bool validUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) return false;
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

/// Finds the JSON string value of `"key":` in `json` (no unescaping: the values checked here are
/// base64 VLQ text). False when absent.
inline bool jsonStringField(std::string_view json, std::string_view key, std::string_view& value) {
  std::string needle = "\"" + std::string(key) + "\":\"";
  size_t at = json.find(needle);
  if (at == std::string_view::npos) return false;
  size_t begin = at + needle.size();
  size_t end = json.find('"', begin);
  if (end == std::string_view::npos) return false;
  value = json.substr(begin, end - begin);
  return true;
}

/// Minimal JSON syntax validator (the map is shallow; depth is bounded anyway).
class JsonValidator {
 public:
  explicit JsonValidator(std::string_view text) : t_(text) {}
  bool valid() {
    ws();
    if (!value(0)) return false;
    ws();
    return i_ == t_.size();
  }

 private:
  void ws() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  bool lit(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool str() {
    if (i_ >= t_.size() || t_[i_] != '"') return false;
    for (++i_; i_ < t_.size(); ++i_) {
      unsigned char c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++i_ >= t_.size()) return false;
        char e = t_[i_];
        if (e == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (++i_ >= t_.size() || !isxdigit(static_cast<unsigned char>(t_[i_]))) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool num() {
    size_t s = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    while (i_ < t_.size() && (isdigit(static_cast<unsigned char>(t_[i_])) || t_[i_] == '.' || t_[i_] == 'e' ||
                              t_[i_] == 'E' || t_[i_] == '+' || t_[i_] == '-'))
      ++i_;
    return i_ > s;
  }
  bool value(int depth) {
    if (depth > 64 || i_ >= t_.size()) return false;
    char c = t_[i_];
    if (c == '"') return str();
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i_;
      ws();
      if (i_ < t_.size() && t_[i_] == close) {
        ++i_;
        return true;
      }
      for (;;) {
        if (c == '{') {
          if (!str()) return false;
          ws();
          if (!lit(":")) return false;
          ws();
        }
        if (!value(depth + 1)) return false;
        ws();
        if (lit(",")) {
          ws();
          continue;
        }
        return lit(std::string_view(&close, 1));
      }
    }
    if (c == 't') return lit("true");
    if (c == 'f') return lit("false");
    if (c == 'n') return lit("null");
    return num();
  }

  std::string_view t_;
  size_t i_ = 0;
};

inline int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace detail

/// Checks a Source Map v3 text against the code it maps and the source it maps to: valid JSON,
/// version 3, and every mapping segment well formed, sorted by generated column within its line,
/// and pointing inside the generated and the original text.
inline std::string checkSourceMap(std::string_view map, std::string_view code, std::string_view source) {
  if (!detail::JsonValidator(map).valid()) return "source map is not valid JSON: " + detail::excerpt(map);
  if (map.find("\"version\":3") == std::string_view::npos) return "source map without \"version\":3";
  std::string_view mappings;
  if (!detail::jsonStringField(map, "mappings", mappings)) return "source map without a mappings string";

  // Columns count UTF-16 units, which only well-formed text defines (text from JavaScript always
  // is); for other bytes only the structure is checked.
  const bool bounded = detail::validUtf8(code) && detail::validUtf8(source);
  // Consumers disagree on which characters end a line (LF only, or every JavaScript line
  // terminator as engines count them for stack traces); accept either reading on both sides.
  std::vector<size_t> genFine = detail::utf16LineLengths(code, true);
  std::vector<size_t> genCoarse = detail::utf16LineLengths(code, false);
  std::vector<size_t> srcFine = detail::utf16LineLengths(source, true);
  std::vector<size_t> srcCoarse = detail::utf16LineLengths(source, false);
  size_t srcLongest = 0;
  for (size_t n : srcCoarse) srcLongest = std::max(srcLongest, n);

  long genLine = 0, genCol = 0, srcIndex = 0, srcLine = 0, srcCol = 0, nameIndex = 0;
  long lastGenCol = -1;
  size_t i = 0;
  while (i <= mappings.size()) {
    if (i == mappings.size()) break;
    char c = mappings[i];
    if (c == ';') {
      ++genLine;
      genCol = 0;
      lastGenCol = -1;
      ++i;
      continue;
    }
    if (c == ',') {
      ++i;
      continue;
    }
    long fields[5];
    int count = 0;
    while (i < mappings.size() && mappings[i] != ',' && mappings[i] != ';') {
      long value = 0;
      int shift = 0;
      bool more = true;
      while (more) {
        if (i >= mappings.size()) return "source map: truncated VLQ";
        int d = detail::base64Digit(mappings[i++]);
        if (d < 0) return "source map: bad base64 digit in mappings";
        if (shift > 40) return "source map: VLQ too long";
        value |= static_cast<long>(d & 31) << shift;
        shift += 5;
        more = (d & 32) != 0;
      }
      if (count == 5) return "source map: segment with more than 5 fields";
      fields[count++] = (value & 1) ? -(value >> 1) : (value >> 1);
    }
    if (count != 1 && count != 4 && count != 5)
      return "source map: segment with " + std::to_string(count) + " fields";
    genCol += fields[0];
    if (genCol < 0) return "source map: negative generated column";
    if (genCol < lastGenCol)
      return "source map: segments not sorted by generated column on line " + std::to_string(genLine);
    lastGenCol = genCol;
    if (!bounded) continue;
    size_t line = static_cast<size_t>(genLine);
    if (line >= genFine.size() && line >= genCoarse.size())
      return "source map: mapping past the last generated line";
    size_t columns =
        std::max(line < genFine.size() ? genFine[line] : 0, line < genCoarse.size() ? genCoarse[line] : 0);
    if (static_cast<size_t>(genCol) > columns)
      return "source map: generated column " + std::to_string(genCol) + " past the end of line " +
             std::to_string(genLine) + " (" + std::to_string(columns) + " columns)";
    if (count >= 4) {
      srcIndex += fields[1];
      srcLine += fields[2];
      srcCol += fields[3];
      if (srcIndex != 0)
        return "source map: source index " + std::to_string(srcIndex) + " (one source expected)";
      if (srcLine < 0 || static_cast<size_t>(srcLine) >= std::max(srcFine.size(), srcCoarse.size()))
        return "source map: original line " + std::to_string(srcLine) + " outside the source";
      if (srcCol < 0 || static_cast<size_t>(srcCol) > srcLongest)
        return "source map: original column " + std::to_string(srcCol) + " outside the source";
    }
    if (count == 5) {
      nameIndex += fields[4];
      if (nameIndex < 0) return "source map: negative name index";
    }
  }
  return {};
}

/// The parser on any bytes: never crashes, returns a program, keeps every span inside the
/// source, and gives the same tree and diagnostics when run twice. The tree (also when the input
/// has errors) survives a deep copy, the ESTree dump and the structural comparison.
inline std::string checkParse(std::string_view source, SourceType type) {
  using namespace syntax;
  Arena arena;
  ParseResult r = parse(arena, source, type);
  if (!r.program) return "parse returned no program";
  for (const Diagnostic& d : r.diagnostics) {
    if (d.message.empty()) return "diagnostic without a message";
    if (d.span.start > d.span.end || d.span.end > source.size())
      return "diagnostic span outside the source: " + std::string(d.message);
  }
  for (const Comment& c : r.comments) {
    if (c.span.start > c.span.end || c.span.end > source.size()) return "comment span outside the source";
  }
  // Spans matter where the tree is used: a tree with errors only has to survive the passes below.
  std::string fault;
  if (r.diagnostics.empty()) detail::SpanChecker(static_cast<uint32_t>(source.size()), fault).node(r.program);
  if (!fault.empty()) return fault;

  std::string dump1;
  writeEstree(dump1, r.program);
  Arena arena2;
  ParseResult again = parse(arena2, source, type);
  std::string dump2;
  writeEstree(dump2, again.program);
  if (dump1 != dump2) return "two parses of the same input give different trees";
  if (detail::diagnosticsText(r) != detail::diagnosticsText(again))
    return "two parses give different diagnostics";

  Node* copy = cloneNode(arena, r.program);
  std::string where;
  // The comparison may run out of stack on a tree the parser just managed; that is not a fault.
  if (!copy) return "deep copy returned null";
  if (!sameTree(r.program, copy, &where) && where != "nested too deeply")
    return "deep copy differs from the original at " + where;
  return {};
}

/// Parse, print, parse again (valid input only): the printed code parses without diagnostics,
/// means the same tree, keeps every comment, prints to itself again, prints the same code with
/// and without a source map, and the map is well formed.
inline std::string checkRoundTrip(std::string_view source, SourceType type) {
  using namespace syntax;
  // Text from JavaScript is always well-formed UTF-8; the printer may normalise other bytes.
  if (!detail::validUtf8(source)) return {};
  Arena arena;
  ParseResult first = parse(arena, source, type);
  if (!first.diagnostics.empty()) return {};
  auto printed = print(first.program, source, first.comments, PrintOptions{});
  if (!printed.ok()) {
    if (printed.error().reason == kNestedTooDeeply) return {};
    return "print failed: " + printed.error().reason;
  }
  const std::string& code = printed->code;
  std::string context = " [" + sourceTypeName(type) + "]\n--- input\n" + detail::excerpt(source) +
                        "\n--- printed\n" + detail::excerpt(code);

  auto mapped = print(first.program, source, first.comments, PrintOptions{true, "input.tsx"});
  if (!mapped.ok()) return "print with a source map failed: " + mapped.error().reason + context;
  if (mapped->code != code) return "printing with a source map changes the code" + context;
  std::string mapFault = checkSourceMap(mapped->map, code, source);
  if (!mapFault.empty()) return mapFault + context;

  Arena arena2;
  ParseResult second = parse(arena2, code, type);
  if (!second.diagnostics.empty()) {
    if (second.diagnostics[0].message == kNestedTooDeeply) return {};
    return "printed code does not parse: " + detail::diagnosticsText(second) + context;
  }
  std::string where;
  if (!sameTree(first.program, second.program, &where))
    return "printed code means a different tree at " + where + context;
  if (detail::sortedCommentTexts(first.comments) != detail::sortedCommentTexts(second.comments))
    return "printing loses or changes comments" + context;
  auto reprinted = print(second.program, code, second.comments, PrintOptions{});
  if (!reprinted.ok()) return "second print failed: " + reprinted.error().reason + context;
  if (reprinted->code != code)
    return "printing is not idempotent" + context + detail::firstDifference(code, reprinted->code);
  return {};
}

/// Bytes before the source in a transform input.
inline constexpr size_t kTransformPrefix = 4;

/// Options encoded by the four prefix bytes of a transform input: the file name (every accepted
/// extension, a declaration file, an unknown extension or none), the mode (every mode, an unknown
/// one or none), `moduleName` (present unless one bit says otherwise), and every boolean and list
/// option either absent or set to the opposite of its default.
inline pipeline::TransformOptions transformOptionsFromPrefix(const uint8_t* p) {
  static constexpr const char* kFileNames[] = {"App.js",     "App.mjs", "App.cjs", "App.jsx",
                                               "App.ts",     "App.mts", "App.cts", "App.tsx",
                                               "types.d.ts", "App.JSX", "src/"};
  static constexpr const char* kModes[] = {"dom", "ssr", "universal", "dynamic", "DOM"};
  pipeline::TransformOptions o;
  size_t file = p[0] % 12;
  if (file < 11) o.filename = kFileNames[file];
  size_t mode = p[1] & 7;
  if (mode < 5) o.generate = kModes[mode];
  if (!((p[1] >> 3) & 1)) o.moduleName = (p[0] / 12) % 2 ? "r" : "a\\b\"c'd\n</script>";
  if ((p[1] >> 4) & 1) o.hydratable = true;
  if ((p[1] >> 5) & 1) o.dev = true;
  if ((p[1] >> 6) & 1) o.staticMarker = (p[0] / 24) % 2 ? "" : "@once";
  if ((p[1] >> 7) & 1) {
    pipeline::RendererOption dom;
    dom.name = "dom";
    if ((p[3] >> 6) & 1) dom.moduleName = "r/web";
    if ((p[3] >> 7) & 1) dom.elements = {"div", "span", "a", "b", "input", "svg", "p"};
    o.renderers = std::vector<pipeline::RendererOption>{dom};
  }
  auto flag = [&](uint8_t byte, int bit, std::optional<bool>& option, bool defaultValue) {
    if ((byte >> bit) & 1) option = !defaultValue;
  };
  flag(p[2], 0, o.contextToCustomElements, true);
  flag(p[2], 1, o.delegateEvents, true);
  flag(p[2], 2, o.omitQuotes, true);
  flag(p[2], 3, o.omitAttributeSpacing, true);
  flag(p[2], 4, o.inlineStyles, true);
  flag(p[2], 5, o.effectWrapper, true);
  flag(p[2], 6, o.wrapConditionals, true);
  flag(p[2], 7, o.memoWrapper, true);
  flag(p[3], 0, o.omitNestedClosingTags, false);
  flag(p[3], 1, o.omitLastClosingTag, true);
  if ((p[3] >> 2) & 1) o.builtIns = std::vector<std::string>{"For", "Show", "Portal"};
  if ((p[3] >> 3) & 1) o.delegatedEvents = std::vector<std::string>{"pointerdown", "custom"};
  if ((p[3] >> 4) & 1) o.sourceMap = true;
  return o;
}

/// The whole pipeline on any input and options: never crashes; fails only with a
/// "GenericFailure" that has a message and an offset inside the source; succeeds with code that
/// parses (without JSX) in the input's language, a well-formed map when one was asked for, and
/// the same bytes when run again.
inline std::string checkTransform(std::string_view source, const pipeline::TransformOptions& options) {
  using namespace syntax;
  Result<pipeline::TransformResult> r = pipeline::transform(source, options);
  Result<pipeline::TransformResult> again = pipeline::transform(source, options);
  if (r.ok() != again.ok()) return "two runs of the same call disagree on success";
  std::string context = "\n--- input\n" + detail::excerpt(source);
  if (!r.ok()) {
    const TransformError& e = r.error();
    if (e.status != ErrorStatus::GenericFailure)
      return std::string("error with status ") + errorStatusName(e.status);
    if (e.reason.empty()) return "error without a message" + context;
    if (e.offset < -1 || e.offset > static_cast<long>(source.size()))
      return "error offset outside the source" + context;
    if (e.reason != again.error().reason || e.offset != again.error().offset)
      return "two runs fail differently" + context;
    return {};
  }
  const std::string& code = r->code;
  context += "\n--- output\n" + detail::excerpt(code);
  if (code != again->code || r->map != again->map)
    return "two runs of the same call give different output" + context;
  bool wantMap = options.sourceMap && *options.sourceMap;
  if (wantMap != r->map.has_value())
    return "source map presence does not follow the sourceMap option" + context;
  if (r->map) {
    std::string fault = checkSourceMap(*r->map, code, source);
    if (!fault.empty()) return fault + context;
  }

  // The output is plain code of the input's language: no JSX is left. It is read with the
  // input's module goal, or as a module, since compiled JSX adds imports.
  Result<SourceType> type = pipeline::sourceTypeFromFilename(options.filename);
  if (!type.ok()) return "compiled although the file name is invalid" + context;
  SourceType out = *type;
  out.jsx = false;
  const ModuleGoal goals[2] = {type->goal, ModuleGoal::Module};
  std::string firstFault;
  for (ModuleGoal goal : goals) {
    out.goal = goal;
    Arena arena;
    ParseResult reparsed = parse(arena, code, out);
    if (reparsed.diagnostics.empty() || reparsed.diagnostics[0].message == kNestedTooDeeply) return {};
    if (firstFault.empty()) firstFault = detail::diagnosticsText(reparsed);
  }
  // Sloppy-mode code (`with`, legacy octals) stops being valid once imports make it a module;
  // that is the input's limit, not a fault of the output.
  Arena arena;
  SourceType asModule = *type;
  asModule.goal = ModuleGoal::Module;
  if (!parse(arena, source, asModule).diagnostics.empty()) return {};
  return "output does not parse as " + sourceTypeName(out) + ": " + firstFault + context;
}

/// Reports a fault and aborts, so libFuzzer records the input as a crash.
[[noreturn]] inline void fail(const std::string& fault) {
  std::fprintf(stderr, "\n==== fuzz check failed: %s\n", fault.c_str());
  std::fflush(stderr);
  __builtin_trap();
}

}  // namespace jsx::fuzz
