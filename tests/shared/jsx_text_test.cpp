#include "shared/jsx_text.h"

#include <gtest/gtest.h>

#include <string>

namespace jsx::shared {
namespace {

using syntax::Arena;

struct TextCase {
  std::string input;
  std::string expected;
};

std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(NormalizeJsxText, CollapsesWhiteSpaceAndTrimsMultilineText) {
  const TextCase cases[] = {
      {"Hello   world", "Hello world"},
      {"  Hello ", " Hello "},
      {"\n    Hello\n    world\n", "Hello world"},
      {"   ", " "},
      {"\n   ", ""},
      {"", ""},
      {"a\r b", "a b"},        // carriage returns alone keep the single-line rules
      {"\r\n  a  \r\n", "a"},  // CRLF counts as a line break through its LF
      {"a\n", "a"},
      {" a\nb ", "a b"},
      {"\t\ta\t", " a "},
      {"x", "x"},
      {"\f", " "},                                 // form feed is white space
      {"a" + utf8(0xA0) + "b", "a b"},             // no-break space is White_Space
      {utf8(0x3000) + "a" + utf8(0x2028), " a "},  // U+2028 is white space but not a line feed
      {"caf\xC3\xA9  \xC3\xA9t\xC3\xA9", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},
      {"a" + utf8(0x200B) + "b", "a" + utf8(0x200B) + "b"},  // zero-width space is not
      {"a" + utf8(0x180E) + "b", "a" + utf8(0x180E) + "b"},  // nor the Mongolian vowel separator
      {"a" + utf8(0xFEFF) + "b", "a" + utf8(0xFEFF) + "b"},
  };
  Arena arena;
  for (const TextCase& c : cases) {
    EXPECT_EQ(normalizeJsxText(arena, c.input), c.expected) << "input: " << ::testing::PrintToString(c.input);
  }
}

TEST(NormalizeJsxText, RecognisesExactlyTheWhiteSpaceCodePoints) {
  // Every code point through U+FFFF (and a few beyond), between two letters: it must collapse to
  // one space exactly when it is White_Space. Checks the UTF-8 byte matcher against the table.
  Arena arena;
  int whiteSpace = 0;
  for (char32_t cp = 1; cp < 0x10010; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp == '\n') continue;  // switches to the multi-line rules; covered above
    std::string text = "a" + utf8(cp) + "b";
    std::string_view got = normalizeJsxText(arena, text);
    if (isUnicodeWhiteSpace(cp)) {
      ++whiteSpace;
      ASSERT_EQ(got, "a b") << "U+" << std::hex << static_cast<uint32_t>(cp);
    } else {
      ASSERT_EQ(got, text) << "U+" << std::hex << static_cast<uint32_t>(cp);
    }
  }
  EXPECT_EQ(whiteSpace, 24);  // the 25 code points minus the line feed
  for (char32_t cp : {0x08u, 0x0Eu, 0x1Fu, 0x84u, 0x86u, 0x9Fu, 0x1FFFu, 0x200Bu, 0x2027u, 0x202Au, 0x205Eu,
                      0x2060u, 0x2FFFu, 0x3001u}) {
    EXPECT_FALSE(isUnicodeWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(NormalizeJsxText, TruncatedMultibyteSequencesAreText) {
  Arena arena;
  // A lone lead byte at the end must not be read past.
  EXPECT_EQ(normalizeJsxText(arena, std::string("a \xE2\x80", 4)), std::string("a \xE2\x80", 4));
  EXPECT_EQ(normalizeJsxText(arena, std::string("\xC2", 1)), std::string("\xC2", 1));
}

TEST(EscapeText, TemplateTextKeepsReferencesStaticTextDoesNot) {
  Arena arena;
  EXPECT_EQ(escapeTemplateText(arena, "a &amp; b"), "a &amp; b");
  EXPECT_EQ(escapeTemplateText(arena, "a < b <<"), "a &lt; b &lt;&lt;");
  EXPECT_EQ(escapeTemplateText(arena, "&copy; >"), "&copy; >");
  EXPECT_EQ(escapeStaticText(arena, "a & b"), "a &amp; b");
  EXPECT_EQ(escapeStaticText(arena, "<&>"), "&lt;&amp;>");
  EXPECT_EQ(escapeStaticText(arena, "&lt;"), "&amp;lt;");
  EXPECT_EQ(escapeStaticText(arena, ""), "");

  std::string out = "<p>";
  appendEscapedTemplateText(out, "1 < 2 & 3");
  appendEscapedStaticText(out, "|1 < 2 & 3");
  EXPECT_EQ(out, "<p>1 &lt; 2 & 3|1 &lt; 2 &amp; 3");
}

TEST(DecodeJsxEntities, DecodesFiveReferencesOneLevel) {
  const TextCase cases[] = {
      {"&lt;b&gt; &amp;lt; &quot;", "<b> &lt; &quot;"},
      {"a&nbsp;b",
       "a\xC2\xA0"
       "b"},
      {"wait&hellip;", "wait\xE2\x80\xA6"},
      {"&amp;amp;", "&amp;"},
      {"&amp;nbsp;", "&nbsp;"},
      {"&&lt;", "&<"},
      {"&#169; &copy; &#x3C;", "&#169; &copy; &#x3C;"},
      {"&amp &lt", "&amp &lt"},  // without the semicolon nothing matches
      {"&", "&"},
      {"a & b &", "a & b &"},
      {"&LT;", "&LT;"},  // names are case-sensitive
      {"&gt;&gt;&gt;", ">>>"},
      {"plain", "plain"},
  };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(decodeJsxEntities(arena, c.input), c.expected) << c.input;
}

TEST(TemplateLiteralRaw, EscapesWhatWouldEndOrSubstituteOrBeNormalised) {
  const TextCase cases[] =
      {
          {"<div>", "<div>"},       {"a`b", "a\\`b"},
          {"${x}", "\\${x}"},       {"$${", "$\\${"},
          {"$ {", "$ {"},           {"cost: $5", "cost: $5"},
          {"a\\b", "a\\\\b"},       {"a\rb", "a\\rb"},
          {"a\r\nb", "a\\r\nb"},  // the LF is kept raw; only CR would be normalised away
          {"\\${`", "\\\\\\${\\`"}, {"$", "$"},
      };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(templateLiteralRaw(arena, c.input), c.expected) << c.input;
}

TEST(QuoteAttributeValue, BareOnlyWhenSafe) {
  struct Case {
    std::string value;
    bool omitQuotes;
    std::string expected;
  };
  const Case cases[] = {
      {"main", true, "main"},
      {"a b", true, "\"a b\""},
      {"x=y", true, "\"x=y\""},
      {"", true, "\"\""},
      {"", false, "\"\""},
      {"main", false, "\"main\""},
      {"say \"hi\"", true, "\"say &quot;hi&quot;\""},
      {"say \"hi\"", false, "\"say &quot;hi&quot;\""},
      {"it's", true, "\"it's\""},
      {"a<b", true, "\"a<b\""},
      {"a>b", true, "\"a>b\""},
      {"a`b", true, "\"a`b\""},
      {"a\tb", true, "\"a\tb\""},
      {"a\nb", true, "\"a\nb\""},
      {"a\rb", true, "\"a\rb\""},
      {"a\fb", true, "a\fb"},  // form feed does not force quotes
      {"a&amp;b", true, "a&amp;b"},
      {"a&b c", true, "\"a&b c\""},  // & is written unchanged inside quotes too
      {"/path/to?q=1", true, "\"/path/to?q=1\""},
      {"caf\xC3\xA9", true, "caf\xC3\xA9"},
  };
  Arena arena;
  for (const Case& c : cases) {
    EXPECT_EQ(quoteAttributeValue(arena, c.value, c.omitQuotes), c.expected) << c.value;
    std::string out = "x=";
    appendQuotedAttributeValue(out, c.value, c.omitQuotes);
    EXPECT_EQ(out, "x=" + c.expected);
  }
}

TEST(IsSimpleIdentifierName, AsciiIdentifierCharactersOnly) {
  for (std::string_view name : {"class", "aria_x", "$", "_", "a1", "$$x", "Z9_$", "children"}) {
    EXPECT_TRUE(isSimpleIdentifierName(name)) << name;
  }
  for (std::string_view name : {"", "aria-label", "1a", "9",
                                "donn\xC3\xA9"
                                "es",
                                "a b", "a.b", "\xC3\x84rger"}) {
    EXPECT_FALSE(isSimpleIdentifierName(name)) << name;
  }
}

TEST(JsxText, UnchangedTextIsNotCopied) {
  Arena arena;
  std::string_view text = "plain text";
  EXPECT_EQ(normalizeJsxText(arena, text).data(), text.data());
  EXPECT_EQ(escapeTemplateText(arena, text).data(), text.data());
  EXPECT_EQ(escapeStaticText(arena, text).data(), text.data());
  EXPECT_EQ(decodeJsxEntities(arena, text).data(), text.data());
  EXPECT_EQ(templateLiteralRaw(arena, text).data(), text.data());
  EXPECT_EQ(quoteAttributeValue(arena, "plain", true), "plain");
}

}  // namespace
}  // namespace jsx::shared
