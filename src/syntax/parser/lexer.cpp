#include "syntax/parser/lexer.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <system_error>

#include "syntax/base/text_scan.h"
#include "syntax/parser/number_text.h"
#include "syntax/parser/unicode_tables.h"

namespace jsx::syntax {
namespace {

// Keywords through a perfect hash of the first two letters and the length: one table slot, one
// length test and, for a real candidate, two word-sized compares, with no branch on the length
// or the letters for the predictor to miss.
struct KeywordSlot {
  char text[16] = {};
  uint8_t len = 0;
  Tok tok = Tok::Name;
};

constexpr uint32_t kKeywordSlots = 128;

constexpr uint32_t keywordHash(unsigned char c0, unsigned char c1, size_t n) {
  return (c0 + c1 + 26u * static_cast<uint32_t>(n)) & (kKeywordSlots - 1);
}

struct KeywordTable {
  KeywordSlot slots[kKeywordSlots];
  bool perfect = true;
  constexpr KeywordTable() {
    struct Entry {
      std::string_view text;
      Tok tok;
    };
    const Entry entries[] = {
#define X(Name, Text) {Text, Tok::Kw##Name},
        JSX_KEYWORDS(X)
#undef X
    };
    for (const Entry& e : entries) {
      KeywordSlot& slot = slots[keywordHash(static_cast<unsigned char>(e.text[0]),
                                            static_cast<unsigned char>(e.text[1]), e.text.size())];
      if (slot.len != 0) perfect = false;
      for (size_t i = 0; i < e.text.size(); ++i) slot.text[i] = e.text[i];
      slot.len = static_cast<uint8_t>(e.text.size());
      slot.tok = e.tok;
    }
  }
};
inline constexpr KeywordTable kKeywords;
static_assert(kKeywords.perfect, "two keywords share a hash slot: pick other hash constants");

template <typename T>
inline T load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Compares the first `n` (2 to 16) bytes with two loads that overlap in the middle.
inline bool sameWord(const char* w, const char* k, size_t n) {
  if (n >= 8)
    return load<uint64_t>(w) == load<uint64_t>(k) && load<uint64_t>(w + n - 8) == load<uint64_t>(k + n - 8);
  if (n >= 4)
    return load<uint32_t>(w) == load<uint32_t>(k) && load<uint32_t>(w + n - 4) == load<uint32_t>(k + n - 4);
  return load<uint16_t>(w) == load<uint16_t>(k) && load<uint16_t>(w + n - 2) == load<uint16_t>(k + n - 2);
}

inline Tok keywordOf(const char* w, size_t n) {
  if (n < 2 || n > 10) return Tok::Name;
  const KeywordSlot& slot =
      kKeywords.slots[keywordHash(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]), n)];
  return slot.len == n && sameWord(w, slot.text, n) ? slot.tok : Tok::Name;
}

// The masks that keep the first n bytes (0 to 16) of two little-endian words.
struct PrefixMasks {
  uint64_t lo[17] = {};
  uint64_t hi[17] = {};
  constexpr PrefixMasks() {
    for (int n = 0; n <= 16; ++n) {
      lo[n] = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
      hi[n] = n >= 16 ? ~uint64_t{0} : n <= 8 ? 0 : (uint64_t{1} << (8 * (n - 8))) - 1;
    }
  }
};
inline constexpr PrefixMasks kPrefixMasks;

// keywordOf for a word with sixteen bytes readable from its start: the candidate slot's text
// against the word's first sixteen bytes under a mask, with no branch on the length or the
// bytes. Whether a word is a keyword is hard to foresee, and a compare that branches costs a
// missed prediction on many of them.
inline Tok keywordOfWide(const char* w, size_t n) {
  if constexpr (std::endian::native != std::endian::little) return keywordOf(w, n);
  const KeywordSlot& slot =
      kKeywords.slots[keywordHash(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]), n)];
  const size_t m = n < 16 ? n : 16;
  const uint64_t diff = ((load<uint64_t>(w) ^ load<uint64_t>(slot.text)) & kPrefixMasks.lo[m]) |
                        ((load<uint64_t>(w + 8) ^ load<uint64_t>(slot.text + 8)) & kPrefixMasks.hi[m]);
  // Selected by a mask: a conditional here would be compiled as the branch it is meant to avoid.
  const uint8_t pick = static_cast<uint8_t>(-static_cast<int>((slot.len == n) & (diff == 0)));
  return static_cast<Tok>((static_cast<uint8_t>(slot.tok) & pick) |
                          (static_cast<uint8_t>(Tok::Name) & ~pick));
}

// Byte classes for the tight scanning loops: one table load per byte instead of a chain of
// compares. Bytes of 0x80 and above have no class; the loops leave them to the slow paths.
namespace CharClass {
inline constexpr uint8_t IdStart = 1;   // a-z A-Z $ _
inline constexpr uint8_t IdPart = 2;    // IdStart and 0-9
inline constexpr uint8_t Dash = 4;      // '-', part of JSX names
inline constexpr uint8_t Blank = 8;     // space, tab, vertical tab, form feed
inline constexpr uint8_t Newline = 16;  // '\n' and '\r'
inline constexpr uint8_t MaySkip = 64;  // may start a comment or non-ASCII white space: / < - and lead bytes
}  // namespace CharClass

struct CharTable {
  uint8_t bits[256] = {};
  constexpr CharTable() {
    for (int c = 0; c < 128; ++c) {
      bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_';
      if (start) bits[c] |= CharClass::IdStart | CharClass::IdPart;
      if (c >= '0' && c <= '9') bits[c] |= CharClass::IdPart;
    }
    bits[static_cast<int>('-')] |= CharClass::Dash;
    for (char c : {' ', '\t', '\v', '\f'}) bits[static_cast<int>(c)] |= CharClass::Blank;
    for (char c : {'\n', '\r'}) bits[static_cast<int>(c)] |= CharClass::Newline;
    for (int c : {int('/'), int('<'), int('-'), 0xC2, 0xE1, 0xE2, 0xE3, 0xEF}) bits[c] |= CharClass::MaySkip;
  }
};
inline constexpr CharTable kChars;

// The bytes the sixteen-at-a-time scans stop on.
// A line comment: '\n', '\r' and 0xE2 (the lead byte of U+2028 and U+2029).
using LineCommentStops = scan::StopBytes<'\n', '\r', static_cast<char>(0xE2)>;
// The plain run of a string literal: quotes, backslashes and line breaks.
using StringStops = scan::StopBytes<'"', '\'', '\\', '\n', '\r'>;
// JSX text: '<' and '{' end it, '>' and '}' are errors in it.
using JsxTextStops = scan::StopBytes<'<', '{', '>', '}'>;

// What a token's first byte tells: Name for a byte that starts a word, the punctuator for
// one that is a token of one byte whatever follows, EndOfFile for the others. One table load
// sorts out the two commonest kinds of token.
struct StartTable {
  struct Single {
    char c;
    Tok tok;
  };
  Tok tok[256] = {};
  constexpr StartTable(std::initializer_list<Single> singles) {
    for (int c = 0; c < 128; ++c)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_') tok[c] = Tok::Name;
    for (Single s : singles) tok[static_cast<unsigned char>(s.c)] = s.tok;
  }
};
inline constexpr StartTable kTokenStarts{{'(', Tok::LParen},   {')', Tok::RParen},   {',', Tok::Comma},
                                         {';', Tok::Semi},     {'{', Tok::LBrace},   {'}', Tok::RBrace},
                                         {'[', Tok::LBracket}, {']', Tok::RBracket}, {':', Tok::Colon},
                                         {'~', Tok::Tilde},    {'@', Tok::At}};
// Inside a JSX tag: names (which may go on with '-') and the tag's own punctuation.
inline constexpr StartTable kJsxTagStarts{{'>', Tok::Gt},     {'/', Tok::Slash},  {'<', Tok::Lt},
                                          {'=', Tok::Assign}, {'{', Tok::LBrace}, {'}', Tok::RBrace},
                                          {':', Tok::Colon},  {'.', Tok::Dot}};

inline uint8_t charClass(unsigned char c) {
  return kChars.bits[c];
}

// Bytes after which white space or a comment may go on: the token scans hand these to the
// white space loop.
constexpr uint8_t kMoreSpace = CharClass::Blank | CharClass::Newline | CharClass::MaySkip;

// Steps over one space or none (the case of most tokens; the step has no branch, since whether
// a space stands there is a coin toss for the predictor).
[[gnu::always_inline]] inline const char* stepOneSpace(const char* p, const char* end) {
  if (p < end) [[likely]]
    p += *p == ' ';
  return p;
}

// More white space or a comment may start at `p`: the token scans hand it to the white space loop.
[[gnu::always_inline]] inline bool moreSpaceAt(const char* p, const char* end) {
  return p < end && (charClass(static_cast<unsigned char>(*p)) & kMoreSpace);
}
inline bool isAsciiIdStart(unsigned char c) {
  return charClass(c) & CharClass::IdStart;
}
inline bool isAsciiIdPart(unsigned char c) {
  return charClass(c) & CharClass::IdPart;
}
inline bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
inline int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
inline int digitValue(unsigned char c, int radix) {
  int v = hexValue(c);
  return v >= 0 && v < radix ? v : -1;
}

// The spaces of an indentation, sixteen at a time (eight, then one, near the end): the first
// byte that is not a space ends it.
inline const char* skipIndentation(const char* p, const char* end) {
  constexpr uint64_t kSpaces = 0x2020202020202020ull;
  while (end - p >= static_cast<ptrdiff_t>(scan::kWidth)) {
    uint32_t other = scan::byteMatches(p, ' ') ^ 0xFFFFu;
    if (other != 0) return p + std::countr_zero(other);
    p += scan::kWidth;
  }
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    uint64_t diff = word ^ kSpaces;
    if (diff != 0) {
      if constexpr (std::endian::native == std::endian::little)
        return p + (std::countr_zero(diff) >> 3);
      else
        return p + (std::countl_zero(diff) >> 3);
    }
    p += 8;
  }
  while (p < end && *p == ' ') ++p;
  return p;
}

}  // namespace

Tok keywordTok(std::string_view word) {
  return keywordOf(word.data(), word.size());
}

std::string_view tokText(Tok t) {
  switch (t) {
    case Tok::EndOfFile:
      return "end of input";
    case Tok::Name:
      return "identifier";
    case Tok::PrivateName:
      return "private name";
    case Tok::Number:
      return "number";
    case Tok::BigInt:
      return "bigint";
    case Tok::String:
      return "string";
    case Tok::Template:
      return "template";
    case Tok::RegExp:
      return "regular expression";
    case Tok::JsxText:
      return "JSX text";
    case Tok::Hashbang:
      return "#!";
#define X(Name, Text) \
  case Tok::Name:     \
    return Text;
      JSX_PUNCTUATORS(X)
#undef X
#define X(Name, Text) \
  case Tok::Kw##Name: \
    return Text;
      JSX_KEYWORDS(X)
#undef X
    default:
      return "?";
  }
}

Lexer::Lexer(Arena& arena, std::string_view source, ArenaVector<Comment>& comments, DiagnosticSink& diags)
    : arena_(arena),
      src_(source.data()),
      len_(static_cast<uint32_t>(source.size())),
      comments_(comments),
      diags_(diags) {
  if (len_ >= 3 && static_cast<unsigned char>(src_[0]) == 0xEF &&
      static_cast<unsigned char>(src_[1]) == 0xBB && static_cast<unsigned char>(src_[2]) == 0xBF) {
    pos_ = 3;
  }
  if (pos_ + 1 < len_ && src_[pos_] == '#' && src_[pos_ + 1] == '!')
    skipLineComment(pos_, CommentKind::Hashbang, 2);
  setSpan(0, 0);
  const uint8_t lastClass = len_ > 0 ? charClass(static_cast<unsigned char>(src_[len_ - 1])) : 0;
  wordsEndInside_ = len_ > 0 && !(lastClass & (CharClass::IdPart | CharClass::Dash));
}

void Lexer::error(uint32_t start, uint32_t end, std::string_view message, bool fatal) {
  if (diags_.fatal) return;
  // Scanning may step past the end on a trailing escape; a span never leaves the source.
  if (end > len_) end = len_;
  if (start > end) start = end;
  diags_.list.push(arena_, Diagnostic{{start, end}, message});
  if (fatal) stop();
}

void Lexer::stop() {
  diags_.fatal = true;
  pos_ = len_;
  tok_ = Token{};
  tok_.type = Tok::EndOfFile;
  setSpan(len_, len_);
}

Lexer::Snapshot Lexer::snapshot() const {
  return {tok_, pos_, comments_.size(), diags_.list.size(), diags_.fatal};
}

void Lexer::restore(const Snapshot& s) {
  tok_ = s.tok;
  pos_ = s.pos;
  while (comments_.size() > s.comments) comments_.pop();
  while (diags_.list.size() > s.diags) diags_.list.pop();
  diags_.fatal = s.fatal;
}

Token Lexer::peek() {
  Snapshot s = snapshot();
  next();
  Token t = tok_;
  restore(s);
  return t;
}

uint32_t Lexer::decodeUtf8(uint32_t at, uint32_t& length) const {
  auto b = [&](uint32_t i) { return static_cast<unsigned char>(src_[i]); };
  unsigned char c = b(at);
  if (c < 0x80) {
    length = 1;
    return c;
  }
  if (c >= 0xC2 && c <= 0xDF && at + 1 < len_ && (b(at + 1) & 0xC0) == 0x80) {
    length = 2;
    return ((c & 0x1F) << 6) | (b(at + 1) & 0x3F);
  }
  if (c >= 0xE0 && c <= 0xEF && at + 2 < len_ && (b(at + 1) & 0xC0) == 0x80 && (b(at + 2) & 0xC0) == 0x80) {
    uint32_t cp = ((c & 0x0F) << 12) | ((b(at + 1) & 0x3F) << 6) | (b(at + 2) & 0x3F);
    if (cp >= 0x800) {
      length = 3;
      return cp;
    }
  }
  if (c >= 0xF0 && c <= 0xF4 && at + 3 < len_ && (b(at + 1) & 0xC0) == 0x80 && (b(at + 2) & 0xC0) == 0x80 &&
      (b(at + 3) & 0xC0) == 0x80) {
    uint32_t cp =
        ((c & 0x07) << 18) | ((b(at + 1) & 0x3F) << 12) | ((b(at + 2) & 0x3F) << 6) | (b(at + 3) & 0x3F);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      length = 4;
      return cp;
    }
  }
  length = 1;
  return 0xFFFD;
}

bool Lexer::isLineTerminatorAt(uint32_t at, uint32_t& length) const {
  char c = src_[at];
  if (c == '\n') {
    length = 1;
    return true;
  }
  if (c == '\r') {
    length = (at + 1 < len_ && src_[at + 1] == '\n') ? 2 : 1;
    return true;
  }
  if (static_cast<unsigned char>(c) == 0xE2 && at + 2 < len_ &&
      static_cast<unsigned char>(src_[at + 1]) == 0x80 &&
      (static_cast<unsigned char>(src_[at + 2]) == 0xA8 ||
       static_cast<unsigned char>(src_[at + 2]) == 0xA9)) {
    length = 3;
    return true;
  }
  return false;
}

void Lexer::addComment(CommentKind kind, uint32_t start, uint32_t textStart, uint32_t textEnd, uint32_t end) {
  Comment c;
  c.kind = kind;
  c.newlineBefore = newline_;
  c.span = {start, end};
  c.text = std::string_view(src_ + textStart, textEnd - textStart);
  comments_.push(arena_, c);
}

void Lexer::skipLineComment(uint32_t from, CommentKind kind, uint32_t skip) {
  // Only '\n', '\r' and the lead byte of U+2028/U+2029 can end the comment; an 0xE2 that
  // starts another character does not.
  const char* const end = src_ + len_;
  const char* r = src_ + from + skip;
  uint32_t lt = 0;
  while ((r = scan::skipToStop(r, end, LineCommentStops{})) != end &&
         !isLineTerminatorAt(static_cast<uint32_t>(r - src_), lt))
    ++r;
  uint32_t p = static_cast<uint32_t>(r - src_);
  addComment(kind, from, from + skip, p, p);
  pos_ = p;
}

void Lexer::skipBlockComment() {
  uint32_t start = pos_;
  uint32_t p = pos_ + 2;
  bool sawNewline = false;
  while (true) {
    if (p + 1 >= len_) {
      error(start, start + 2, "Unterminated comment");
      return;
    }
    char c = src_[p];
    if (c == '*' && src_[p + 1] == '/') break;
    uint32_t lt;
    if ((c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xE2) && isLineTerminatorAt(p, lt)) {
      sawNewline = true;
      p += lt;
      break;
    }
    ++p;
  }
  // Past the first line break only the closing `*/` matters: look for the stars alone.
  while (sawNewline) {
    const void* star = p + 1 < len_ ? std::memchr(src_ + p, '*', len_ - 1 - p) : nullptr;
    if (star == nullptr) {
      error(start, start + 2, "Unterminated comment");
      return;
    }
    p = static_cast<uint32_t>(static_cast<const char*>(star) - src_);
    if (src_[p + 1] == '/') break;
    ++p;
  }
  addComment(CommentKind::Block, start, start + 2, p, p + 2);
  pos_ = p + 2;
  if (sawNewline) newline_ = true;
}

// The general loop: comments, HTML-like comments and non-ASCII white space, with the ASCII
// cases too since it runs on until the next token.
void Lexer::skipSpaceSlow() {
  while (pos_ < len_) {
    unsigned char c = static_cast<unsigned char>(src_[pos_]);
    // Indentation and line breaks, the bulk of all white space, stay in this loop.
    if (uint8_t cls = charClass(c); cls & (CharClass::Blank | CharClass::Newline)) {
      if (cls & CharClass::Newline) newline_ = true;
      ++pos_;
      continue;
    } else if (!(cls & CharClass::MaySkip)) {
      return;
    }
    switch (c) {
      case ' ':
      case '\t':
      case '\v':
      case '\f':
        ++pos_;
        continue;
      case '\n':
      case '\r':
        newline_ = true;
        ++pos_;
        continue;
      case '/':
        if (pos_ + 1 < len_) {
          if (src_[pos_ + 1] == '/') {
            skipLineComment(pos_, CommentKind::Line, 2);
            continue;
          }
          if (src_[pos_ + 1] == '*') {
            skipBlockComment();
            if (diags_.fatal) return;
            continue;
          }
        }
        return;
      case '<':
        if (!module_ && pos_ + 3 < len_ && src_[pos_ + 1] == '!' && src_[pos_ + 2] == '-' &&
            src_[pos_ + 3] == '-') {
          skipLineComment(pos_, CommentKind::HtmlOpen, 4);
          continue;
        }
        return;
      case '-':
        // Only a token ends past 0: before the first one `-->` starts a comment too.
        if (!module_ && (newline_ || tok_.end == 0) && pos_ + 2 < len_ && src_[pos_ + 1] == '-' &&
            src_[pos_ + 2] == '>') {
          skipLineComment(pos_, CommentKind::HtmlClose, 3);
          continue;
        }
        return;
      case 0xC2:
        if (pos_ + 1 < len_ && static_cast<unsigned char>(src_[pos_ + 1]) == 0xA0) {
          pos_ += 2;
          continue;
        }
        return;
      case 0xE1:
        if (pos_ + 2 < len_ && static_cast<unsigned char>(src_[pos_ + 1]) == 0x9A &&
            static_cast<unsigned char>(src_[pos_ + 2]) == 0x80) {
          pos_ += 3;
          continue;
        }
        return;
      case 0xE2: {
        if (pos_ + 2 >= len_) return;
        unsigned char c1 = static_cast<unsigned char>(src_[pos_ + 1]);
        unsigned char c2 = static_cast<unsigned char>(src_[pos_ + 2]);
        if (c1 == 0x80 && (c2 == 0xA8 || c2 == 0xA9)) {
          newline_ = true;
          pos_ += 3;
          continue;
        }
        if ((c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xAF)) || (c1 == 0x81 && c2 == 0x9F)) {
          pos_ += 3;
          continue;
        }
        return;
      }
      case 0xE3:
        if (pos_ + 2 < len_ && static_cast<unsigned char>(src_[pos_ + 1]) == 0x80 &&
            static_cast<unsigned char>(src_[pos_ + 2]) == 0x80) {
          pos_ += 3;
          continue;
        }
        return;
      case 0xEF:
        if (pos_ + 2 < len_ && static_cast<unsigned char>(src_[pos_ + 1]) == 0xBB &&
            static_cast<unsigned char>(src_[pos_ + 2]) == 0xBF) {
          pos_ += 3;
          continue;
        }
        return;
      default:
        return;
    }
  }
}

// The end of the run of bytes of class `part` (IdPart, with or without Dash) from `q`. Sixteen
// bytes at a time where vectors are at hand: a word's length then costs no branch that the
// predictor misses at each word's end. When the source ends on a byte no word holds (a line
// break, nearly always), the run ends inside the source and the byte loop need not test for
// the end.
[[gnu::always_inline]] inline const char* Lexer::wordEnd(const char* q, const char* end, uint8_t part) const {
  if constexpr (scan::kVector) {
    while (end - q >= static_cast<ptrdiff_t>(scan::kWidth)) {
      uint32_t other =
          ~((part & CharClass::Dash) ? scan::wordBytes<true>(q) : scan::wordBytes<false>(q)) & 0xFFFFu;
      if (other != 0) [[likely]]
        return q + std::countr_zero(other);
      q += scan::kWidth;
    }
  }
  if (wordsEndInside_) [[likely]] {
    auto in = [&](unsigned char c) { return (charClass(c) & part) != 0; };
    while (true) {
      if (!in(q[0])) return q;
      if (!in(q[1])) return q + 1;
      if (!in(q[2])) return q + 2;
      if (!in(q[3])) return q + 3;
      q += 4;
    }
  }
  while (q != end && (charClass(static_cast<unsigned char>(*q)) & part)) ++q;
  return q;
}

// Indentation and line breaks, the bulk of all white space, stay in this loop with the position
// in a register; anything that may start a comment or is not ASCII goes to skipSpaceSlow.
void Lexer::skipSpaceRun(uint32_t at) {
  const char* const base = src_;
  const char* p = base + at;
  const char* const end = base + len_;
  bool nl = false;
  // The most common run of all: a line break, the next line's indentation and a token.
  if (*p == '\n') {
    const char* q = skipIndentation(p + 1, end);
    if (!moreSpaceAt(q, end)) [[likely]] {
      pos_ = static_cast<uint32_t>(q - base);
      newline_ = true;
      return;
    }
    nl = true;
    p = q;
  }
  while (p < end) {
    unsigned char c = static_cast<unsigned char>(*p);
    uint8_t cls = charClass(c);
    if (cls & CharClass::Blank) {
      ++p;
      continue;
    }
    if (c == '\n') {
      nl = true;
      p = skipIndentation(p + 1, end);
      continue;
    }
    if (c == '\r') {
      nl = true;
      ++p;
      continue;
    }
    if (cls & CharClass::MaySkip) [[unlikely]] {
      bool slow = c >= 0x80 || (p + 1 != end && (c == '/' ? p[1] == '/' || p[1] == '*'
                                                          : !module_ && p[1] == (c == '<' ? '!' : '-')));
      if (slow) {
        pos_ = static_cast<uint32_t>(p - base);
        newline_ = nl;
        skipSpaceSlow();
        return;
      }
    }
    break;
  }
  pos_ = static_cast<uint32_t>(p - base);
  newline_ = nl;
}

// Inlined into next() and nextJsxTag(): one call per token instead of two.
[[gnu::always_inline]] inline void Lexer::scanToken(uint32_t start) {
  const char* const p = src_ + start;
  const char* const end = src_ + len_;
  const Tok first = kTokenStarts.tok[static_cast<unsigned char>(*p)];
  if (first == Tok::Name) {
    // ASCII words end on the first byte that is not an identifier part; only an escape or a
    // non-ASCII byte there needs the general scanner.
    const char* q = wordEnd(p + 1, end, CharClass::IdPart);
    if (q != end && (*q == '\\' || static_cast<unsigned char>(*q) >= 0x80)) [[unlikely]] {
      pos_ = start;
      tok_.raw = {};
      scanIdentifier(start, false);
      return;
    }
    uint32_t n = static_cast<uint32_t>(q - p);
    pos_ = start + n;
    tok_.value = std::string_view(p, n);
    tok_.raw = {};
    // Capitals, '$' and '_' start no keyword, but the table tells them apart with no branch on
    // the first letter (a coin toss in code full of component names).
    finish(end - p >= 16 ? keywordOfWide(p, n) : keywordOf(p, n), start);
    return;
  }
  // The dot of a member access, the commonest token of the rest, goes with them (not one that
  // starts `...` or a number such as `.5`).
  Tok one = first;
  if (one == Tok::EndOfFile && *p == '.' &&
      (end - p < 2 || (p[1] != '.' && !isDigit(static_cast<unsigned char>(p[1])))))
    one = Tok::Dot;
  if (one != Tok::EndOfFile) {
    pos_ = start + 1;
    setText({}, {});
    finish(one, start);
    return;
  }
  // Strings, the next commonest, stay off the jump table too.
  if (*p == '"' || *p == '\'') {
    pos_ = start;
    scanString(*p);
    return;
  }
  scanOther(start);
}

// Every token but a plain word, one of a byte or a string: a call of its own, so the word path
// needs no saved registers.
void Lexer::scanOther(uint32_t start) {
  pos_ = start;
  setText({}, {});
  const char* const p = src_ + start;
  const char* const end = src_ + len_;
  const unsigned char c = static_cast<unsigned char>(*p);
  // The byte `i` places on, or 0 past the end (no token goes on with a 0 byte).
  auto at = [&](uint32_t i) -> char { return static_cast<size_t>(end - p) > i ? p[i] : '\0'; };
  Tok t;
  uint32_t n = 1;
  switch (c) {
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      scanNumber(start);
      return;
    case '`':
      pos_ = start + 1;
      scanTemplateChunk(start, start + 1);
      return;
    case '#':
      if (pos_ + 1 < len_) {
        unsigned char n1 = static_cast<unsigned char>(src_[pos_ + 1]);
        if (isAsciiIdStart(n1) || n1 == '\\' || n1 >= 0x80) {
          scanIdentifier(start, true);
          return;
        }
      }
      error(start, start + 1, "Unexpected character `#`");
      return;
    case '.':
      if (isDigit(static_cast<unsigned char>(at(1)))) {
        scanNumber(start);
        return;
      }
      if (at(1) == '.' && at(2) == '.')
        t = Tok::Ellipsis, n = 3;
      else
        t = Tok::Dot;
      break;
    case '?':
      if (at(1) == '?') {
        if (at(2) == '=')
          t = Tok::CoalesceEq, n = 3;
        else
          t = Tok::Coalesce, n = 2;
      } else if (at(1) == '.' && !isDigit(static_cast<unsigned char>(at(2)))) {
        t = Tok::QuestionDot, n = 2;
      } else {
        t = Tok::Question;
      }
      break;
    case '=':
      if (at(1) == '>')
        t = Tok::Arrow, n = 2;
      else if (at(1) == '=') {
        if (at(2) == '=')
          t = Tok::StrictEq, n = 3;
        else
          t = Tok::Eq, n = 2;
      } else
        t = Tok::Assign;
      break;
    case '!':
      if (at(1) == '=') {
        if (at(2) == '=')
          t = Tok::StrictNe, n = 3;
        else
          t = Tok::Ne, n = 2;
      } else
        t = Tok::Bang;
      break;
    case '<':
      if (at(1) == '<') {
        if (at(2) == '=')
          t = Tok::ShlEq, n = 3;
        else
          t = Tok::Shl, n = 2;
      } else if (at(1) == '=')
        t = Tok::Le, n = 2;
      else
        t = Tok::Lt;
      break;
    case '>':
      if (at(1) == '>') {
        if (at(2) == '>') {
          if (at(3) == '=')
            t = Tok::UShrEq, n = 4;
          else
            t = Tok::UShr, n = 3;
        } else if (at(2) == '=')
          t = Tok::ShrEq, n = 3;
        else
          t = Tok::Shr, n = 2;
      } else if (at(1) == '=')
        t = Tok::Ge, n = 2;
      else
        t = Tok::Gt;
      break;
    case '+':
      if (at(1) == '+')
        t = Tok::Inc, n = 2;
      else if (at(1) == '=')
        t = Tok::PlusEq, n = 2;
      else
        t = Tok::Plus;
      break;
    case '-':
      if (at(1) == '-')
        t = Tok::Dec, n = 2;
      else if (at(1) == '=')
        t = Tok::MinusEq, n = 2;
      else
        t = Tok::Minus;
      break;
    case '*':
      if (at(1) == '*') {
        if (at(2) == '=')
          t = Tok::StarStarEq, n = 3;
        else
          t = Tok::StarStar, n = 2;
      } else if (at(1) == '=')
        t = Tok::StarEq, n = 2;
      else
        t = Tok::Star;
      break;
    case '/':
      if (at(1) == '=')
        t = Tok::SlashEq, n = 2;
      else
        t = Tok::Slash;
      break;
    case '%':
      if (at(1) == '=')
        t = Tok::PercentEq, n = 2;
      else
        t = Tok::Percent;
      break;
    case '&':
      if (at(1) == '&') {
        if (at(2) == '=')
          t = Tok::AndAndEq, n = 3;
        else
          t = Tok::AndAnd, n = 2;
      } else if (at(1) == '=')
        t = Tok::AmpEq, n = 2;
      else
        t = Tok::Amp;
      break;
    case '|':
      if (at(1) == '|') {
        if (at(2) == '=')
          t = Tok::OrOrEq, n = 3;
        else
          t = Tok::OrOr, n = 2;
      } else if (at(1) == '=')
        t = Tok::PipeEq, n = 2;
      else
        t = Tok::Pipe;
      break;
    case '^':
      if (at(1) == '=')
        t = Tok::CaretEq, n = 2;
      else
        t = Tok::Caret;
      break;
    default:
      unexpectedCharacter(start);
      return;
  }
  pos_ = start + n;
  finish(t, start);
}

// A byte no token starts with: an escape or a non-ASCII letter starts a word, anything else is
// an error.
void Lexer::unexpectedCharacter(uint32_t start) {
  unsigned char c = static_cast<unsigned char>(src_[start]);
  if (c == '\\' || c >= 0x80) {
    scanIdentifier(start, false);
    return;
  }
  uint32_t len;
  decodeUtf8(start, len);
  std::string_view ch(src_ + start, len);
  error(start, start + len, arena_.concat({"Unexpected character `", ch, "`"}));
}

// Most tokens follow one space or none: next() handles those with no call and no saved
// register, and hands anything else to nextAfterSpace.
void Lexer::next() {
  const char* const end = src_ + len_;
  const char* p = stepOneSpace(src_ + pos_, end);
  if (moreSpaceAt(p, end)) [[unlikely]] {
    nextAfterSpace(static_cast<uint32_t>(p - src_));
    return;
  }
  // The token's own scan stores the position: no store here, and no newline_ either (only the
  // white space scans read it, and they set it first).
  scanAfterSpace(static_cast<uint32_t>(p - src_), false);
}

void Lexer::nextAfterSpace(uint32_t at) {
  skipSpaceRun(at);
  scanAfterSpace(pos_, newline_);
}

[[gnu::always_inline]] inline void Lexer::scanAfterSpace(uint32_t start, bool newline) {
  // A fatal error leaves the position at the end, so one test covers both.
  if (start >= len_) [[unlikely]] {
    pos_ = start;
    if (!diags_.fatal) endOfInput(newline);
    return;
  }
  resetToken(newline);
  scanToken(start);
}

void Lexer::endOfInput(bool newline) {
  resetToken(newline);
  setText({}, {});
  tok_.type = Tok::EndOfFile;
  setSpan(len_, len_);
}

void Lexer::rescanGreater() {
  if (tok_.type == Tok::Gt) return;
  pos_ = tok_.start + 1;
  finish(Tok::Gt, tok_.start);
}

void Lexer::rescanLess() {
  if (tok_.type == Tok::Lt) return;
  pos_ = tok_.start + 1;
  finish(Tok::Lt, tok_.start);
}

// ---- identifiers ----------------------------------------------------------------------------

bool Lexer::readHex(uint32_t digits, uint32_t& value) {
  value = 0;
  for (uint32_t i = 0; i < digits; ++i) {
    if (pos_ >= len_) return false;
    int v = hexValue(static_cast<unsigned char>(src_[pos_]));
    if (v < 0) return false;
    value = value * 16 + static_cast<uint32_t>(v);
    ++pos_;
  }
  return true;
}

// After `\u` (pos_ at the character after `u`): `XXXX` or `{X...}`.
bool Lexer::readCodePointEscape(uint32_t& cp) {
  if (pos_ < len_ && src_[pos_] == '{') {
    ++pos_;
    uint32_t value = 0;
    uint32_t count = 0;
    while (pos_ < len_ && hexValue(static_cast<unsigned char>(src_[pos_])) >= 0) {
      value = value * 16 + static_cast<uint32_t>(hexValue(static_cast<unsigned char>(src_[pos_])));
      if (value > 0x10FFFF) return false;
      ++pos_;
      ++count;
    }
    if (count == 0 || pos_ >= len_ || src_[pos_] != '}') return false;
    ++pos_;
    cp = value;
    return true;
  }
  return readHex(4, cp);
}

bool Lexer::scanIdentifierTail(uint32_t start, std::string_view& out, bool& escaped, bool allowDash) {
  // First pass: find the extent of the word, and whether it holds escapes. ASCII words (nearly
  // all of them) are measured by the first loop alone.
  uint32_t p = start;
  if (p < len_ && isAsciiIdStart(static_cast<unsigned char>(src_[p]))) {
    const uint8_t part = allowDash ? (CharClass::IdPart | CharClass::Dash) : CharClass::IdPart;
    ++p;
    while (p < len_ && (charClass(static_cast<unsigned char>(src_[p])) & part)) ++p;
  }
  bool hasEscape = false;
  bool first = p == start;
  while (p < len_) {
    unsigned char c = static_cast<unsigned char>(src_[p]);
    if (c < 0x80) {
      if (first ? isAsciiIdStart(c) : (isAsciiIdPart(c) || (allowDash && c == '-'))) {
        ++p;
      } else if (c == '\\') {
        hasEscape = true;
        break;
      } else {
        break;
      }
    } else {
      uint32_t len;
      uint32_t cp = decodeUtf8(p, len);
      if (first ? unicode::isIdStart(cp) : unicode::isIdContinue(cp))
        p += len;
      else
        break;
    }
    first = false;
  }
  if (!hasEscape) {
    pos_ = p;
    out = std::string_view(src_ + start, p - start);
    escaped = false;
    if (p == start) {
      uint32_t len;
      decodeUtf8(start, len);
      error(start, start + len,
            arena_.concat({"Unexpected character `", std::string_view(src_ + start, len), "`"}));
      return false;
    }
    return true;
  }
  // Slow path: decode escapes into an arena buffer no longer than the raw text.
  uint32_t rawEnd = p;
  while (rawEnd < len_) {
    unsigned char c = static_cast<unsigned char>(src_[rawEnd]);
    if (c == '\\') {
      ++rawEnd;
      if (rawEnd < len_ && src_[rawEnd] == 'u') {
        ++rawEnd;
        if (rawEnd < len_ && src_[rawEnd] == '{') {
          while (rawEnd < len_ && src_[rawEnd] != '}' &&
                 hexValue(static_cast<unsigned char>(src_[rawEnd])) >= 0)
            ++rawEnd;
          if (rawEnd < len_ && src_[rawEnd] == '{') ++rawEnd;
          while (rawEnd < len_ && hexValue(static_cast<unsigned char>(src_[rawEnd])) >= 0) ++rawEnd;
          if (rawEnd < len_ && src_[rawEnd] == '}') ++rawEnd;
        } else {
          for (int i = 0; i < 4 && rawEnd < len_ && hexValue(static_cast<unsigned char>(src_[rawEnd])) >= 0;
               ++i)
            ++rawEnd;
        }
      }
    } else if (c < 0x80) {
      if (isAsciiIdPart(c) || (allowDash && c == '-'))
        ++rawEnd;
      else
        break;
    } else {
      uint32_t len;
      uint32_t cp = decodeUtf8(rawEnd, len);
      if (unicode::isIdContinue(cp))
        rawEnd += len;
      else
        break;
    }
  }
  char* buf = static_cast<char*>(arena_.allocate(rawEnd - start + 4, 1));
  char* w = buf;
  pos_ = start;
  first = true;
  while (pos_ < rawEnd) {
    unsigned char c = static_cast<unsigned char>(src_[pos_]);
    if (c == '\\') {
      uint32_t escStart = pos_;
      ++pos_;
      uint32_t cp = 0;
      if (pos_ >= len_ || src_[pos_] != 'u' || (++pos_, !readCodePointEscape(cp))) {
        error(escStart, pos_, "Invalid Unicode escape sequence");
        return false;
      }
      if (first ? !unicode::isIdStart(cp) : !unicode::isIdContinue(cp)) {
        error(escStart, pos_, "Invalid Unicode escape sequence");
        return false;
      }
      w = encodeUtf8(w, cp);
    } else if (c < 0x80) {
      *w++ = static_cast<char>(c);
      ++pos_;
    } else {
      uint32_t len;
      decodeUtf8(pos_, len);
      std::memcpy(w, src_ + pos_, len);
      w += len;
      pos_ += len;
    }
    first = false;
  }
  out = std::string_view(buf, static_cast<size_t>(w - buf));
  escaped = true;
  return true;
}

void Lexer::scanIdentifier(uint32_t start, bool privateName) {
  uint32_t nameStart = privateName ? start + 1 : start;
  std::string_view name;
  bool escaped = false;
  if (!scanIdentifierTail(nameStart, name, escaped, false)) return;
  tok_.value = name;
  tok_.escaped = escaped;
  if (privateName) {
    finish(Tok::PrivateName, start);
    return;
  }
  finish(keywordOf(name.data(), name.size()), start);
}

// ---- numbers --------------------------------------------------------------------------------

namespace {

// Multiplies a little-endian base-1e9 number by `mul` and adds `add`.
void bigMulAdd(uint32_t* limbs, uint32_t& count, uint32_t mul, uint32_t add) {
  uint64_t carry = add;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t v = static_cast<uint64_t>(limbs[i]) * mul + carry;
    limbs[i] = static_cast<uint32_t>(v % 1000000000u);
    carry = v / 1000000000u;
  }
  while (carry) {
    limbs[count++] = static_cast<uint32_t>(carry % 1000000000u);
    carry /= 1000000000u;
  }
}

/// `digits` (decimal, or hexadecimal digits without a prefix when `hex`) as the nearest double
/// in `value`; false when the number is beyond a double's range.
// Correctly rounded decimal conversion; out-of-range values become Infinity or zero.
double parseDecimal(const char* digits, size_t n) {
  bool outOfRange = false;
  double value = decimalTextToDouble(digits, n, &outOfRange);
  if (outOfRange) {
    // Overflow or underflow: decide by the exponent's sign and the mantissa being non-zero.
    const char* e = digits;
    while (e < digits + n && *e != 'e' && *e != 'E') ++e;
    bool negativeExponent = e + 1 < digits + n && e[1] == '-';
    value = negativeExponent ? 0.0 : HUGE_VAL;
  }
  return value;
}

}  // namespace

void Lexer::scanNumber(uint32_t start) {
  // Plain decimal integers, nearly all numbers in code, with fewer digits than a double holds
  // exactly. Whatever else may follow the digits (a fraction, an exponent, a suffix, a separator,
  // a letter that makes it an error) takes scanNumberSlow.
  {
    const char* const p = src_ + start;
    const char* const end = src_ + len_;
    const char* q = p;
    uint64_t v = 0;
    while (q != end && isDigit(static_cast<unsigned char>(*q)) && q - p < 16) {
      v = v * 10 + static_cast<uint64_t>(*q - '0');
      ++q;
    }
    size_t n = static_cast<size_t>(q - p);
    if (n > 0 && n < 16 && (n == 1 || *p != '0')) {
      unsigned char next = q != end ? static_cast<unsigned char>(*q) : 0;
      if (!isAsciiIdPart(next) && next != '.' && next != '\\' && next < 0x80) {
        pos_ = start + static_cast<uint32_t>(n);
        tok_.number = static_cast<double>(v);
        finish(Tok::Number, start);
        return;
      }
    }
  }
  scanNumberSlow(start);
}

// Every other number: radix prefixes, fractions, exponents, separators, bigints, legacy octals
// and the errors among them.
void Lexer::scanNumberSlow(uint32_t start) {
  pos_ = start;
  auto cur = [&]() -> unsigned char { return pos_ < len_ ? static_cast<unsigned char>(src_[pos_]) : 0; };
  // Reads digits of `radix` with separators; returns the number of digits.
  auto readDigits = [&](int radix, bool legacyLike) -> int {
    int count = 0;
    unsigned char last = 0;
    uint32_t first = pos_;
    while (pos_ < len_) {
      unsigned char c = cur();
      if (c == '_') {
        if (legacyLike) {
          error(pos_, pos_ + 1, "Numeric separator is not allowed in legacy octal like integers");
          return -1;
        }
        if (last == '_') {
          error(pos_, pos_ + 1, "Numeric separator must be exactly one underscore");
          return -1;
        }
        if (pos_ == first) {
          error(pos_, pos_ + 1, "Numeric separator is not allowed at the first of digits");
          return -1;
        }
        last = c;
        ++pos_;
        continue;
      }
      if (digitValue(c, radix) < 0) break;
      last = c;
      ++count;
      ++pos_;
    }
    if (last == '_') {
      error(pos_ - 1, pos_, "Numeric separator is not allowed at the last of digits");
      return -1;
    }
    return count;
  };
  auto digitsWithoutSeparators = [&](uint32_t from, uint32_t to, char* buf) -> size_t {
    size_t n = 0;
    for (uint32_t i = from; i < to; ++i)
      if (src_[i] != '_') buf[n++] = src_[i];
    return n;
  };

  bool bigint = false;
  double value = 0;
  unsigned char c = cur();
  unsigned char c1 = pos_ + 1 < len_ ? static_cast<unsigned char>(src_[pos_ + 1]) : 0;
  if (c == '0' && (c1 == 'x' || c1 == 'X' || c1 == 'o' || c1 == 'O' || c1 == 'b' || c1 == 'B')) {
    int radix = (c1 == 'x' || c1 == 'X') ? 16 : (c1 == 'o' || c1 == 'O') ? 8 : 2;
    pos_ += 2;
    uint32_t digitsStart = pos_;
    int n = readDigits(radix, false);
    if (n < 0) return;
    if (n == 0) {
      error(start, pos_,
            radix == 16  ? "Expected number in radix 16"
            : radix == 8 ? "Expected number in radix 8"
                         : "Expected number in radix 2");
      return;
    }
    uint32_t digitsEnd = pos_;
    if (cur() == 'n') {
      bigint = true;
      ++pos_;
    }
    if (bigint) {
      uint32_t* limbs = arena_.allocateArray<uint32_t>((digitsEnd - digitsStart) / 2 + 4);
      uint32_t count = 0;
      for (uint32_t i = digitsStart; i < digitsEnd; ++i) {
        if (src_[i] == '_') continue;
        bigMulAdd(limbs, count, static_cast<uint32_t>(radix),
                  static_cast<uint32_t>(hexValue(static_cast<unsigned char>(src_[i]))));
      }
      char* buf = static_cast<char*>(arena_.allocate(count * 9 + 2, 1));
      char* w = buf;
      if (count == 0) {
        *w++ = '0';
      } else {
        w += std::snprintf(w, 12, "%u", limbs[count - 1]);
        for (uint32_t i = count - 1; i-- > 0;) w += std::snprintf(w, 12, "%09u", limbs[i]);
      }
      tok_.value = std::string_view(buf, static_cast<size_t>(w - buf));
    } else if (radix == 16) {
      char small[64];
      char* buf = (digitsEnd - digitsStart) < sizeof(small)
                      ? small
                      : static_cast<char*>(arena_.allocate(digitsEnd - digitsStart, 1));
      size_t n2 = digitsWithoutSeparators(digitsStart, digitsEnd, buf);
      bool outOfRange = false;
      value = hexTextToDouble(buf, n2, &outOfRange);
      if (outOfRange) value = HUGE_VAL;
    } else {
      for (uint32_t i = digitsStart; i < digitsEnd; ++i) {
        if (src_[i] == '_') continue;
        value = value * radix + (src_[i] - '0');
      }
    }
  } else {
    bool startsWithDot = c == '.';
    bool legacyLike = c == '0';
    if (!startsWithDot) {
      if (readDigits(10, legacyLike && pos_ + 1 < len_ && (isDigit(c1) || c1 == '_')) < 0) return;
    }
    bool octal = !startsWithDot && pos_ - start >= 2 && src_[start] == '0';
    bool nonOctal = false;
    if (octal) {
      tok_.legacyOctal = true;
      tok_.escapePos = start;
      for (uint32_t i = start; i < pos_; ++i)
        if (src_[i] == '8' || src_[i] == '9') nonOctal = true;
    }
    unsigned char next = cur();
    if (!octal && !startsWithDot && next == 'n') {
      bigint = true;
      char* buf = static_cast<char*>(arena_.allocate(pos_ - start, 1));
      size_t n = digitsWithoutSeparators(start, pos_, buf);
      tok_.value = std::string_view(buf, n);
      ++pos_;
    } else {
      if (octal && !nonOctal) {
        for (uint32_t i = start; i < pos_; ++i) value = value * 8 + (src_[i] - '0');
      } else {
        if (startsWithDot || next == '.') {
          ++pos_;
          if (readDigits(10, false) < 0) return;
        }
        next = cur();
        if (next == 'e' || next == 'E') {
          ++pos_;
          if (cur() == '+' || cur() == '-') ++pos_;
          int n = readDigits(10, false);
          if (n < 0) return;
          if (n == 0) {
            error(start, pos_, "Invalid number");
            return;
          }
        }
        char small[128];
        uint32_t rawLen = pos_ - start;
        char* buf = rawLen < sizeof(small) ? small : static_cast<char*>(arena_.allocate(rawLen, 1));
        size_t n = digitsWithoutSeparators(start, pos_, buf);
        value = parseDecimal(buf, n);
      }
    }
  }
  // An identifier start right after a number is an error (`3in`, `1n2`).
  if (pos_ < len_) {
    uint32_t len;
    uint32_t cp = decodeUtf8(pos_, len);
    if (unicode::isIdStart(cp) || cp == '\\' || (cp < 0x80 && isDigit(static_cast<unsigned char>(cp)))) {
      error(pos_, pos_ + len, "Identifier directly after number");
      return;
    }
  }
  tok_.number = value;
  finish(bigint ? Tok::BigInt : Tok::Number, start);
}

// ---- strings and templates ------------------------------------------------------------------

bool Lexer::readEscape(char*& out, bool& legacyOctal, bool inTemplate) {
  if (pos_ >= len_) return false;
  unsigned char c = static_cast<unsigned char>(src_[pos_]);
  uint32_t lt;
  if (isLineTerminatorAt(pos_, lt)) {
    pos_ += lt;  // line continuation
    return true;
  }
  ++pos_;
  switch (c) {
    case 'n':
      *out++ = '\n';
      return true;
    case 't':
      *out++ = '\t';
      return true;
    case 'r':
      *out++ = '\r';
      return true;
    case 'b':
      *out++ = '\b';
      return true;
    case 'f':
      *out++ = '\f';
      return true;
    case 'v':
      *out++ = '\v';
      return true;
    case 'x': {
      uint32_t v;
      if (!readHex(2, v)) return false;
      out = encodeUtf8(out, v);
      return true;
    }
    case 'u': {
      uint32_t cp;
      if (!readCodePointEscape(cp)) return false;
      // A surrogate pair written as two escapes is one code point.
      if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 5 < len_ && src_[pos_] == '\\' && src_[pos_ + 1] == 'u') {
        uint32_t save = pos_;
        pos_ += 2;
        uint32_t lo;
        if (readHex(4, lo) && lo >= 0xDC00 && lo <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        } else {
          pos_ = save;
        }
      }
      out = encodeUtf8(out, cp);
      return true;
    }
    case '0':
      if (pos_ >= len_ || !isDigit(static_cast<unsigned char>(src_[pos_]))) {
        *out++ = '\0';
        return true;
      }
      [[fallthrough]];
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7': {
      if (inTemplate) return false;
      uint32_t v = c - '0';
      uint32_t maxDigits = c <= '3' ? 3 : 2;
      for (uint32_t i = 1; i < maxDigits && pos_ < len_ && src_[pos_] >= '0' && src_[pos_] <= '7'; ++i) {
        v = v * 8 + static_cast<uint32_t>(src_[pos_] - '0');
        ++pos_;
      }
      legacyOctal = true;
      out = encodeUtf8(out, v);
      return true;
    }
    case '8':
    case '9':
      if (inTemplate) return false;
      legacyOctal = true;
      *out++ = static_cast<char>(c);
      return true;
    default:
      if (c < 0x80) {
        *out++ = static_cast<char>(c);
      } else {
        uint32_t len;
        decodeUtf8(pos_ - 1, len);
        std::memcpy(out, src_ + pos_ - 1, len);
        out += len;
        pos_ += len - 1;
      }
      return true;
  }
}

void Lexer::scanString(char quote) {
  uint32_t start = pos_;
  // Fast path: no escapes. The run stops on quotes, backslashes and line breaks only, sixteen
  // bytes at a time while they are there.
  const char* const end = src_ + len_;
  const char* r = src_ + start + 1;
  const char other = quote == '"' ? '\'' : '"';
  while ((r = scan::skipToStop(r, end, StringStops{})) != end && *r == other) ++r;
  uint32_t p = static_cast<uint32_t>(r - src_);
  if (r != end && *r == quote) {
    tok_.value = std::string_view(src_ + start + 1, p - start - 1);
    pos_ = p + 1;
    tok_.raw = std::string_view(src_ + start, pos_ - start);
    finish(Tok::String, start);
    return;
  }
  if (p >= len_ || src_[p] != '\\') {
    error(start, p, "Unterminated string constant");
    return;
  }
  scanEscapedString(quote, start, p);
}

// The rest of a string from its first backslash at `p`, cooked into the arena.
void Lexer::scanEscapedString(char quote, uint32_t start, uint32_t p) {
  // Find the closing quote first: the cooked text never outgrows the raw text.
  uint32_t q = p;
  while (q < len_ && src_[q] != quote) {
    if (src_[q] == '\\') {
      q += (q + 2 < len_ && src_[q + 1] == '\r' && src_[q + 2] == '\n') ? 3 : 2;
      continue;
    }
    if (src_[q] == '\n' || src_[q] == '\r') break;
    ++q;
  }
  if (q > len_) q = len_;
  char* buf = static_cast<char*>(arena_.allocate(q - start + 1, 1));
  std::memcpy(buf, src_ + start + 1, p - start - 1);
  char* w = buf + (p - start - 1);
  pos_ = p;
  while (true) {
    if (pos_ >= len_) {
      error(start, pos_, "Unterminated string constant");
      return;
    }
    char c = src_[pos_];
    if (c == quote) break;
    if (c == '\\') {
      uint32_t escStart = pos_;
      ++pos_;
      bool octal = false;
      if (!readEscape(w, octal, false)) {
        error(escStart, pos_, "Invalid escape sequence");
        return;
      }
      if (octal && !tok_.legacyOctal) {
        tok_.legacyOctal = true;
        tok_.escapePos = escStart;
      }
      continue;
    }
    if (c == '\n' || c == '\r') {
      error(start, pos_, "Unterminated string constant");
      return;
    }
    *w++ = c;
    ++pos_;
  }
  tok_.value = std::string_view(buf, static_cast<size_t>(w - buf));
  ++pos_;
  tok_.raw = std::string_view(src_ + start, pos_ - start);
  finish(Tok::String, start);
}

void Lexer::scanTemplateChunk(uint32_t start, uint32_t contentStart) {
  tok_.invalidEscape = false;
  tok_.templateTail = false;
  uint32_t p = contentStart;
  bool simple = true;
  uint32_t contentEnd = 0;
  // Find the end of the chunk first.
  while (true) {
    if (p >= len_) {
      error(start, len_, "Unterminated template");
      return;
    }
    char c = src_[p];
    if (c == '`') {
      contentEnd = p;
      tok_.templateTail = true;
      pos_ = p + 1;
      break;
    }
    if (c == '$' && p + 1 < len_ && src_[p + 1] == '{') {
      contentEnd = p;
      pos_ = p + 2;
      break;
    }
    if (c == '\\') {
      simple = false;
      p += 2;
      continue;
    }
    if (c == '\r') simple = false;
    ++p;
  }
  tok_.start = start;
  if (simple) {
    setText(std::string_view(src_ + contentStart, contentEnd - contentStart),
            std::string_view(src_ + contentStart, contentEnd - contentStart));
  } else {
    uint32_t n = contentEnd - contentStart;
    char* raw = static_cast<char*>(arena_.allocate(n + 1, 1));
    char* cooked = static_cast<char*>(arena_.allocate(n + 1, 1));
    char* r = raw;
    char* w = cooked;
    uint32_t end = pos_;
    pos_ = contentStart;
    while (pos_ < contentEnd) {
      char c = src_[pos_];
      if (c == '\r') {
        *r++ = '\n';
        *w++ = '\n';
        pos_ += (pos_ + 1 < contentEnd && src_[pos_ + 1] == '\n') ? 2 : 1;
        continue;
      }
      if (c == '\\') {
        uint32_t escStart = pos_;
        ++pos_;
        bool octal = false;
        bool ok = readEscape(w, octal, true);
        if (pos_ > contentEnd) pos_ = contentEnd;
        if (!ok) {
          if (!tok_.invalidEscape) {
            tok_.invalidEscape = true;
            tok_.escapePos = escStart;
          }
          // Skip the escaped character itself so the raw copy below stays aligned.
          if (pos_ == escStart + 1 && pos_ < contentEnd) ++pos_;
        }
        // Raw text of the escape, with line terminators normalized.
        for (uint32_t i = escStart; i < pos_; ++i) {
          if (src_[i] == '\r') {
            *r++ = '\n';
            if (i + 1 < pos_ && src_[i + 1] == '\n') ++i;
          } else {
            *r++ = src_[i];
          }
        }
        continue;
      }
      *r++ = c;
      *w++ = c;
      ++pos_;
    }
    pos_ = end;
    tok_.raw = std::string_view(raw, static_cast<size_t>(r - raw));
    tok_.value =
        tok_.invalidEscape ? std::string_view() : std::string_view(cooked, static_cast<size_t>(w - cooked));
  }
  finish(Tok::Template, start);
}

void Lexer::rescanTemplateContinuation() {
  uint32_t start = tok_.start;  // the `}`
  tok_.value = {};
  tok_.raw = {};
  pos_ = start + 1;
  scanTemplateChunk(start, start + 1);
}

void Lexer::rescanRegExp() {
  uint32_t start = tok_.start;
  uint32_t p = start + 1;
  bool inClass = false;
  while (true) {
    if (p >= len_) {
      error(start, p, "Unterminated regular expression");
      return;
    }
    uint32_t lt;
    if (isLineTerminatorAt(p, lt)) {
      error(start, p, "Unterminated regular expression");
      return;
    }
    char c = src_[p];
    if (c == '\\') {
      p += 1;
      if (p < len_ && isLineTerminatorAt(p, lt)) {
        error(start, p, "Unterminated regular expression");
        return;
      }
      if (p < len_) {
        uint32_t len;
        decodeUtf8(p, len);
        p += len;
      }
      continue;
    }
    if (c == '[')
      inClass = true;
    else if (c == ']' && inClass)
      inClass = false;
    else if (c == '/' && !inClass)
      break;
    ++p;
  }
  tok_.value = std::string_view(src_ + start + 1, p - start - 1);
  ++p;
  uint32_t flagsStart = p;
  while (p < len_) {
    unsigned char c = static_cast<unsigned char>(src_[p]);
    if (c == '\\') {
      error(p, p + 1, "Invalid regular expression flags");
      return;
    }
    if (c < 0x80) {
      if (!isAsciiIdPart(c)) break;
      ++p;
    } else {
      uint32_t len;
      uint32_t cp = decodeUtf8(p, len);
      if (!unicode::isIdContinue(cp)) break;
      p += len;
    }
  }
  tok_.raw = std::string_view(src_ + flagsStart, p - flagsStart);
  pos_ = p;
  finish(Tok::RegExp, start);
}

// ---- JSX ------------------------------------------------------------------------------------

void Lexer::nextJsxChild() {
  tok_.newlineBefore = false;
  tok_.escaped = false;
  setText({}, {});
  uint32_t start = pos_;
  if (pos_ >= len_) {
    error(start, start, "Unterminated JSX contents");
    return;
  }
  char c = src_[pos_];
  if (c == '<') {
    ++pos_;
    finish(Tok::Lt, start);
    return;
  }
  if (c == '{') {
    ++pos_;
    finish(Tok::LBrace, start);
    return;
  }
  uint32_t p = static_cast<uint32_t>(scan::skipToStop(src_ + pos_, src_ + len_, JsxTextStops{}) - src_);
  if (p >= len_) {
    error(start, p, "Unterminated JSX contents");
    return;
  }
  if (char d = src_[p]; d == '>' || d == '}') {
    error(p, p + 1,
          d == '>' ? "Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`?"
                   : "Unexpected token `}`. Did you mean `&rbrace;` or `{\"}\"}`?");
    return;
  }
  pos_ = p;
  const std::string_view text(src_ + start, p - start);
  setText(text, text);
  finish(Tok::JsxText, start);
}

void Lexer::scanJsxString(char quote) {
  uint32_t start = pos_;
  uint32_t p =
      static_cast<uint32_t>(scan::skipToStop(src_ + pos_ + 1, src_ + len_, scan::StopByte{quote}) - src_);
  if (p >= len_) {
    error(start, p, "Unterminated string constant");
    return;
  }
  tok_.value = std::string_view(src_ + start + 1, p - start - 1);
  pos_ = p + 1;
  tok_.raw = std::string_view(src_ + start, pos_ - start);
  finish(Tok::String, start);
}

// As next(): one space or none before the token stays on the path without calls.
void Lexer::nextJsxTag() {
  const char* const end = src_ + len_;
  const char* p = stepOneSpace(src_ + pos_, end);
  if (moreSpaceAt(p, end)) [[unlikely]] {
    nextJsxTagAfterSpace(static_cast<uint32_t>(p - src_));
    return;
  }
  pos_ = static_cast<uint32_t>(p - src_);
  newline_ = false;
  scanJsxTagAfterSpace();
}

void Lexer::nextJsxTagAfterSpace(uint32_t at) {
  skipSpaceRun(at);
  scanJsxTagAfterSpace();
}

[[gnu::always_inline]] inline void Lexer::scanJsxTagAfterSpace() {
  bool atEnd = pos_ >= len_;
  if (atEnd && diags_.fatal) [[unlikely]]
    return;
  tok_.newlineBefore = newline_;
  tok_.escaped = false;
  tok_.legacyOctal = false;
  setText({}, {});
  uint32_t start = pos_;
  if (atEnd) [[unlikely]] {
    finish(Tok::EndOfFile, len_);
    return;
  }
  const Tok first = kJsxTagStarts.tok[static_cast<unsigned char>(src_[pos_])];
  if (first == Tok::Name) {
    const char* const end = src_ + len_;
    const char* q = wordEnd(src_ + start + 1, end, CharClass::IdPart | CharClass::Dash);
    if (q == end || (*q != '\\' && static_cast<unsigned char>(*q) < 0x80)) [[likely]] {
      pos_ = static_cast<uint32_t>(q - src_);
      tok_.value = std::string_view(src_ + start, pos_ - start);
      finish(Tok::Name, start);
      return;
    }
  } else if (first != Tok::EndOfFile) {
    pos_ = start + 1;
    finish(first, start);
    return;
  }
  scanJsxTagOther(start);
}

// Every JSX tag token but a plain name and the tag's punctuation.
void Lexer::scanJsxTagOther(uint32_t start) {
  unsigned char c = static_cast<unsigned char>(src_[start]);
  if (isAsciiIdStart(c) || c >= 0x80 || c == '\\') {
    std::string_view name;
    bool escaped;
    if (!scanIdentifierTail(start, name, escaped, true)) return;
    if (escaped) {
      error(start, pos_, "JSX names may not contain escape sequences");
      return;
    }
    tok_.value = name;
    finish(Tok::Name, start);
    return;
  }
  if (c == '"' || c == '\'') {
    scanJsxString(static_cast<char>(c));
    return;
  }
  if (Tok single = kTokenStarts.tok[c]; single != Tok::EndOfFile) {
    ++pos_;
    finish(single, start);
    return;
  }
  scanOther(start);
}

}  // namespace jsx::syntax
