#include "syntax/printer/source_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "printer_test_support.h"
#include "syntax/base/line_index.h"

namespace jsx::syntax {
namespace {

struct Segment {
  int genLine, genColumn, srcLine, srcColumn, name;
  bool operator==(const Segment&) const = default;
};

// Decodes a "mappings" string back to absolute positions (-1: no name).
std::vector<Segment> decode(std::string_view mappings) {
  auto digit = [](char c) -> int {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return static_cast<int>(kAlphabet.find(c));
  };
  std::vector<Segment> out;
  int line = 0, col = 0, srcLine = 0, srcCol = 0, name = 0;
  size_t i = 0;
  auto next = [&]() {
    int value = 0, shift = 0, d;
    do {
      d = digit(mappings[i++]);
      value |= (d & 31) << shift;
      shift += 5;
    } while (d & 32);
    return (value & 1) ? -(value >> 1) : (value >> 1);
  };
  while (i < mappings.size()) {
    if (mappings[i] == ';') {
      ++line;
      col = 0;
      ++i;
      continue;
    }
    if (mappings[i] == ',') {
      ++i;
      continue;
    }
    col += next();
    int fields[4] = {0, 0, 0, 0};
    int n = 0;
    while (i < mappings.size() && mappings[i] != ',' && mappings[i] != ';' && n < 4) fields[n++] = next();
    Segment s{line, col, -1, -1, -1};
    if (n >= 3) {
      srcLine += fields[1];
      srcCol += fields[2];
      s.srcLine = srcLine;
      s.srcColumn = srcCol;
    }
    if (n == 4) {
      name += fields[3];
      s.name = name;
    }
    out.push_back(s);
  }
  return out;
}

TEST(SourceMap, VlqDigits) {
  struct Row {
    int32_t value;
    const char* text;
  } rows[] = {{0, "A"},   {1, "C"},    {-1, "D"},   {15, "e"},         {-15, "f"},
              {16, "gB"}, {-16, "hB"}, {123, "2H"}, {1000000, "gkh9B"}};
  for (const Row& row : rows) {
    std::string out;
    appendVlq(out, row.value);
    EXPECT_EQ(out, row.text) << row.value;
  }
}

TEST(SourceMap, JsonStrings) {
  std::string out;
  appendJsonString(out, std::string("a\"b\\c\n\t\x01\xC3\xA9", 10));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\t\\u0001\\u00e9\"");
  // Non-ASCII text comes out as UTF-16 escapes (a pair past U+FFFF); a byte that starts no
  // well-formed character stands for U+FFFD.
  out.clear();
  appendJsonString(out, "\xE2\x80\xA8\xF0\x9F\x98\x80\xE4\xB8\xAD|\xC3|\xED\xA0\x80|\xF4\x90\x80\x80");
  EXPECT_EQ(out,
            "\"\\u2028\\ud83d\\ude00\\u4e2d|\\ufffd|\\ufffd\\ufffd\\ufffd|\\ufffd\\ufffd\\ufffd\\ufffd\"");
}

TEST(SourceMap, LineIndexCountsUtf16Units) {
  // Line breaks: \n, \r\n, \r, U+2028; an astral character counts two units.
  std::string src = "ab\ncd\r\nx\xF0\x9F\x98\x80y\rz\xE2\x80\xA8w\xC3\xA9q";
  LineIndex index(src);
  auto at = [&](std::string_view needle) {
    LineColumn lc = index.lookup(static_cast<uint32_t>(src.find(needle)));
    return std::make_pair(lc.line, lc.column);
  };
  EXPECT_EQ(at("b"), std::make_pair(0u, 1u));
  EXPECT_EQ(at("d"), std::make_pair(1u, 1u));
  EXPECT_EQ(at("y"), std::make_pair(2u, 3u));
  EXPECT_EQ(at("z"), std::make_pair(3u, 0u));
  EXPECT_EQ(at("q"), std::make_pair(4u, 2u));
  // Going backwards after a forward run still answers correctly.
  EXPECT_EQ(at("x"), std::make_pair(2u, 0u));
  EXPECT_EQ(index.lineCount(), 5u);
}

TEST(SourceMap, BuilderTracksGeneratedColumnsLazily) {
  std::string source = "let \xC3\xA9 = 1;\nfoo(\xF0\x9F\x98\x80, bar);";
  OutputBuffer output;
  SourceMapBuilder map(source, output, "App.jsx");
  output.append("\xF0\x9F\x98\x80;");  // astral: two units
  map.addMapping(static_cast<uint32_t>(source.find("foo")));
  output.append("foo(");
  // A mapping replaced at the same output position leaves no trace, its name neither; a named
  // one that replaces another keeps its name.
  map.addMapping(0);
  map.addMapping(static_cast<uint32_t>(source.find("bar")), "baz");
  output.append("baz);\n\t");
  map.addMapping(0, "gone");
  map.addMapping(4);
  output.append("x");
  auto segments = decode(map.mappings());
  std::vector<Segment> expected = {{0, 3, 1, 0, -1}, {0, 7, 1, 8, 0}, {1, 1, 0, 4, -1}};
  EXPECT_EQ(segments, expected);
  std::string json = map.toJson().str();
  EXPECT_EQ(
      json.rfind("{\"version\":3,\"sources\":[\"App.jsx\"],\"sourcesContent\":[\"let \\u00e9 = 1;\\nfoo(", 0),
      0u);
  EXPECT_NE(json.find("\"names\":[\"baz\"]"), std::string::npos);
}

TEST(SourceMap, PrinterMapsTokensAndRenamedNames) {
  // Input: `/*é😀*/ foo(this);`, printed with `this` replaced by a generated `_self$`.
  std::string source = "/*\xC3\xA9\xF0\x9F\x98\x80*/ foo(this);";
  testing::Builder b;
  uint32_t fooAt = static_cast<uint32_t>(source.find("foo"));
  uint32_t thisAt = static_cast<uint32_t>(source.find("this"));
  auto* foo = make<NodeKind::Identifier>(b.arena, {fooAt, fooAt + 3});
  foo->name = "foo";
  auto* self = make<NodeKind::Identifier>(b.arena, {thisAt, thisAt + 4}, NodeFlags::Generated);
  self->name = "_self$";
  auto* call = make<NodeKind::CallExpression>(b.arena, {fooAt, thisAt + 5});
  call->callee = foo;
  call->arguments = b.list({self});
  auto* stmt = make<NodeKind::ExpressionStatement>(b.arena, {fooAt, thisAt + 6});
  stmt->expression = call;
  auto* program = make<NodeKind::Program>(b.arena, {0, static_cast<uint32_t>(source.size())});
  program->body = b.list({stmt});
  ArenaVector<Comment> comments;
  comments.push(b.arena, Comment{CommentKind::Block, false, {0, 10}, std::string_view(source).substr(2, 6)});

  PrintOptions options;
  options.sourceMap = true;
  options.sourceName = "App.jsx";
  auto out = print(program, source, comments, options);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->code, "/*\xC3\xA9\xF0\x9F\x98\x80*/ foo(_self$);");
  size_t mappingsAt = out->map.find("\"mappings\":\"") + 12;
  auto segments = decode(out->map.substr(mappingsAt, out->map.find('"', mappingsAt) - mappingsAt));
  // `foo` sits after 8 UTF-16 units on both sides; `_self$` maps to `this` with its name.
  bool fooMapped = false, selfMapped = false;
  for (const Segment& s : segments) {
    if (s.genColumn == 8 && s.srcColumn == 8) fooMapped = true;
    if (s.genColumn == 12 && s.srcColumn == 12 && s.name == 0) selfMapped = true;
  }
  EXPECT_TRUE(fooMapped) << out->map;
  EXPECT_TRUE(selfMapped) << out->map;
  EXPECT_NE(out->map.find("\"names\":[\"this\"]"), std::string::npos) << out->map;
  EXPECT_NE(out->map.find("\"sources\":[\"App.jsx\"]"), std::string::npos);
}

// Texts mixing every byte class the scans tell apart, at every offset of a sixteen-byte window:
// line feeds, "\r\n", lone '\r', U+2028, two- and four-byte characters, tabs, quotes, backslashes
// and control bytes.
std::vector<std::string> mixedTexts() {
  const std::string pieces[] = {"\n", "\r\n", "\r", "\xE2\x80\xA8", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                "\t", "\"",   "\\", "\x01",         "\x1F",     "abc"};
  std::vector<std::string> texts;
  for (size_t pad = 0; pad < 20; ++pad) {
    for (size_t k = 0; k < std::size(pieces); ++k) {
      std::string t(pad, 'x');
      t += pieces[k];
      t += std::string(pad % 7, 'y');
      t += pieces[(k * 5 + pad) % std::size(pieces)];
      t += "tail of some length";
      texts.push_back(t);
    }
  }
  // Runs where nearly every byte is escaped: whole windows of escapes, and the escaped text and
  // the line table outgrowing the room first made for them.
  for (const char* piece : {"\n", "\x01", "\"\t\n", "\xC3\xA9\n", "\r\n\\"}) {
    std::string t;
    while (t.size() < 150) t += piece;
    texts.push_back(t + "tail");
  }
  return texts;
}

// Position of byte `offset` counted one byte at a time.
LineColumn naivePosition(std::string_view text, size_t offset) {
  LineColumn at;
  for (size_t i = 0; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool separator = c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                     (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8;
    if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')) || separator) {
      ++at.line;
      at.column = 0;
      if (separator) i += 2;
    } else if (c != '\r') {
      at.column += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    }
  }
  return at;
}

TEST(SourceMap, WideScansMatchByteByByteCounting) {
  for (const std::string& text : mixedTexts()) {
    // JSON escapes.
    std::string expected = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      static const char* kShort[] = {"\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
      if (c >= 0x80) {
        // The texts hold only well-formed characters: escaped as their UTF-16 units.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        uint32_t cp = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length - 1;
        char buf[16];
        if (cp >= 0x10000) {
          std::snprintf(buf, sizeof buf, "\\u%04x\\u%04x", 0xD800 + ((cp - 0x10000) >> 10),
                        0xDC00 + (cp & 0x3FF));
        } else {
          std::snprintf(buf, sizeof buf, "\\u%04x", cp);
        }
        expected += buf;
      } else if (c == '"' || c == '\\') {
        expected += '\\';
        expected += static_cast<char>(c);
      } else if (c >= 8 && c <= 13 && kShort[c - 8]) {
        expected += kShort[c - 8];
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        expected += buf;
      } else {
        expected += static_cast<char>(c);
      }
    }
    expected += '"';
    std::string json = "[";
    appendJsonString(json, text);
    EXPECT_EQ(json, "[" + expected) << text;

    // Source positions, asked in rising order and then backwards (never inside a character or
    // between the two bytes of "\r\n").
    LineIndex index(text);
    auto inside = [&](size_t i) {
      return i < text.size() && ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 ||
                                 (i > 0 && text[i] == '\n' && text[i - 1] == '\r'));
    };
    for (size_t i = 0; i <= text.size(); ++i) {
      if (inside(i)) continue;
      LineColumn got = index.lookup(static_cast<uint32_t>(i)), want = naivePosition(text, i);
      EXPECT_EQ(std::make_pair(got.line, got.column), std::make_pair(want.line, want.column))
          << text << " @" << i;
    }
    for (size_t i = text.size(); i-- > 0;) {
      if (inside(i)) continue;
      LineColumn got = index.lookup(static_cast<uint32_t>(i)), want = naivePosition(text, i);
      EXPECT_EQ(std::make_pair(got.line, got.column), std::make_pair(want.line, want.column))
          << text << " @" << i;
    }

    // The map's own index, built in the pass that escapes the text as sourcesContent, agrees
    // line for line, and that pass escapes as appendJsonString does; the text twice over puts
    // several escapes in one window with more input after it.
    const std::string escaped = expected.substr(1, expected.size() - 2);
    for (int copies = 1; copies <= 2; ++copies) {
      std::string input = copies == 1 ? text : text + text;
      LineIndex standalone(input);
      OutputBuffer output;
      SourceMapBuilder built(input, output, "t.js");
      const LineIndex& own = built.lineIndex();
      ASSERT_EQ(own.lineCount(), standalone.lineCount()) << input;
      for (uint32_t line = 0; line < standalone.lineCount(); ++line) {
        EXPECT_EQ(own.lineStart(line), standalone.lineStart(line)) << input << " line " << line;
        EXPECT_EQ(own.wideLine(line), standalone.wideLine(line)) << input << " line " << line;
      }
      std::string content = built.toJson().str();
      std::string want = copies == 1 ? escaped : escaped + escaped;
      EXPECT_NE(content.find("\"sourcesContent\":[\"" + want + "\"]"), std::string::npos) << input;
    }

    // The same through a cursor, as the map asks them: rising one byte or a few lines at a
    // time, backwards, and past the end (clamped).
    for (size_t step : {1, 3, 17}) {
      LineCursor cursor(index);
      std::vector<size_t> offsets;
      for (size_t i = 0; i <= text.size(); i += step) offsets.push_back(i);
      for (size_t i = text.size(); i-- > 0;) offsets.push_back(i);
      offsets.push_back(text.size() + 5);
      for (size_t i : offsets) {
        if (inside(i)) continue;
        LineColumn got = cursor.at(static_cast<uint32_t>(i)),
                   want = naivePosition(text, std::min(i, text.size()));
        EXPECT_EQ(std::make_pair(got.line, got.column), std::make_pair(want.line, want.column))
            << text << " @" << i << " step " << step;
      }
    }

    // Generated positions: a mapping after every piece of output.
    OutputBuffer output;
    SourceMapBuilder map("x", output, "x.js");
    std::vector<Segment> want;
    for (size_t i = 0; i < text.size();) {
      size_t len = 1 + (i * 7 + text.size()) % 23;
      if (i + len > text.size()) len = text.size() - i;
      // Keep characters whole: a mapping never points inside one.
      while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
      output.append(std::string_view(text).substr(i, len));
      i += len;
      // A separator cut in two by a mapping counts at its end, as the builder reads it.
      if (i + 2 <= text.size() && text.compare(i - 1, 3, "\xE2\x80\xA8") == 0) continue;
      map.addMapping(0);
      LineColumn at = naivePosition(text, i);
      want.push_back({static_cast<int>(at.line), static_cast<int>(at.column), 0, 0, -1});
      output.append("");  // the same position: the next mapping replaces this one unless output grows
    }
    std::vector<Segment> got = decode(map.mappings());
    // The last mapping at the very end of the output is kept too.
    ASSERT_EQ(got.size(), want.size()) << text;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].genLine, want[k].genLine) << text << " #" << k;
      EXPECT_EQ(got[k].genColumn, want[k].genColumn) << text << " #" << k;
    }
  }
}

TEST(SourceMap, NoMapUnlessAsked) {
  testing::Builder b;
  ArenaVector<Comment> none;
  auto out = print(b.program({b.stmt(b.id("x"))}), "x;", none, PrintOptions{});
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out->map.empty());
}

}  // namespace
}  // namespace jsx::syntax
