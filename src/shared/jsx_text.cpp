#include "shared/jsx_text.h"

#include <array>
#include <cstring>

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

constexpr char kTemplateBytes[] = "<";
constexpr std::string_view kTemplateReplacements[] = {"&lt;"};
constexpr char kStaticBytes[] = "&<";
constexpr std::string_view kStaticReplacements[] = {"&amp;", "&lt;"};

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

/// Bytes at which a white-space code point may start: the ASCII ones and the lead bytes of the
/// others (U+0085 and U+00A0 start with 0xC2, the rest with 0xE1..0xE3). At any other byte
/// whiteSpaceAt is 0, so the scans below test this table first and ask whiteSpaceAt only here.
constexpr auto kMaybeSpace = [] {
  std::array<bool, 256> table{};
  for (int b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xC2, 0xE1, 0xE2, 0xE3}) table[b] = true;
  return table;
}();

inline bool maybeSpace(char c) {
  return kMaybeSpace[static_cast<unsigned char>(c)];
}

/// The normalisation of normalizeJsxText, handing the output to `sink` as runs of text
/// (`sink.text(view)`) and single spaces (`sink.space()`); returns the number of bytes produced.
/// One pass: whether the text spans several lines is only needed before the first piece when
/// the text starts with white space (and only then looked for ahead), and at the end.
template <typename Sink>
size_t normalizeInto(std::string_view raw, Sink& sink) {
  const size_t size = raw.size();
  size_t n = 0;
  bool pendingSpace = false;  // a white-space run was seen since the last piece
  bool startsWithSpace = false;
  bool sawNewline = false;
  size_t i = 0;
  while (i < size) {
    size_t ws = whiteSpaceAt(raw, i);
    if (ws) {
      if (i == 0) startsWithSpace = true;
      if (raw[i] == '\n') sawNewline = true;
      pendingSpace = true;
      i += ws;
      // The rest of an indentation run, without the general test per byte.
      while (i < size && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\n' || raw[i] == '\r')) {
        if (raw[i] == '\n') sawNewline = true;
        ++i;
      }
      continue;
    }
    if (pendingSpace) {
      if (n > 0 || (startsWithSpace && !sawNewline && raw.find('\n', i) == std::string_view::npos)) {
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
      if (whiteSpaceAt(raw, end) != 0) break;
      ++end;
    }
    sink.text(raw.substr(i, end - i));
    n += end - i;
    i = end;
  }
  // A single line keeps one space for a trailing run, and a text of only white space is one
  // space (its one run is pending); over several lines both are dropped.
  if (pendingSpace && !sawNewline) {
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
    if (whiteSpaceAt(raw, i) != 0) return false;
    afterSpace = false;
  }
  return true;
}

}  // namespace

std::string_view normalizeJsxText(syntax::Arena& arena, std::string_view raw) {
  if (raw.empty()) return {};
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
  for (size_t i = 0; i < raw.size();) {
    unsigned char b = static_cast<unsigned char>(raw[i]);
    if (b < 0x80) {
      // Most blank texts are a line break and indentation.
      if (b == '\n')
        sawNewline = true;
      else if (b != ' ' && (b < 0x09 || b > 0x0D))
        return false;
      ++i;
      continue;
    }
    size_t ws = nonAsciiWhiteSpaceAt(raw, i);
    if (!ws) return false;
    i += ws;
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

std::string_view escapeTemplateText(syntax::Arena& arena, std::string_view text) {
  return replaceBytes(arena, text, kTemplateBytes, kTemplateReplacements);
}

void appendEscapedTemplateText(std::string& out, std::string_view text) {
  // One byte to replace: a plain search beats the set search of appendReplacingBytes.
  size_t start = 0;
  for (size_t hit; (hit = text.find('<', start)) != std::string_view::npos; start = hit + 1) {
    out.append(text.substr(start, hit - start));
    out.append(kTemplateReplacements[0]);
  }
  out.append(text.substr(start));
}

std::string_view escapeStaticText(syntax::Arena& arena, std::string_view text) {
  return replaceBytes(arena, text, kStaticBytes, kStaticReplacements);
}

void appendEscapedStaticText(std::string& out, std::string_view text) {
  appendReplacingBytes(out, text, kStaticBytes, kStaticReplacements);
}

std::string_view decodeJsxEntities(syntax::Arena& arena, std::string_view text) {
  // One pass over the text is the same as replacing the five references one after the other
  // ("&amp;" last): none of them overlaps another, and no replacement text contains `&` except
  // the one of "&amp;", whose result is not looked at again.
  struct Ref {
    std::string_view name;  // after the `&`
    std::string_view text;
  };
  static constexpr Ref kRefs[] = {
      {"nbsp;", "\xC2\xA0"}, {"lt;", "<"}, {"gt;", ">"}, {"hellip;", "\xE2\x80\xA6"}, {"amp;", "&"}};
  size_t amp = text.find('&');
  if (amp == std::string_view::npos) return text;
  std::string out;
  size_t start = 0;
  for (; amp != std::string_view::npos; amp = text.find('&', amp)) {
    std::string_view rest = text.substr(amp + 1);
    const Ref* hit = nullptr;
    for (const Ref& ref : kRefs) {
      if (rest.substr(0, ref.name.size()) == ref.name) {
        hit = &ref;
        break;
      }
    }
    if (!hit) {
      ++amp;
      continue;
    }
    out.append(text.substr(start, amp - start));
    out.append(hit->text);
    amp += 1 + hit->name.size();
    start = amp;
  }
  if (start == 0) return text;
  out.append(text.substr(start));
  return arena.copy(out);
}

namespace {

/// The bytes a template literal's raw text cannot hold as they are (`$` only before `{`).
struct TemplateRawBytes {
  bool special[256] = {};
  constexpr TemplateRawBytes() {
    for (unsigned char c : {'\\', '`', '\r', '$'}) special[c] = true;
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
  for (char c : name)
    if (!kIdentifierBytes.part[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace jsx::shared
