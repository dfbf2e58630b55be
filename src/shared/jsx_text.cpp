#include "shared/jsx_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "syntax/base/text_scan.h"
#include "syntax/base/utf8.h"

namespace jsx::shared {

// Matches the UTF-8 encodings directly: the text is never decoded as a whole.
size_t nonAsciiWhiteSpaceAt(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  size_t left = text.size() - i;
  if (b == 0xC2) return left >= 2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0) ? 2 : 0;
  if (left < 3) return 0;
  unsigned char b1 = byte(i + 1), b2 = byte(i + 2);
  switch (b) {
    case 0xE1:  // U+1680
      return b1 == 0x9A && b2 == 0x80 ? 3 : 0;
    case 0xE2:
      if (b1 == 0x80) {
        // U+2000..U+200A, U+2028, U+2029, U+202F
        return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
      }
      return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
    case 0xE3:                                  // U+3000
      return b1 == 0x80 && b2 == 0x80 ? 3 : 0;
    default:
      return 0;
  }
}

namespace {

/// Position in `bytes` (a short set given as a string literal) of `c`, or -1. The sets are a
/// byte or two, so a compare per member beats a library search per byte.
template <size_t N>
int indexIn(char c, const char (&bytes)[N]) {
  for (size_t k = 0; k + 1 < N; ++k)
    if (c == bytes[k]) return static_cast<int>(k);
  return -1;
}

template <size_t N>
size_t findAnyOf(std::string_view text, size_t start, const char (&bytes)[N]) {
  for (size_t i = start; i < text.size(); ++i)
    if (indexIn(text[i], bytes) >= 0) return i;
  return std::string_view::npos;
}

/// Copies `text` with each byte in `bytes` replaced by its text from `replacements` (parallel
/// arrays). Returns `text` itself when no byte occurs.
template <size_t N>
std::string_view replaceBytes(syntax::Arena& arena, std::string_view text, const char (&bytes)[N],
                              const std::string_view (&replacements)[N - 1]) {
  size_t first = findAnyOf(text, 0, bytes);
  if (first == std::string_view::npos) return text;
  size_t size = first;
  for (size_t i = first; i < text.size(); ++i) {
    int k = indexIn(text[i], bytes);
    size += k < 0 ? 1 : replacements[k].size();
  }
  char* out = static_cast<char*>(arena.allocate(size, 1));
  std::memcpy(out, text.data(), first);
  char* w = out + first;
  for (size_t i = first; i < text.size(); ++i) {
    int k = indexIn(text[i], bytes);
    if (k < 0) {
      *w++ = text[i];
    } else {
      std::memcpy(w, replacements[k].data(), replacements[k].size());
      w += replacements[k].size();
    }
  }
  return {out, size};
}

template <size_t N>
void appendReplacingBytes(std::string& out, std::string_view text, const char (&bytes)[N],
                          const std::string_view (&replacements)[N - 1]) {
  size_t start = 0;
  while (true) {
    size_t hit = findAnyOf(text, start, bytes);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(start, hit - start));
    out.append(replacements[indexIn(text[hit], bytes)]);
    start = hit + 1;
  }
  out.append(text.substr(start));
}

constexpr char kStaticBytes[] = "&<\r";
constexpr std::string_view kStaticReplacements[] = {"&amp;", "&lt;", "&#13;"};

bool needsAttributeQuotes(std::string_view value) {
  if (value.empty()) return true;
  for (char c : value) {
    switch (c) {
      case '\t':
      case '\n':
      case '\r':
      case ' ':
      case '"':
      case '\'':
      case '<':
      case '=':
      case '>':
      case '`':
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool isUnicodeWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

namespace {

/// The white space JSX text collapses and trims: ASCII only (tab, line feed, vertical tab, form
/// feed, carriage return, space), the characters HTML itself collapses. A no-break space or any
/// other Unicode space is text the author means to show, and stays as written.
constexpr auto kTextSpace = [] {
  std::array<bool, 256> table{};
  for (int b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20}) table[b] = true;
  return table;
}();

inline bool maybeSpace(char c) {
  return kTextSpace[static_cast<unsigned char>(c)];
}

inline size_t textSpaceAt(std::string_view text, size_t i) {
  return maybeSpace(text[i]) ? 1 : 0;
}

/// The end of the run of tabs, spaces, line feeds and carriage returns from `i` (the bytes of
/// indentation), setting `newline` when the run holds a line feed. Sixteen bytes at a time; the
/// last few are copied into a block padded with NUL bytes, which end the run, as most runs are
/// shorter than a block.
inline size_t indentationRunEnd(std::string_view text, size_t i, bool& newline) {
  namespace scan = syntax::scan;
  const size_t size = text.size();
  for (;;) {
    const char* p = text.data() + i;
    char padded[scan::kWidth] = {};
    const size_t left = size - i;
    if (left < scan::kWidth) {
      if (left == 0) return i;
      std::memcpy(padded, p, left);
      p = padded;
    }
    uint32_t lineFeeds = scan::byteMatches(p, '\n');
    uint32_t stops = ~scan::anyOf<' ', '\t', '\n', '\r'>(p) & 0xFFFF;
    if (!stops) {
      newline |= lineFeeds != 0;
      i += scan::kWidth;
      continue;
    }
    int k = std::countr_zero(stops);
    newline |= (lineFeeds & ((1u << k) - 1)) != 0;
    return i + static_cast<size_t>(k);
  }
}

/// The normalisation of normalizeJsxText, handing the output to `sink` as runs of text
/// (`sink.text(view)`) and single spaces (`sink.space()`); returns the number of bytes produced.
/// One pass. Trimming each line's ends and joining the lines with a space comes down to the
/// runs of white space: a run between two pieces of text is one space, whether or not it holds
/// line breaks; a leading or trailing run is one space when it holds no line feed (it is then the
/// start of the first line or the end of the last) and nothing otherwise.
template <typename Sink>
size_t normalizeInto(std::string_view raw, Sink& sink) {
  const size_t size = raw.size();
  size_t n = 0;
  bool pendingSpace = false;   // a white-space run was seen since the last piece
  bool runHasNewline = false;  // the current (or last) run holds a line feed
  size_t i = 0;
  while (i < size) {
    size_t ws = textSpaceAt(raw, i);
    if (ws) {
      if (!pendingSpace) runHasNewline = false;
      if (raw[i] == '\n') runHasNewline = true;
      pendingSpace = true;
      // The rest of an indentation run, without the general test per byte.
      i = indentationRunEnd(raw, i + ws, runHasNewline);
      continue;
    }
    if (pendingSpace) {
      if (n > 0 || !runHasNewline) {
        sink.space();
        ++n;
      }
      pendingSpace = false;
    }
    // The piece runs to the next white space other than one plain space between two visible
    // ASCII characters, which normalises to itself.
    size_t end = i + 1;
    while (end < size) {
      if (!maybeSpace(raw[end])) {
        ++end;
        continue;
      }
      unsigned char b = static_cast<unsigned char>(raw[end]);
      if (b == ' ' && end + 1 < size) {
        unsigned char next = static_cast<unsigned char>(raw[end + 1]);
        if (next > ' ' && next < 0x80) {
          end += 2;
          continue;
        }
      }
      if (textSpaceAt(raw, end) != 0) break;
      ++end;
    }
    sink.text(raw.substr(i, end - i));
    n += end - i;
    i = end;
  }
  // A trailing run on the last line is one space, and so is a text of only white space on one
  // line (its one run is pending).
  if (pendingSpace && !runHasNewline) {
    sink.space();
    ++n;
  }
  return n;
}

/// True when normalisation leaves `raw` as it is: a single line whose white-space runs are all
/// one plain space.
bool isNormalJsxText(std::string_view raw) {
  bool afterSpace = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (!maybeSpace(raw[i])) {
      afterSpace = false;
      continue;
    }
    if (raw[i] == ' ') {
      if (afterSpace) return false;
      afterSpace = true;
      continue;
    }
    if (textSpaceAt(raw, i) != 0) return false;
    afterSpace = false;
  }
  return true;
}

}  // namespace

std::string_view normalizeJsxText(syntax::Arena& arena, std::string_view raw) {
  // Most texts between elements are a line break and indentation: nothing, and no copy.
  bool newline = false;
  if (indentationRunEnd(raw, 0, newline) == raw.size() && newline) return {};
  if (isNormalJsxText(raw)) return raw;
  // The result is never longer than the input: every run of white space shrinks to at most one
  // byte, and the edge spaces of a single-line text replace runs of at least one byte.
  struct Sink {
    char* out;
    size_t w = 0;
    void space() { out[w++] = ' '; }
    void text(std::string_view piece) {
      std::memcpy(out + w, piece.data(), piece.size());
      w += piece.size();
    }
  } sink{static_cast<char*>(arena.allocate(raw.size(), 1))};
  normalizeInto(raw, sink);
  return {sink.out, sink.w};
}

bool isBlankJsxText(std::string_view raw) {
  bool sawNewline = false;
  // Most blank texts are a line break and indentation.
  size_t i = indentationRunEnd(raw, 0, sawNewline);
  for (; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\n')
      sawNewline = true;
    else if (!maybeSpace(c))
      return false;
  }
  return raw.empty() || sawNewline;
}

bool appendTemplateJsxText(std::string& out, std::string_view raw) {
  struct Sink {
    std::string& out;
    void space() { out += ' '; }
    void text(std::string_view piece) { appendEscapedTemplateText(out, piece); }
  } sink{out};
  return normalizeInto(raw, sink) > 0;
}

std::string_view escapeStaticText(syntax::Arena& arena, std::string_view text) {
  return replaceBytes(arena, text, kStaticBytes, kStaticReplacements);
}

void appendEscapedStaticText(std::string& out, std::string_view text) {
  appendReplacingBytes(out, text, kStaticBytes, kStaticReplacements);
}

namespace {

struct NamedReference {
  std::string_view name;  // between the `&` and the `;`
  char32_t codePoint;
};

// The named references of HTML 4 / XHTML 1.0, the ones JSX decodes, sorted by name (byte order)
// for a binary search.
// clang-format off
constexpr NamedReference kNamedReferences[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135},
    {"alpha", 0x3B1}, {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xE5},
    {"asymp", 0x2248}, {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6},
    {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7},
    {"circ", 0x2C6}, {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A},
    {"curren", 0xA4}, {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4},
    {"diams", 0x2666}, {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8},
    {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002}, {"epsilon", 0x3B5}, {"equiv", 0x2261},
    {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB}, {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x192},
    {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC}, {"frac34", 0xBE}, {"frasl", 0x2044},
    {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4}, {"harr", 0x2194}, {"hearts", 0x2665},
    {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1}, {"igrave", 0xEC},
    {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF},
    {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329},
    {"laquo", 0xAB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264},
    {"lfloor", 0x230A}, {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x3C}, {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7},
    {"minus", 0x2212}, {"mu", 0x3BC}, {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260},
    {"ni", 0x220B}, {"not", 0xAC}, {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD},
    {"oacute", 0xF3}, {"ocirc", 0xF4}, {"oelig", 0x153}, {"ograve", 0xF2}, {"oline", 0x203E},
    {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295}, {"or", 0x2228}, {"ordf", 0xAA}, {"ordm", 0xBA},
    {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297}, {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202},
    {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6}, {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1},
    {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F}, {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22},
    {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A}, {"raquo", 0xBB}, {"rarr", 0x2192},
    {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE}, {"rfloor", 0x230B}, {"rho", 0x3C1},
    {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x161},
    {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2}, {"sim", 0x223C},
    {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xB9},
    {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4}, {"there4", 0x2234},
    {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC},
    {"times", 0xD7}, {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB},
    {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118},
    {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};
// clang-format on
static_assert(std::size(kNamedReferences) == 253);

constexpr size_t kLongestReferenceName = 8;  // "thetasym"

const NamedReference* findNamedReference(std::string_view name) {
  const NamedReference* end = std::end(kNamedReferences);
  const NamedReference* hit =
      std::lower_bound(std::begin(kNamedReferences), end, name,
                       [](const NamedReference& ref, std::string_view key) { return ref.name < key; });
  return hit != end && hit->name == name ? hit : nullptr;
}

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
  if (isAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isAsciiAlphanumeric(char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void appendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, syntax::encodeUtf8(bytes, cp));
}

/// True when the HTML parser reads the reference `ref` (as written) as the same code point as
/// JSX. Every HTML 4 name means the same in HTML today except `lang` and `rang` (now the
/// mathematical angle brackets); numbers agree except 0 (read as U+FFFD) and 0x80..0x9F (read
/// as the windows-1252 characters).
bool htmlReadsAlike(const CharacterReference& ref) {
  if (ref.numeric) return ref.codePoint != 0 && (ref.codePoint < 0x80 || ref.codePoint > 0x9F);
  return ref.codePoint != 0x2329 && ref.codePoint != 0x232A;
}

}  // namespace

std::optional<CharacterReference> characterReferenceAt(std::string_view text, size_t i) {
  if (i >= text.size() || text[i] != '&') return std::nullopt;
  size_t k = i + 1;
  if (k < text.size() && text[k] == '#') {
    ++k;
    bool hex = k < text.size() && text[k] == 'x';
    if (hex) ++k;
    const size_t digits = k;
    uint32_t value = 0;
    bool tooLarge = false;
    for (; k < text.size(); ++k) {
      int d = hex ? hexDigitValue(text[k]) : (isAsciiDigit(text[k]) ? text[k] - '0' : -1);
      if (d < 0) break;
      if (!tooLarge) {
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        tooLarge = value > 0x10FFFF;
      }
    }
    if (k == digits || k >= text.size() || text[k] != ';') return std::nullopt;
    if (tooLarge || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return CharacterReference{k + 1 - i, value, true};
  }
  // Names are ASCII letters and digits, eight at the most: only that far is looked at.
  size_t semicolon = k;
  while (semicolon < text.size() && semicolon - k <= kLongestReferenceName &&
         isAsciiAlphanumeric(text[semicolon]))
    ++semicolon;
  if (semicolon == k || semicolon >= text.size() || text[semicolon] != ';') return std::nullopt;
  const NamedReference* named = findNamedReference(text.substr(k, semicolon - k));
  if (!named) return std::nullopt;
  return CharacterReference{semicolon + 1 - i, named->codePoint, false};
}

std::string_view decodeJsxEntities(syntax::Arena& arena, std::string_view text) {
  size_t amp = text.find('&');
  if (amp == std::string_view::npos) return text;
  std::string out;
  size_t start = 0;
  // Left to right, each reference once: the text a reference gives is not read again, so
  // `&amp;lt;` is `&lt;`.
  for (; amp != std::string_view::npos; amp = text.find('&', amp)) {
    auto ref = characterReferenceAt(text, amp);
    if (!ref) {
      ++amp;
      continue;
    }
    out.append(text.substr(start, amp - start));
    appendUtf8(out, ref->codePoint);
    amp += ref->length;
    start = amp;
  }
  if (start == 0) return text;
  out.append(text.substr(start));
  return arena.copy(out);
}

void appendEscapedTemplateText(std::string& out, std::string_view text) {
  // The HTML parser decodes references in text too, so a reference that it reads as JSX does is
  // left as the author wrote it (`&nbsp;` stays readable in the template). Everything else that
  // it would read differently is spelled out: `<` always; a reference it reads otherwise, as the
  // character itself; an `&` that is plain text in JSX, as "&amp;" wherever a name or number
  // could follow it (at the end of a piece the next template text is not known).
  // Two byte searches (memchr) find the places; most texts have neither byte.
  size_t start = 0;
  size_t nextLess = text.find('<');
  size_t nextAmp = text.find('&');
  while (nextLess != std::string_view::npos || nextAmp != std::string_view::npos) {
    size_t i = std::min(nextLess, nextAmp);
    out.append(text.substr(start, i - start));
    size_t end = i + 1;
    if (i == nextLess) {
      out += "&lt;";
      nextLess = text.find('<', end);
    } else {
      if (auto ref = characterReferenceAt(text, i)) {
        // No template text gives U+0000 (the parser drops the character and reads `&#0;` as
        // U+FFFD), so that reference is left as written.
        if (htmlReadsAlike(*ref) || ref->codePoint == 0)
          out.append(text.substr(i, ref->length));
        else
          appendUtf8(out, ref->codePoint);
        end = i + ref->length;
      } else {
        bool mayStartReference = end == text.size() || text[end] == '#' || isAsciiAlphanumeric(text[end]);
        out += mayStartReference ? "&amp;" : "&";
      }
      nextAmp = text.find('&', end);
    }
    start = end;
  }
  out.append(text.substr(start));
}

std::string_view escapeTemplateText(syntax::Arena& arena, std::string_view text) {
  if (text.find_first_of("<&") == std::string_view::npos) return text;
  std::string out;
  appendEscapedTemplateText(out, text);
  return out == text ? text : arena.copy(out);
}

namespace {

/// The bytes a template literal's raw text cannot hold as they are (`$` only before `{`).
struct TemplateRawBytes {
  bool special[256] = {};
  constexpr TemplateRawBytes() {
    for (unsigned char c : {'\\', '`', '\r', '$', '\xED'}) special[c] = true;
  }
};
constexpr TemplateRawBytes kTemplateRawBytes;

}  // namespace

std::string_view templateLiteralRaw(syntax::Arena& arena, std::string_view text) {
  // A table test per byte: find_first_of tests each byte against the set with a library call,
  // and four compares cost more than one load.
  size_t first = 0;
  while (first < text.size() && !kTemplateRawBytes.special[static_cast<unsigned char>(text[first])]) ++first;
  if (first == text.size()) return text;
  std::string out(text.substr(0, first));
  out.reserve(text.size() + 8);
  for (size_t i = first; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '`':
        out += "\\`";
        break;
      case '\r':
        out += "\\r";
        break;
      case '$':
        // Only "${" would start a substitution; a lone `$` is plain text.
        if (i + 1 < text.size() && text[i + 1] == '{') out += '\\';
        out += '$';
        break;
      case '\xED':
        // ED A0..BF xx is a lone surrogate (WTF-8): written as UTF-8 it would reach the page as
        // three U+FFFD, so it is written as its escape. ED 80..9F xx is an ordinary character.
        if (i + 2 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0 &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          uint32_t unit = 0xD000 | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
          i += 2;
        } else {
          out += c;
        }
        break;
      default:
        out += c;
        break;
    }
  }
  return out == text ? text : arena.copy(out);
}

std::string_view quoteAttributeValue(syntax::Arena& arena, std::string_view value, bool omitQuotes) {
  if (omitQuotes && !needsAttributeQuotes(value)) return value;
  std::string out;
  appendQuotedAttributeValue(out, value, omitQuotes);
  return arena.copy(out);
}

void appendQuotedAttributeValue(std::string& out, std::string_view value, bool omitQuotes) {
  if (omitQuotes && !needsAttributeQuotes(value)) {
    out.append(value);
    return;
  }
  static constexpr char kQuote[] = "\"";
  static constexpr std::string_view kQuoteReplacement[] = {"&quot;"};
  out += '"';
  appendReplacingBytes(out, value, kQuote, kQuoteReplacement);
  out += '"';
}

namespace {

/// ASCII identifier characters: letters, digits, `$` and `_`.
struct IdentifierBytes {
  bool part[256] = {};
  constexpr IdentifierBytes() {
    for (int c = 'a'; c <= 'z'; ++c) part[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) part[c] = true;
    for (int c = '0'; c <= '9'; ++c) part[c] = true;
    part[static_cast<unsigned char>('$')] = true;
    part[static_cast<unsigned char>('_')] = true;
  }
};
constexpr IdentifierBytes kIdentifierBytes;

}  // namespace

bool isSimpleIdentifierName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  // Names are short and nearly always simple: one test at the end instead of a branch per byte.
  bool simple = true;
  for (char c : name) simple &= kIdentifierBytes.part[static_cast<unsigned char>(c)];
  return simple;
}

}  // namespace jsx::shared
