#include "shared/jsx_text.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/base/utf8.h"

namespace jsx::shared {
namespace {

using syntax::Arena;

struct TextCase {
  std::string input;
  std::string expected;
};

std::string utf8(char32_t cp) {
  char bytes[4];
  return std::string(bytes, syntax::encodeUtf8(bytes, static_cast<uint32_t>(cp)));
}

TEST(NormalizeJsxText, CollapsesWhiteSpaceAndTrimsTheEndsOfLines) {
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
      // Only line ends are trimmed: the start of the first line and the end of the last stay.
      {" a\nb ", " a b "},
      {" and more\n    text", " and more text"},  // after `<b>bold</b>`
      {" items\n  ", " items"},                   // after `{count}`
      {"\n  tail ", "tail "},                     // before an element on the same line
      {"a\n\n   \n  b", "a b"},                   // empty lines are dropped
      {"  a  \n  b  \n  c  ", " a b c "},
      {"\t\n\t", ""},
      {"\t\ta\t", " a "},
      {"x", "x"},
      {"\f", " "},  // form feed is white space
      // A no-break space and the other Unicode spaces are text the page shows, as in HTML.
      {"a" + utf8(0xA0) + utf8(0xA0) + "b", "a" + utf8(0xA0) + utf8(0xA0) + "b"},
      {utf8(0x3000) + "a" + utf8(0x2028), utf8(0x3000) + "a" + utf8(0x2028)},
      {"\n  " + utf8(0xA0) + "\n", utf8(0xA0)},
      {"caf\xC3\xA9  \xC3\xA9t\xC3\xA9", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},
      {"a" + utf8(0x200B) + "b", "a" + utf8(0x200B) + "b"},  // zero-width space is not
      {"a" + utf8(0x180E) + "b", "a" + utf8(0x180E) + "b"},  // nor the Mongolian vowel separator
      {"a" + utf8(0xFEFF) + "b", "a" + utf8(0xFEFF) + "b"},
      // Indentation runs longer than sixteen bytes, ending at every kind of byte.
      {"\n" + std::string(20, ' ') + "a" + std::string(17, ' ') + "\n" + std::string(18, '\t') + "b", "a b"},
      {"a" + std::string(30, ' ') + "b", "a b"},
      {"a" + std::string(16, ' ') + "\v" + std::string(16, ' ') + "b", "a b"},
      {std::string(15, ' ') + "\n" + std::string(15, ' ') + "x" + std::string(33, '\r'), "x "},
      {std::string(40, ' '), " "},
      {std::string(39, ' ') + "\n", ""},
  };
  Arena arena;
  for (const TextCase& c : cases) {
    EXPECT_EQ(normalizeJsxText(arena, c.input), c.expected) << "input: " << ::testing::PrintToString(c.input);
  }
}

TEST(NormalizeJsxText, CollapsesOnlyAsciiWhiteSpace) {
  // Every code point through U+FFFF (and a few beyond), between two letters: it collapses to one
  // space exactly when it is ASCII white space; every other character, Unicode spaces included,
  // stays as written.
  Arena arena;
  int collapsed = 0;
  for (char32_t cp = 1; cp < 0x10010; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp == '\n') continue;  // switches to the multi-line rules; covered above
    std::string text = "a" + utf8(cp) + "b";
    std::string_view got = normalizeJsxText(arena, text);
    if (cp == ' ' || (cp >= 0x09 && cp <= 0x0D)) {
      ++collapsed;
      ASSERT_EQ(got, "a b") << "U+" << std::hex << static_cast<uint32_t>(cp);
    } else {
      ASSERT_EQ(got, text) << "U+" << std::hex << static_cast<uint32_t>(cp);
    }
  }
  EXPECT_EQ(collapsed, 5);  // tab, vertical tab, form feed, carriage return, space
}

TEST(UnicodeWhiteSpace, RecognisesExactlyTheWhiteSpaceCodePoints) {
  // The UTF-8 matcher against the code point table (attribute values split and trim on it).
  int whiteSpace = 0;
  for (char32_t cp = 1; cp < 0x10010; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string text = utf8(cp);
    bool matched = whiteSpaceAt(text, 0) == text.size();
    ASSERT_EQ(matched, isUnicodeWhiteSpace(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
    whiteSpace += matched;
  }
  EXPECT_EQ(whiteSpace, 25);
  for (char32_t cp : {0x08u, 0x0Eu, 0x1Fu, 0x84u, 0x86u, 0x9Fu, 0x1FFFu, 0x200Bu, 0x2027u, 0x202Au, 0x205Eu,
                      0x2060u, 0x2FFFu, 0x3001u}) {
    EXPECT_FALSE(isUnicodeWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

// E2 80 is how U+2028 begins, so a matcher that went on to its third byte would look beyond the
// input. The cut sequence has to come back unchanged, along with the space before it.
TEST(NormalizeJsxText, TruncatedMultibyteSequencesAreText) {
  Arena arena;
  // A lone lead byte at the end must not be read past.
  EXPECT_EQ(normalizeJsxText(arena, std::string("a \xE2\x80", 4)), std::string("a \xE2\x80", 4));
  // C2 opens the two-byte form of the no-break space, and here it is the entire input.
  EXPECT_EQ(normalizeJsxText(arena, std::string("\xC2", 1)), std::string("\xC2", 1));
}

TEST(CharacterReferenceAt, NamesOfHtml4AndScalarNumbers) {
  struct Case {
    std::string text;
    size_t length;  // 0: no reference
    char32_t codePoint;
  };
  const Case cases[] = {
      {"&amp;", 5, '&'},
      {"&quot;x", 6, '"'},
      {"&apos;", 6, '\''},
      {"&AElig;", 7, 0xC6},   // first name in byte order
      {"&zwnj;", 6, 0x200C},  // last
      {"&diams;", 7, 0x2666},
      {"&thetasym;", 10, 0x3D1},  // the longest name
      {"&hellip;", 8, 0x2026},
      {"&lang;", 6, 0x2329},  // HTML 4's angle bracket
      {"&#169;", 6, 0xA9},
      {"&#0169;", 7, 0xA9},
      {"&#xA9;", 6, 0xA9},
      {"&#xa9;", 6, 0xA9},
      {"&#x1F600;", 9, 0x1F600},
      {"&#1114111;", 10, 0x10FFFF},
      {"&#0;", 4, 0},
      {"&#1114112;", 0, 0},  // past U+10FFFF
      {"&#xD800;", 0, 0},    // a surrogate is no scalar value
      {"&#x110000;", 0, 0},
      {"&#99999999999999999999;", 0, 0},
      {"&#X41;", 0, 0},  // the hexadecimal form takes a lowercase x
      {"&#;", 0, 0},
      {"&#x;", 0, 0},
      {"&#12", 0, 0},
      {"&#12a;", 0, 0},
      {"&copy", 0, 0},   // no semicolon
      {"&COPY;", 0, 0},  // names are case-sensitive
      {"&hearts ;", 0, 0},
      {"&NotEqual;", 0, 0},  // a later HTML name, not one of JSX's
      {"&;", 0, 0},
      {"&", 0, 0},
      {"& amp;", 0, 0},
      {"&averyveryverylongname;", 0, 0},
  };
  for (const Case& c : cases) {
    auto ref = characterReferenceAt(c.text, 0);
    if (c.length == 0) {
      EXPECT_FALSE(ref) << c.text;
      continue;
    }
    ASSERT_TRUE(ref) << c.text;
    EXPECT_EQ(ref->length, c.length) << c.text;
    EXPECT_EQ(static_cast<uint32_t>(ref->codePoint), static_cast<uint32_t>(c.codePoint)) << c.text;
  }
  EXPECT_FALSE(characterReferenceAt("a&amp;", 0));
  EXPECT_TRUE(characterReferenceAt("a&amp;", 1));
}

TEST(DecodeJsxEntities, DecodesEveryReferenceOneLevel) {
  const TextCase cases[] = {
      {"&lt;b&gt; &amp;lt; &quot;", "<b> &lt; \""},
      {"a&nbsp;b", "a" + utf8(0xA0) + "b"},
      {"wait&hellip;", "wait" + utf8(0x2026)},
      {"&amp;amp;", "&amp;"},
      {"&amp;nbsp;", "&nbsp;"},
      {"&amp;#169;", "&#169;"},
      {"&&lt;", "&<"},
      {"&copy; 2024 &#8212; &quot;x&quot;", utf8(0xA9) + " 2024 " + utf8(0x2014) + " \"x\""},
      {"&#169; &#xA9; &#x3C;", utf8(0xA9) + " " + utf8(0xA9) + " <"},
      {"&#x1F600;", utf8(0x1F600)},
      {"&apos;&euro;&diams;", "'" + utf8(0x20AC) + utf8(0x2666)},
      {"&amp &lt", "&amp &lt"},  // without the semicolon nothing matches
      {"&", "&"},
      {"a & b &", "a & b &"},
      {"&LT;", "&LT;"},
      {"&#xD800; &#1114112; &bogus;", "&#xD800; &#1114112; &bogus;"},
      {"&gt;&gt;&gt;", ">>>"},
      {"plain", "plain"},
  };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(decodeJsxEntities(arena, c.input), c.expected) << c.input;
}

TEST(DecodeJsxEntities, EveryNameOfTheTable) {
  // All 253 names are references; a name with a letter added is not.
  const char* names[] = {
      "quot",   "amp",    "apos",    "lt",      "gt",     "nbsp",   "iexcl",  "cent",    "pound",    "curren",
      "yen",    "brvbar", "sect",    "uml",     "copy",   "ordf",   "laquo",  "not",     "shy",      "reg",
      "macr",   "deg",    "plusmn",  "sup2",    "sup3",   "acute",  "micro",  "para",    "middot",   "cedil",
      "sup1",   "ordm",   "raquo",   "frac14",  "frac12", "frac34", "iquest", "Agrave",  "Aacute",   "Acirc",
      "Atilde", "Auml",   "Aring",   "AElig",   "Ccedil", "Egrave", "Eacute", "Ecirc",   "Euml",     "Igrave",
      "Iacute", "Icirc",  "Iuml",    "ETH",     "Ntilde", "Ograve", "Oacute", "Ocirc",   "Otilde",   "Ouml",
      "times",  "Oslash", "Ugrave",  "Uacute",  "Ucirc",  "Uuml",   "Yacute", "THORN",   "szlig",    "agrave",
      "aacute", "acirc",  "atilde",  "auml",    "aring",  "aelig",  "ccedil", "egrave",  "eacute",   "ecirc",
      "euml",   "igrave", "iacute",  "icirc",   "iuml",   "eth",    "ntilde", "ograve",  "oacute",   "ocirc",
      "otilde", "ouml",   "divide",  "oslash",  "ugrave", "uacute", "ucirc",  "uuml",    "yacute",   "thorn",
      "yuml",   "OElig",  "oelig",   "Scaron",  "scaron", "Yuml",   "fnof",   "circ",    "tilde",    "Alpha",
      "Beta",   "Gamma",  "Delta",   "Epsilon", "Zeta",   "Eta",    "Theta",  "Iota",    "Kappa",    "Lambda",
      "Mu",     "Nu",     "Xi",      "Omicron", "Pi",     "Rho",    "Sigma",  "Tau",     "Upsilon",  "Phi",
      "Chi",    "Psi",    "Omega",   "alpha",   "beta",   "gamma",  "delta",  "epsilon", "zeta",     "eta",
      "theta",  "iota",   "kappa",   "lambda",  "mu",     "nu",     "xi",     "omicron", "pi",       "rho",
      "sigmaf", "sigma",  "tau",     "upsilon", "phi",    "chi",    "psi",    "omega",   "thetasym", "upsih",
      "piv",    "ensp",   "emsp",    "thinsp",  "zwnj",   "zwj",    "lrm",    "rlm",     "ndash",    "mdash",
      "lsquo",  "rsquo",  "sbquo",   "ldquo",   "rdquo",  "bdquo",  "dagger", "Dagger",  "bull",     "hellip",
      "permil", "prime",  "Prime",   "lsaquo",  "rsaquo", "oline",  "frasl",  "euro",    "image",    "weierp",
      "real",   "trade",  "alefsym", "larr",    "uarr",   "rarr",   "darr",   "harr",    "crarr",    "lArr",
      "uArr",   "rArr",   "dArr",    "hArr",    "forall", "part",   "exist",  "empty",   "nabla",    "isin",
      "notin",  "ni",     "prod",    "sum",     "minus",  "lowast", "radic",  "prop",    "infin",    "ang",
      "and",    "or",     "cap",     "cup",     "int",    "there4", "sim",    "cong",    "asymp",    "ne",
      "equiv",  "le",     "ge",      "sub",     "sup",    "nsub",   "sube",   "supe",    "oplus",    "otimes",
      "perp",   "sdot",   "lceil",   "rceil",   "lfloor", "rfloor", "lang",   "rang",    "loz",      "spades",
      "clubs",  "hearts", "diams",
  };
  EXPECT_EQ(std::size(names), 253u);
  for (std::string_view name : names) {
    std::string text = "&" + std::string(name) + ";";
    auto ref = characterReferenceAt(text, 0);
    ASSERT_TRUE(ref) << name;
    EXPECT_EQ(ref->length, text.size()) << name;
    std::string longer = "&" + std::string(name) + "x;";
    EXPECT_FALSE(characterReferenceAt(longer, 0)) << longer;
  }
}

TEST(EscapeText, TemplateTextParsesBackToTheDecodedText) {
  const TextCase cases[] = {
      {"a &amp; b", "a &amp; b"},  // references the HTML parser reads alike stay as written
      {"&nbsp;&copy;&#169;&#xA9;&hellip;", "&nbsp;&copy;&#169;&#xA9;&hellip;"},
      {"a < b <<", "a &lt; b &lt;&lt;"},
      {"&copy; >", "&copy; >"},
      {"Tom & Jerry", "Tom & Jerry"},  // a bare `&` before a space is text to HTML too
      {"&copy", "&amp;copy"},          // HTML would decode these; JSX keeps them as text
      {"&NotEqual;", "&amp;NotEqual;"},
      {"&#X41; &#xD800;", "&amp;#X41; &amp;#xD800;"},
      {"a&", "a&amp;"},                               // whatever follows in the template
      {"&lang;&rang;", utf8(0x2329) + utf8(0x232A)},  // HTML reads these names otherwise
      {"&#128;&#x9F;&#160;", utf8(0x80) + utf8(0x9F) + "&#160;"},
      {"&#0;", "&#0;"},
  };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(escapeTemplateText(arena, c.input), c.expected) << c.input;
}

TEST(EscapeText, StaticTextIsEscapedWhole) {
  const TextCase cases[] = {
      {"a & b", "a &amp; b"}, {"<&>", "&lt;&amp;>"},
      {"&lt;", "&amp;lt;"},   {"a\rb", "a&#13;b"},  // a raw CR would be read as a line feed
      {"\"'", "\"'"},         {"", ""},
  };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(escapeStaticText(arena, c.input), c.expected) << c.input;

  std::string out = "<p>";
  appendEscapedTemplateText(out, "1 < 2 & 3");
  appendEscapedStaticText(out, "|1 < 2 & 3");
  EXPECT_EQ(out, "<p>1 &lt; 2 & 3|1 &lt; 2 &amp; 3");
  EXPECT_TRUE(appendTemplateJsxText(out, " &amp;\n  &x "));
  EXPECT_EQ(out, "<p>1 &lt; 2 & 3|1 &lt; 2 &amp; 3 &amp; &amp;x ");
}

TEST(TemplateLiteralRaw, EscapesWhatWouldEndOrSubstituteOrBeNormalised) {
  const TextCase cases[] = {
      {"<div>", "<div>"},
      {"a`b", "a\\`b"},
      {"${x}", "\\${x}"},
      {"$${", "$\\${"},
      {"$ {", "$ {"},
      {"cost: $5", "cost: $5"},
      {"a\\b", "a\\\\b"},
      {"a\rb", "a\\rb"},
      {"a\r\nb", "a\\r\nb"},  // the LF is kept raw; only CR would be normalised away
      {"\\${`", "\\\\\\${\\`"},
      {"$", "$"},
      {"a\xED\xA0\x80"
       "b",
       "a\\uD800b"},  // lone surrogates (WTF-8) as escapes
      {"\xED\xBF\xBF", "\\uDFFF"},
      {"\xED\xA0\xBD\xED\xB8\x80", "\\uD83D\\uDE00"},
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},  // U+D7FF is an ordinary character
  };
  Arena arena;
  for (const TextCase& c : cases) EXPECT_EQ(templateLiteralRaw(arena, c.input), c.expected) << c.input;
}

// Leaving out the quotes takes both omitQuotes and a value that can stand without them; an empty
// value is quoted either way. A double quote inside becomes a reference because it would end the
// value, while a single quote merely forces quoting.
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
    // The appending form has to give the same bytes as the arena form, after whatever the string
    // already holds.
    std::string out = "x=";
    appendQuotedAttributeValue(out, c.value, c.omitQuotes);
    EXPECT_EQ(out, "x=" + c.expected);
  }
}

TEST(IsBlankJsxText, WhiteSpaceOverSeveralLinesOnly) {
  for (std::string text :
       {std::string(), std::string("\n"), std::string("\n   "), "\n" + std::string(40, ' '),
        std::string(20, ' ') + "\n", std::string(17, '\t') + "\f\n\v", std::string(33, ' ') + "\n"}) {
    EXPECT_TRUE(isBlankJsxText(text)) << ::testing::PrintToString(text);
    Arena arena;
    EXPECT_EQ(normalizeJsxText(arena, text), "") << ::testing::PrintToString(text);
  }
  for (std::string text :
       {std::string(" "), std::string(40, ' '), "\n" + std::string(20, ' ') + "x",
        std::string(16, ' ') + "\n" + std::string(16, ' ') + "x", std::string("\n\xC2\xA0")}) {
    EXPECT_FALSE(isBlankJsxText(text)) << ::testing::PrintToString(text);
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

// Comparing data() rather than contents proves that the result points into the caller's text, so
// it is valid only as long as that text is.
TEST(JsxText, UnchangedTextIsNotCopied) {
  Arena arena;
  std::string_view text = "plain text";
  EXPECT_EQ(normalizeJsxText(arena, text).data(), text.data());
  EXPECT_EQ(escapeTemplateText(arena, text).data(), text.data());
  EXPECT_EQ(escapeStaticText(arena, text).data(), text.data());
  EXPECT_EQ(decodeJsxEntities(arena, text).data(), text.data());
  EXPECT_EQ(templateLiteralRaw(arena, text).data(), text.data());
  // Compared by content only, so this line says nothing about copying.
  EXPECT_EQ(quoteAttributeValue(arena, "plain", true), "plain");
}

}  // namespace
}  // namespace jsx::shared
