// Developer and conformance tool: parses files and prints our ESTree JSON, the printed code, or
// the result of a print/parse round trip.
//
//   ast_dump [--type=js|jsx|ts|tsx|dts] [--module|--script|--commonjs|--unambiguous]
//            [--print] [--map] [--no-spans] FILE
//   ast_dump --batch      one JSON request per input line, one JSON answer per output line:
//     {"file": PATH | "source": TEXT, "type": "jsx", "goal": "module", "mode": "ast"|"print"|"roundtrip",
//      "prefix": TEXT, "spans": true, "map": false}
//     -> {"ok": true, "ast": {...}} | {"ok": true, "code": "...", "map": "..."}
//      | {"ok": false, "stage": "parse"|"print"|"reparse"|"ast"|"idempotence"|"comments",
//         "errors": [{"message": ..., "start": N, "end": N}], "detail": "..."}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/ast/estree.h"
#include "syntax/base/arena.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"

using namespace jsx::syntax;

namespace {

// Parses one source text and answers with its ESTree JSON, its printed code, or the verdict of a
// print, reparse and second print. A request is filled either from the command line or from one
// JSON line in batch mode, and then goes through the same answering function. That function
// appends a single JSON object whose first member is "ok", which the command-line path tests to
// choose its output and exit code. Stages run in a fixed order and the first one to fail names the
// failure.
struct Request {
  std::string file;
  std::string source;
  // Set when a "source" key is seen, so that an empty source text is parsed as such and not taken
  // as a request to read a file.
  bool hasSource = false;
  std::string type = "tsx";
  std::string goal;
  std::string mode = "ast";
  std::string prefix;
  bool spans = true;
  bool map = false;
};

// The type chooses the language and whether JSX is on; an unknown type or goal gives false.
bool sourceTypeFor(const Request& r, SourceType& st) {
  if (r.type == "js")
    st = {Language::JavaScript, ModuleGoal::Unambiguous, false};
  else if (r.type == "jsx")
    st = {Language::JavaScript, ModuleGoal::Unambiguous, true};
  else if (r.type == "ts")
    st = {Language::TypeScript, ModuleGoal::Unambiguous, false};
  else if (r.type == "tsx")
    st = {Language::TypeScript, ModuleGoal::Unambiguous, true};
  else if (r.type == "dts")
    st = {Language::TypeScriptDeclaration, ModuleGoal::Unambiguous, false};
  else
    return false;
  // Must come after the type branches, because each of them assigns the whole struct, goal
  // included. An empty goal means unambiguous.
  if (r.goal == "module")
    st.goal = ModuleGoal::Module;
  else if (r.goal == "script")
    st.goal = ModuleGoal::Script;
  else if (r.goal == "commonjs")
    st.goal = ModuleGoal::CommonJS;
  else if (r.goal == "unambiguous" || r.goal.empty())
    st.goal = ModuleGoal::Unambiguous;
  else
    return false;
  return true;
}

// Binary mode keeps line endings as they are on disk, so reported positions fit the real file.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Starts with a comma, so the caller must already have written at least one member of an open
// object.
void writeErrors(std::string& out, const ParseResult& r) {
  out += ",\"errors\":[";
  for (uint32_t i = 0; i < r.diagnostics.size(); ++i) {
    if (i) out += ',';
    out += "{\"message\":";
    writeJsonString(out, r.diagnostics[i].message);
    out += ",\"start\":" + std::to_string(r.diagnostics[i].span.start);
    out += ",\"end\":" + std::to_string(r.diagnostics[i].span.end) + "}";
  }
  out += ']';
}

// Appends a complete object. The detail is escaped but the stage is copied as it is, so pass only
// plain words for the stage.
void failure(std::string& out, const char* stage, std::string_view detail) {
  out += "{\"ok\":false,\"stage\":\"";
  out += stage;
  out += "\",\"detail\":";
  writeJsonString(out, detail);
  out += '}';
}

// Sorting makes the comparison ignore where comments ended up while still counting repeats: "b",
// "a", "a" becomes "a", "a", "b", which differs from "a", "b". The views borrow the comments'
// text, so the parse they came from must still be alive.
std::vector<std::string_view> commentTexts(const ArenaVector<Comment>& comments) {
  std::vector<std::string_view> texts;
  for (const Comment& c : comments) texts.push_back(c.text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Answers one request into `out` (one JSON object, no newline).
void answer(const Request& req, std::string& out) {
  SourceType st;
  if (!sourceTypeFor(req, st)) return failure(out, "request", "unknown type or goal");
  std::string text;
  if (req.hasSource) {
    text = req.source;
  } else if (!readFile(req.file, text)) {
    return failure(out, "request", "cannot read " + req.file);
  }
  // The parser sees the joined text, so positions in the answer count from the start of the
  // prefix.
  if (!req.prefix.empty()) text = req.prefix + text;

  Arena arena;
  ParseResult parsed = parse(arena, text, st);
  // A single diagnostic ends the request here, so the modes below work only on trees that parsed
  // without any.
  if (!parsed.diagnostics.empty()) {
    out += "{\"ok\":false,\"stage\":\"parse\"";
    writeErrors(out, parsed);
    out += '}';
    return;
  }
  if (req.mode == "ast") {
    out += "{\"ok\":true,\"ast\":";
    writeEstree(out, parsed.program, EstreeOptions{req.spans});
    out += '}';
    return;
  }
  PrintOptions po;
  po.sourceMap = req.map;
  po.sourceName = req.hasSource ? std::string_view("input.jsx") : std::string_view(req.file);
  auto printed = print(parsed.program, text, parsed.comments, po);
  if (!printed.ok()) return failure(out, "print", printed.error().reason);
  // Only "ast" and "print" are matched by name; any other mode goes on to the round trip.
  if (req.mode == "print") {
    out += "{\"ok\":true,\"code\":";
    writeJsonString(out, printed->code);
    if (req.map) {
      out += ",\"map\":";
      writeJsonString(out, printed->map);
    }
    out += '}';
    return;
  }
  // Round trip: the printed code parses, means the same tree, keeps every comment, and prints
  // to itself again.
  Arena arena2;
  // A second arena lets both trees exist together for the comparison below. The same source type
  // is used, so a difference can't come from the parser settings.
  ParseResult again = parse(arena2, printed->code, st);
  // The printed code is added to this answer because the error positions refer to it, not to the
  // input.
  if (!again.diagnostics.empty()) {
    out += "{\"ok\":false,\"stage\":\"reparse\"";
    writeErrors(out, again);
    out += ",\"code\":";
    writeJsonString(out, printed->code);
    out += '}';
    return;
  }
  std::string where;
  if (!sameTree(parsed.program, again.program, &where)) return failure(out, "ast", where);
  if (commentTexts(parsed.comments) != commentTexts(again.comments))
    return failure(out, "comments", "comment texts differ");
  // The first print may lay the code out differently from the input, so it is compared with a
  // print of its own reparse, not with the input.
  auto printed2 = print(again.program, printed->code, again.comments, po);
  if (!printed2.ok()) return failure(out, "print", printed2.error().reason);
  if (printed2->code != printed->code) return failure(out, "idempotence", "second print differs");
  out += "{\"ok\":true}";
}

// Minimal reader for the flat JSON request objects of --batch.
bool parseRequest(const std::string& line, Request& req) {
  // One cursor shared by the lambdas and the main loop; each step leaves it just past what it
  // read.
  size_t i = 0;
  auto ws = [&] {
    while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
  };
  // Reads a quoted string and leaves the cursor after the closing quote. The caller must make sure
  // the cursor is inside the line, as the first test indexes without checking.
  auto str = [&](std::string& v) -> bool {
    if (line[i] != '"') return false;
    ++i;
    v.clear();
    while (i < line.size() && line[i] != '"') {
      char c = line[i++];
      if (c != '\\') {
        v += c;
        continue;
      }
      if (i >= line.size()) return false;
      char e = line[i++];
      switch (e) {
        case 'n':
          v += '\n';
          break;
        case 'r':
          v += '\r';
          break;
        case 't':
          v += '\t';
          break;
        case 'b':
          v += '\b';
          break;
        case 'f':
          v += '\f';
          break;
        case 'u': {
          if (i + 4 > line.size()) return false;
          uint32_t cp = std::stoul(line.substr(i, 4), nullptr, 16);
          i += 4;
          // The cursor is already past the first four digits, so a low half needs six more
          // characters: backslash, u and four digits.
          if (cp >= 0xD800 && cp <= 0xDBFF && i + 6 <= line.size() && line[i] == '\\' && line[i + 1] == 'u') {
            uint32_t lo = std::stoul(line.substr(i + 2, 4), nullptr, 16);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
              i += 6;
            }
          }
          // Encode as UTF-8 (lone surrogates as WTF-8, which our lexer reports as invalid text).
          if (cp < 0x80)
            v += char(cp);
          else if (cp < 0x800)
            v += char(0xC0 | (cp >> 6)), v += char(0x80 | (cp & 63));
          else if (cp < 0x10000)
            v += char(0xE0 | (cp >> 12)), v += char(0x80 | ((cp >> 6) & 63)), v += char(0x80 | (cp & 63));
          else
            v += char(0xF0 | (cp >> 18)), v += char(0x80 | ((cp >> 12) & 63)),
                v += char(0x80 | ((cp >> 6) & 63)), v += char(0x80 | (cp & 63));
          break;
        }
        default:
          // Covers the escaped quote, backslash and slash, which stand for themselves; so does any
          // other escaped character.
          v += e;
      }
    }
    // The loop also stops at the end of the line, which means the closing quote never came.
    if (i >= line.size()) return false;
    ++i;
    return true;
  };
  ws();
  if (i >= line.size() || line[i] != '{') return false;
  ++i;
  while (true) {
    ws();
    // Accepts an empty object and a comma before the brace; text after the brace is not looked at.
    if (i < line.size() && line[i] == '}') return true;
    std::string key, value;
    if (i >= line.size() || !str(key)) return false;
    ws();
    if (i >= line.size() || line[i] != ':') return false;
    ++i;
    ws();
    if (i < line.size() && line[i] == '"') {
      if (!str(value)) return false;
    } else {
      // Bare values such as true are kept as raw text up to the next comma or brace, with trailing
      // space trimmed.
      size_t start = i;
      while (i < line.size() && line[i] != ',' && line[i] != '}') ++i;
      value = line.substr(start, i - start);
      while (!value.empty() && isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    }
    // Unknown keys are skipped and a repeated key overwrites the earlier value. For the two flags,
    // any value but "true" turns them off.
    if (key == "file")
      req.file = value;
    else if (key == "source")
      req.source = value, req.hasSource = true;
    else if (key == "type")
      req.type = value;
    else if (key == "goal")
      req.goal = value;
    else if (key == "mode")
      req.mode = value;
    else if (key == "prefix")
      req.prefix = value;
    else if (key == "spans")
      req.spans = value == "true";
    else if (key == "map")
      req.map = value == "true";
    ws();
    if (i < line.size() && line[i] == ',') ++i;
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: ast_dump [--type=js|jsx|ts|tsx|dts] [--module|--script|--commonjs|--unambiguous]\n"
               "                [--print] [--roundtrip] [--map] [--no-spans] FILE\n"
               "       ast_dump --batch   (JSON requests on stdin, one per line)\n");
  // Bad usage exits with 2, which keeps it apart from the 1 of a failed request.
  return 2;
}

std::string typeFromExtension(const std::string& path) {
  auto ends = [&](const char* s) {
    // The length test must come first, or the subtraction would wrap for a path shorter than the
    // suffix.
    size_t n = std::strlen(s);
    return path.size() >= n && path.compare(path.size() - n, n, s) == 0;
  };
  // Declaration files go first, since "a.d.ts" also ends in ".ts" and would be taken for plain
  // TypeScript.
  if (ends(".d.ts") || ends(".d.mts") || ends(".d.cts")) return "dts";
  if (ends(".tsx")) return "tsx";
  if (ends(".ts") || ends(".mts") || ends(".cts")) return "ts";
  if (ends(".jsx")) return "jsx";
  if (ends(".js") || ends(".mjs") || ends(".cjs")) return "js";
  return "tsx";
}

}  // namespace

int main(int argc, char** argv) {
  Request req;
  // Needed because the type has a default, so its value alone can't tell whether the user chose
  // it.
  bool typeGiven = false;
  bool batch = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--batch")
      batch = true;
    else if (a.rfind("--type=", 0) == 0)
      req.type = a.substr(7), typeGiven = true;
    else if (a == "--module")
      req.goal = "module";
    else if (a == "--script")
      req.goal = "script";
    else if (a == "--commonjs")
      req.goal = "commonjs";
    else if (a == "--unambiguous")
      req.goal = "unambiguous";
    else if (a == "--print")
      req.mode = "print";
    else if (a == "--roundtrip")
      req.mode = "roundtrip";
    else if (a == "--map")
      req.map = true;
    else if (a == "--no-spans")
      req.spans = false;
    else if (!a.empty() && a[0] == '-')
      return usage();
    else
      req.file = a;
  }
  // Each line starts from a fresh request, so the other command-line options have no effect in
  // batch mode.
  if (batch) {
    std::ios::sync_with_stdio(false);
    std::string line, out;
    while (std::getline(std::cin, line)) {
      // Empty lines get no answer, so a caller pairing answers with requests must not count them.
      if (line.empty()) continue;
      Request r;
      // Answers are appended, so the reused buffer has to be emptied first.
      out.clear();
      if (!parseRequest(line, r))
        failure(out, "request", "malformed request");
      else
        answer(r, out);
      out += '\n';
      std::fwrite(out.data(), 1, out.size(), stdout);
      // Flushing after each answer lets a caller wait for it before sending the next request.
      std::fflush(stdout);
    }
    return 0;
  }
  if (req.file.empty()) return usage();
  if (!typeGiven) req.type = typeFromExtension(req.file);
  std::string out;
  answer(req, out);
  // A failed print skips this block and is reported below as JSON with exit code 1.
  if (req.mode == "print" && out.rfind("{\"ok\":true", 0) == 0) {
    // Plain output for people: the code itself.
    Request again = req;
    // answer() hands back only JSON, so the file is parsed and printed again here to get the raw
    // code.
    SourceType st;
    sourceTypeFor(again, st);
    std::string text;
    readFile(req.file, text);
    Arena arena;
    ParseResult parsed = parse(arena, text, st);
    PrintOptions po;
    po.sourceMap = req.map;
    po.sourceName = req.file;
    auto printed = print(parsed.program, text, parsed.comments, po);
    std::fwrite(printed->code.data(), 1, printed->code.size(), stdout);
    if (req.map) std::printf("\n%s\n", printed->map.str().c_str());
    return 0;
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return out.rfind("{\"ok\":true", 0) == 0 ? 0 : 1;
}
