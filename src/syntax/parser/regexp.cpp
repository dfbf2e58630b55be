// Early errors of regular expression literals: flags and the pattern grammar, including the
// Annex B extensions of patterns without `u`/`v` and the class set syntax of `v`.
#include <vector>

#include "syntax/parser/parser_impl.h"
#include "syntax/parser/unicode_tables.h"

namespace jsx::syntax {

namespace {

// Serves two opposite purposes in unicode mode: `patternCharacter` refuses these characters as
// bare literals, while `characterEscape` accepts exactly these, plus `/`, after a backslash.
bool isSyntaxChar(int64_t c) {
  switch (c) {
    case '^':
    case '$':
    case '\\':
    case '.':
    case '*':
    case '+':
    case '?':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
      return true;
    default:
      return false;
  }
}
bool isDigit(int64_t c) {
  return c >= '0' && c <= '9';
}
bool isOctal(int64_t c) {
  return c >= '0' && c <= '7';
}
bool isHex(int64_t c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Requires `isHex(c)`. Other input falls into one of the letter branches and yields a meaningless
// number. For `F` the last branch gives 70 - 65 + 10 = 15.
int hexVal(int64_t c) {
  return isDigit(c) ? int(c - '0') : (c >= 'a' ? int(c - 'a' + 10) : int(c - 'A' + 10));
}
bool isLetter(int64_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isClassSetSyntaxChar(int64_t c) {
  switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '-':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}
// These characters are literals in a `v` class when single but refused when doubled, so `[a&b]`
// passes while `&&` is left for `classSetExpression` to read as an operator. `-` is absent because
// `isClassSetSyntaxChar` already refuses it even when single.
bool isClassSetDoublePunct(int64_t c) {
  switch (c) {
    case '&':
    case '!':
    case '#':
    case '$':
    case '%':
    case '*':
    case '+':
    case ',':
    case '.':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '@':
    case '^':
    case '`':
    case '~':
      return true;
    default:
      return false;
  }
}
// Extra characters that may follow a backslash inside a `v` class. `$`, `*`, `+`, `.`, `?` and `^`
// need no entry, since `characterEscape` has already accepted them as syntax characters by the
// time this is asked.
bool isClassSetReservedPunct(int64_t c) {
  switch (c) {
    case '&':
    case '-':
    case '!':
    case '#':
    case '%':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '@':
    case '`':
    case '~':
      return true;
    default:
      return false;
  }
}

// What a class-level production matched. `kNone` means nothing was consumed, `kChars` means single
// characters only, and `kStrings` means the result may contain strings whose length is not one,
// which makes negating it an error.
enum ClassKind : int { kNone = 0, kChars = 1, kStrings = 2 };

// Recursive descent recognizer that builds no tree; it tracks only what the early errors need. A
// production that does not match puts `pos_` back so the next candidate can try from the same
// place. After an error, many productions return true so that no sibling is tried, which means
// true does not imply valid: `error_` decides. Disjunctions are not parsed twice by backtracking,
// so each group is recorded once. An instance is good for one `run`, and the text it refers to
// must outlive it unchanged.
class RegExpValidator {
 public:
  RegExpValidator(const std::vector<uint32_t>& text, bool unicode, bool sets, bool namedGroups,
                  int groupCount)
      : s_(text), u_(unicode), v_(sets), n_(namedGroups), groupCount_(groupCount) {}

  /// Null when the pattern is valid, else the reason.
  const char* run() {
    disjunction();
    // The top-level disjunction stops at the first character it cannot use. A leftover `]` or `}`
    // is possible in unicode mode only, because `extendedPatternCharacter` takes both as literals.
    if (!error_ && pos_ < s_.size()) {
      if (cur() == ')')
        fail("Unmatched `)`");
      else if (cur() == ']' || cur() == '}')
        fail("Lone quantifier brackets");
      else
        fail("Unexpected character");
    }
    if (!error_ && maxBackReference_ > groupCount_) fail("Invalid escape");
    // Named references are resolved after the whole pattern is read, since `\k<a>(?<a>x)` may
    // refer to a group that opens later.
    if (!error_) {
      for (const Name& ref : backrefs_) {
        bool found = false;
        for (const Group& g : groups_)
          if (sameName(g.name, ref)) found = true;
        if (!found) {
          fail("Invalid named capture referenced");
          break;
        }
      }
    }
    return error_;
  }

 private:
  // Holds indices rather than pointers, so a `Name` stays valid when `names_` grows and
  // reallocates.
  struct Name {
    size_t start, end;  // range of decoded name characters in names_
  };
  struct Group {
    Name name;
    int alt;
  };
  // One alternative in a tree. `parent` is the index of the enclosing alternative, or -1 at the
  // top, and `base` is an id shared by the alternatives of one disjunction.
  struct Alt {
    int parent;
    int base;
  };

  // The end of input reads as -1. The signed 64-bit type keeps that value distinct from any
  // `uint32_t` element, so callers can compare without a bounds check.
  int64_t cur() const { return pos_ < s_.size() ? int64_t(s_[pos_]) : -1; }
  int64_t at(size_t i) const { return pos_ + i < s_.size() ? int64_t(s_[pos_ + i]) : -1; }
  // Refuses to advance once an error is set, which lets callers chain several `eat` calls without
  // testing `error_` between them.
  bool eat(int64_t c) {
    if (error_ || cur() != c) return false;
    ++pos_;
    return true;
  }
  // The first message wins, so an outer production may report its own generic failure without
  // hiding the precise one. Moving `pos_` to the end makes `cur()` return -1, which stops the
  // scanning loops.
  void fail(const char* message) {
    if (!error_) error_ = message;
    pos_ = s_.size();
  }

  // Gives each `|` branch its own node under the enclosing alternative, all with the same `base`.
  // For `(?<a>x)|(?<a>y)` the branches become nodes 0 and 1, both with base 0 and parent -1.
  void disjunction() {
    int base = nextBase_++;
    int parentAlt = alt_;
    alt_ = newAlt(parentAlt, base);
    alternative();
    while (!error_ && eat('|')) {
      alt_ = newAlt(parentAlt, base);
      alternative();
    }
    // Must be restored before returning, or groups that follow a nested disjunction would be
    // recorded as part of its last branch.
    alt_ = parentAlt;
    if (error_) return;
    // An alternative ends at a quantifier that has no atom before it, as in `a**`, where the first
    // `*` belongs to `a` and the second is left over. Passing true keeps the braces' own
    // complaints quiet so that this message is the one reported.
    if (eatQuantifier(true))
      fail("Nothing to repeat");
    else if (eat('{'))
      fail("Lone quantifier brackets");
  }
  int newAlt(int parent, int base) {
    alts_.push_back(Alt{parent, base});
    return static_cast<int>(alts_.size()) - 1;
  }
  // True when two alternatives can't both take part in one match, that is, when their ancestor
  // chains pass through different branches of the same disjunction. In `(?:(?<a>x)|b)(?<a>y)` the
  // first group sits in node 1 under node 0 and the second in node 0; the chains share only node 0
  // itself, so they are not separated and the name is a duplicate.
  bool separated(int a, int b) const {
    for (int x = a; x >= 0; x = alts_[x].parent)
      for (int y = b; y >= 0; y = alts_[y].parent)
        if (alts_[x].base == alts_[y].base && x != y) return true;
    return false;
  }

  void alternative() {
    while (!error_ && pos_ < s_.size() && term()) {
    }
  }

  bool term() {
    if (assertion()) {
      // A quantified lookahead such as `(?=a)*` is tolerated without `u`/`v`. For `^`, `\b` or a
      // lookbehind the quantifier is not consumed here, so the enclosing disjunction reports it as
      // having nothing to repeat.
      if (lastAssertionQuantifiable_ && eatQuantifier(false)) {
        if (u_) fail("Invalid quantifier");
      }
      return true;
    }
    if (u_ ? atom() : extendedAtom()) {
      eatQuantifier(false);
      return true;
    }
    return false;
  }

  bool assertion() {
    size_t start = pos_;
    lastAssertionQuantifiable_ = false;
    if (eat('^') || eat('$')) return true;
    if (eat('\\')) {
      if (eat('B') || eat('b')) return true;
      // The backslash starts some other escape, so it is given back for the atom productions to
      // read.
      pos_ = start;
    }
    if (eat('(') && eat('?')) {
      bool lookbehind = eat('<');
      if (eat('=') || eat('!')) {
        disjunction();
        if (!eat(')')) fail("Unterminated group");
        // Set after the body is parsed, because assertions nested in the body overwrite this
        // field.
        lastAssertionQuantifiable_ = !lookbehind;
        return true;
      }
    }
    pos_ = start;
    return false;
  }

  // Consumes one quantifier and an optional lazy `?`. With `noError`, malformed or reversed braces
  // raise no message, which suits callers that only probe for a quantifier.
  bool eatQuantifier(bool noError) {
    if (eat('*') || eat('+') || eat('?') || eatBracedQuantifier(noError)) {
      eat('?');
      return true;
    }
    return false;
  }

  bool readDecimal(int64_t& value) {
    size_t start = pos_;
    value = 0;
    while (isDigit(cur())) {
      // Growth stops once the value reaches 2^40, so a long run of digits cannot overflow, yet the
      // remaining digits are still consumed.
      if (value < (int64_t(1) << 40)) value = value * 10 + (cur() - '0');
      ++pos_;
    }
    return pos_ != start;
  }

  // Accepts `{n}`, `{n,}` and `{n,m}`. The lower bound is required, so `{,5}` is not a quantifier:
  // in unicode mode that is an error after an atom, otherwise `pos_` goes back and the `{` can be
  // read as a literal.
  bool eatBracedQuantifier(bool noError) {
    size_t start = pos_;
    if (eat('{')) {
      int64_t min = 0, max = -1;
      if (readDecimal(min)) {
        max = min;
        if (eat(',')) {
          // -1 stands for no upper limit and skips the order check, so `{2,}` passes while `{2,1}`
          // fails.
          if (!readDecimal(max)) max = -1;
        }
        if (eat('}')) {
          if (max != -1 && max < min && !noError) fail("Numbers out of order in {} quantifier");
          return true;
        }
      }
      if (u_ && !noError) fail("Incomplete quantifier");
      pos_ = start;
    }
    return false;
  }

  bool atom() {
    return patternCharacter() || eat('.') || reverseSolidusAtomEscape() || characterClass() ||
           uncapturingGroup() || capturingGroup();
  }

  // The order matters. `invalidBracedQuantifier` must run before `extendedPatternCharacter`, which
  // accepts `{`: this way `{1}` is rejected but `{a` is plain text. Escapes likewise come before
  // the literal fallback, which also accepts a backslash.
  bool extendedAtom() {
    return eat('.') || reverseSolidusAtomEscape() || characterClass() || uncapturingGroup() ||
           capturingGroup() || invalidBracedQuantifier() || extendedPatternCharacter();
  }

  bool patternCharacter() {
    int64_t c = cur();
    if (c != -1 && !isSyntaxChar(c)) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Backslash is deliberately not excluded. When `\c` has no letter after it,
  // `reverseSolidusAtomEscape` gives up and the backslash is matched here as itself, leaving `c`
  // as the next literal.
  bool extendedPatternCharacter() {
    int64_t c = cur();
    if (c != -1 && c != '$' && c != '(' && c != ')' && c != '*' && c != '+' && c != '.' && c != '?' &&
        c != '[' && c != '^' && c != '|') {
      ++pos_;
      return true;
    }
    return false;
  }

  bool invalidBracedQuantifier() {
    if (eatBracedQuantifier(true)) {
      fail("Nothing to repeat");
      return true;
    }
    return false;
  }

  bool reverseSolidusAtomEscape() {
    size_t start = pos_;
    if (eat('\\')) {
      if (atomEscape()) return true;
      pos_ = start;
    }
    return false;
  }

  bool uncapturingGroup() {
    size_t start = pos_;
    if (eat('(')) {
      if (eat('?')) {
        // Modifiers: `(?i:...)`, `(?-s:...)`, `(?m-i:...)`.
        uint32_t add = 0, remove = 0;
        bool dash = false;
        // One bit per modifier, so repeats show up as an overlap of masks: `(?ii:` collides within
        // `add`, and `(?i-i:` collides between `add` and `remove`.
        auto flagBit = [](int64_t c) -> uint32_t {
          return c == 'i' ? 1u : c == 'm' ? 2u : c == 's' ? 4u : 0u;
        };
        while (flagBit(cur())) {
          uint32_t b = flagBit(cur());
          if (add & b) fail("Duplicate regular expression modifiers");
          add |= b;
          ++pos_;
        }
        if (eat('-')) {
          dash = true;
          while (flagBit(cur())) {
            uint32_t b = flagBit(cur());
            if ((remove & b) || (add & b)) fail("Duplicate regular expression modifiers");
            remove |= b;
            ++pos_;
          }
          // A dash needs at least one modifier on either side, so `(?-:x)` is rejected while
          // `(?i-:x)` passes.
          if (!add && !remove) fail("Invalid regular expression modifiers");
        }
        if (error_) return true;
        if (eat(':')) {
          disjunction();
          if (eat(')')) return true;
          fail("Unterminated group");
          return true;
        }
        // Modifiers without a colon, as in `(?i)`, can't be any other construct. With neither
        // modifiers nor dash, the text may still be `(?<name>`, so the position is restored for
        // `capturingGroup`.
        if (add || dash) {
          fail("Invalid group");
          return true;
        }
      }
      pos_ = start;
    }
    return false;
  }

  bool capturingGroup() {
    if (!eat('(')) return false;
    if (eat('?')) {
      Name name;
      if (!groupName(name)) {
        fail("Invalid group");
        return true;
      }
      // A name may be reused only across branches that exclude each other. The group is stored
      // with the alternative that contains it, before its body is parsed, so a group of the same
      // name nested inside it is caught too.
      for (const Group& g : groups_) {
        if (sameName(g.name, name) && !separated(g.alt, alt_)) {
          fail("Duplicate capture group name");
          return true;
        }
      }
      groups_.push_back(Group{name, alt_});
    }
    disjunction();
    if (!eat(')')) fail("Unterminated group");
    return true;
  }

  // `<name>`; the name's characters are appended to names_.
  bool groupName(Name& name) {
    if (!eat('<')) return false;
    name.start = names_.size();
    int64_t c;
    if (!identifierChar(c, true)) {
      fail("Invalid capture group name");
      return false;
    }
    names_.push_back(uint32_t(c));
    while (identifierChar(c, false)) names_.push_back(uint32_t(c));
    if (error_) return false;
    if (!eat('>')) {
      fail("Invalid capture group name");
      return false;
    }
    name.end = names_.size();
    return true;
  }

  bool identifierChar(int64_t& out, bool first) {
    size_t start = pos_;
    int64_t c = cur();
    if (c == -1) return false;
    ++pos_;
    if (c == '\\' && eat('u')) {
      size_t afterU = pos_;
      (void)afterU;
      int64_t value;
      if (!unicodeEscapeBody(value, true)) {
        pos_ = start;
        return false;
      }
      c = value;
    } else if (!u_ && c >= 0xD800 && c <= 0xDBFF && cur() >= 0xDC00 && cur() <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (cur() - 0xDC00);
      ++pos_;
    }
    bool ok = first ? (unicode::isIdStart(uint32_t(c))) : (unicode::isIdContinue(uint32_t(c)));
    if (!ok) {
      pos_ = start;
      return false;
    }
    out = c;
    return true;
  }

  bool sameName(const Name& a, const Name& b) const {
    if (a.end - a.start != b.end - b.start) return false;
    for (size_t i = 0; i < a.end - a.start; ++i)
      if (names_[a.start + i] != names_[b.start + i]) return false;
    return true;
  }

  bool atomEscape() {
    // Back references go first because `characterEscape` would take `\1` as octal in non-unicode
    // patterns. `kGroupName` can go last because `characterEscape` declines `k` whenever `n_` is
    // set.
    if (backReference() || characterClassEscape() != kNone || characterEscape() || (n_ && kGroupName()))
      return true;
    if (error_) return true;
    if (u_) {
      fail(cur() == 'c' ? "Invalid unicode escape" : "Invalid escape");
      return true;
    }
    return false;
  }

  // In unicode mode a number is always a reference, and the largest one is compared with the group
  // count at the end of `run`. Otherwise it is a reference only if that many groups exist in the
  // whole pattern: with one group, `\12` is given back and `characterEscape` reads it as octal 12,
  // value 10.
  bool backReference() {
    size_t start = pos_;
    int64_t c = cur();
    if (c >= '1' && c <= '9') {
      int64_t n;
      readDecimal(n);
      if (u_) {
        if (n > maxBackReference_) maxBackReference_ = n;
        return true;
      }
      if (n <= groupCount_) return true;
      pos_ = start;
    }
    return false;
  }

  bool kGroupName() {
    if (eat('k')) {
      Name name;
      if (groupName(name)) {
        backrefs_.push_back(name);
        return true;
      }
      fail("Invalid named reference");
      return true;
    }
    return false;
  }

  bool characterEscape() {
    int64_t c = cur();
    switch (c) {
      case 'f':
        ++pos_;
        last_ = 0x0C;
        return true;
      case 'n':
        ++pos_;
        last_ = 0x0A;
        return true;
      case 'r':
        ++pos_;
        last_ = 0x0D;
        return true;
      case 't':
        ++pos_;
        last_ = 0x09;
        return true;
      case 'v':
        ++pos_;
        last_ = 0x0B;
        return true;
      default:
        break;
    }
    if (c == 'c' && isLetter(at(1))) {
      // Maps a letter to its control code regardless of case: `J` is 74 and `j` is 106, and both
      // leave 10.
      last_ = at(1) % 32;
      pos_ += 2;
      return true;
    }
    if (c == '0' && !isDigit(at(1))) {
      ++pos_;
      last_ = 0;
      return true;
    }
    if (c == 'x') {
      size_t start = pos_;
      ++pos_;
      if (isHex(cur()) && isHex(at(1))) {
        last_ = hexVal(cur()) * 16 + hexVal(at(1));
        pos_ += 2;
        return true;
      }
      if (u_) {
        fail("Invalid escape");
        return true;
      }
      pos_ = start;
    }
    if (c == 'u') {
      size_t start = pos_;
      ++pos_;
      int64_t value;
      if (unicodeEscapeBody(value, false)) {
        last_ = value;
        return true;
      }
      if (error_) return true;
      pos_ = start;
    }
    if (!u_ && isOctal(c)) {
      // Legacy octal escape: up to three digits, at most 0o377.
      int64_t v = c - '0';
      ++pos_;
      if (isOctal(cur())) {
        v = v * 8 + (cur() - '0');
        ++pos_;
        // A third digit fits only when the first is at most 3. `\377` gives 255, while `\400`
        // stops after two digits with value 32 and leaves the last `0` as a literal.
        if (c <= '3' && isOctal(cur())) {
          v = v * 8 + (cur() - '0');
          ++pos_;
        }
      }
      last_ = v;
      return true;
    }
    // Identity escape.
    if (u_) {
      if (isSyntaxChar(c) || c == '/') {
        ++pos_;
        last_ = c;
        return true;
      }
      return false;
    }
    // `c` is refused so the backslash of an incomplete `\c` can be treated as a literal, and `k`
    // is refused when named references are active.
    if (c != -1 && c != 'c' && (!n_ || c != 'k')) {
      ++pos_;
      last_ = c;
      return true;
    }
    return false;
  }

  // After `\u`: `XXXX` (with a trailing surrogate half in unicode mode) or `{X...}`.
  bool unicodeEscapeBody(int64_t& value, bool forceU) {
    bool unicode = forceU || u_;
    size_t start = pos_;
    if (isHex(cur()) && isHex(at(1)) && isHex(at(2)) && isHex(at(3))) {
      int64_t lead = hexVal(at(0)) * 4096 + hexVal(at(1)) * 256 + hexVal(at(2)) * 16 + hexVal(at(3));
      pos_ += 4;
      if (unicode && lead >= 0xD800 && lead <= 0xDBFF && cur() == '\\' && at(1) == 'u' && isHex(at(2)) &&
          isHex(at(3)) && isHex(at(4)) && isHex(at(5))) {
        int64_t trail = hexVal(at(2)) * 4096 + hexVal(at(3)) * 256 + hexVal(at(4)) * 16 + hexVal(at(5));
        if (trail >= 0xDC00 && trail <= 0xDFFF) {
          pos_ += 6;
          value = 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
          return true;
        }
      }
      value = lead;
      return true;
    }
    if (unicode && cur() == '{') {
      ++pos_;
      int64_t v = 0;
      size_t digits = 0;
      while (isHex(cur())) {
        v = v * 16 + hexVal(cur());
        // Stopping as soon as the limit is passed keeps the value from overflowing on long input,
        // while any number of leading zeros is still accepted.
        if (v > 0x10FFFF) break;
        ++pos_;
        ++digits;
      }
      if (digits && v <= 0x10FFFF && eat('}')) {
        value = v;
        return true;
      }
    }
    if (unicode && !forceU) fail("Invalid unicode escape");
    pos_ = start;
    return false;
  }

  // `\d`, `\p{...}`; kStrings when the class may contain strings (`\p{RGI_Emoji}`).
  int characterClassEscape() {
    int64_t c = cur();
    if (c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W') {
      ++pos_;
      // -1 marks a set rather than a single character, so range checks know there is no endpoint
      // to compare.
      last_ = -1;
      return kChars;
    }
    // Without `u`/`v`, `\p` is not a property escape and ends up as an identity escape for `p`.
    if (u_ && (c == 'p' || c == 'P')) {
      bool negate = c == 'P';
      ++pos_;
      last_ = -1;
      if (eat('{')) {
        int result = propertyExpression();
        if (error_) return kChars;
        if (result && eat('}')) {
          // Complementing a property of strings is refused, as with a negated class that may
          // contain strings.
          if (negate && result == kStrings) fail("Invalid property name");
          return result;
        }
      }
      fail("Invalid property name");
      return kChars;
    }
    return kNone;
  }

  int propertyExpression() {
    // Property names and values are short ASCII words; anything longer is not a valid name.
    char nameBuf[64], valueBuf[64];
    size_t nameLen = 0, valueLen = 0;
    while ((isLetter(cur()) || cur() == '_') && nameLen < sizeof(nameBuf))
      nameBuf[nameLen++] = char(s_[pos_++]);
    std::string_view name(nameBuf, nameLen);
    if (eat('=')) {
      while ((isLetter(cur()) || isDigit(cur()) || cur() == '_') && valueLen < sizeof(valueBuf))
        valueBuf[valueLen++] = char(s_[pos_++]);
      std::string_view value(valueBuf, valueLen);
      if (name == "General_Category" || name == "gc") {
        if (!unicode::inNames(unicode::kGeneralCategoryValues, unicode::kGeneralCategoryValuesSize, value))
          fail("Invalid property value");
        return kChars;
      }
      if (name == "Script" || name == "sc" || name == "Script_Extensions" || name == "scx") {
        if (!unicode::inNames(unicode::kScriptValues, unicode::kScriptValuesSize, value))
          fail("Invalid property value");
        return kChars;
      }
      fail("Invalid property name");
      return kChars;
    }
    if (unicode::inNames(unicode::kGeneralCategoryValues, unicode::kGeneralCategoryValuesSize, name))
      return kChars;
    if (unicode::inNames(unicode::kBinaryProperties, unicode::kBinaryPropertiesSize, name)) return kChars;
    // Properties of strings exist only under `v`; with plain `u` the same name falls through to
    // the error.
    if (v_ && unicode::inNames(unicode::kStringProperties, unicode::kStringPropertiesSize, name))
      return kStrings;
    fail("Invalid property name");
    return kChars;
  }

  bool characterClass() {
    if (!eat('[')) return false;
    bool negate = eat('^');
    if (v_) {
      int result = classSetExpression();
      if (!eat(']')) fail("Unterminated character class");
      if (negate && result == kStrings) fail("Negated character class may contain strings");
      return true;
    }
    classRanges();
    if (!eat(']')) fail("Unterminated character class");
    return true;
  }

  // Reads atoms and `a-b` ranges up to the closing bracket. The left value must be saved because
  // the second `classAtom` overwrites `last_`. A `-` just before `]` is a literal, since no atom
  // follows it.
  void classRanges() {
    while (!error_ && classAtom()) {
      int64_t left = last_;
      if (eat('-') && classAtom()) {
        int64_t right = last_;
        // A set such as `\d` can't be a range endpoint in unicode mode. In other patterns `[\d-z]`
        // is accepted with no order check, as there are no two values to compare.
        if (u_ && (left == -1 || right == -1)) fail("Invalid character class");
        if (left != -1 && right != -1 && left > right) fail("Range out of order in character class");
      }
    }
  }

  bool classAtom() {
    size_t start = pos_;
    if (eat('\\')) {
      if (classEscape()) return true;
      if (error_) return false;
      if (u_) {
        fail(cur() == 'c' || isOctal(cur()) ? "Invalid class escape" : "Invalid escape");
        return false;
      }
      // Without `u`/`v` an unusable escape is not an error: the backslash itself becomes the class
      // member, as in `[\c]`.
      pos_ = start;
    }
    int64_t c = cur();
    if (c != -1 && c != ']') {
      last_ = c;
      ++pos_;
      return true;
    }
    return false;
  }

  // Inside a class `\b` is backspace, value 8, not a word boundary, so it is tested before the
  // general escapes.
  bool classEscape() {
    size_t start = pos_;
    if (eat('b')) {
      last_ = 8;
      return true;
    }
    if (u_ && eat('-')) {
      last_ = '-';
      return true;
    }
    if (!u_ && eat('c')) {
      int64_t c = cur();
      if (isDigit(c) || c == '_' || isLetter(c)) {
        // Classes in non-unicode patterns also allow a digit or underscore after `\c`: `1` is 49
        // and gives 17, `_` is 95 and gives 31.
        last_ = c % 32;
        ++pos_;
        return true;
      }
      pos_ = start;
    }
    return characterClassEscape() != kNone || characterEscape();
  }

  // Parses the body of a `v` class up to, but not including, `]`. The first operand decides the
  // form: after it come either `&&` terms, `--` terms, or a union. The operators can't be mixed at
  // one level, since each of the first two forms returns right after its own loop and the caller
  // then demands `]`. A range is allowed only in a union.
  int classSetExpression() {
    int result = kChars;
    int sub;
    if (classSetRange()) {
    } else if ((sub = classSetOperand()) != kNone) {
      if (sub == kStrings) result = kStrings;
      size_t start = pos_;
      while (!error_ && cur() == '&' && at(1) == '&') {
        pos_ += 2;
        // The extra test rejects `&&&`. An intersection may contain strings only if every operand
        // may, so one `kChars` operand lowers the result.
        if (cur() != '&' && (sub = classSetOperand()) != kNone) {
          if (sub != kStrings) result = kChars;
          continue;
        }
        fail("Invalid character in character class");
      }
      if (start != pos_) return result;
      // Subtraction can't add members, so the result kind stays that of the left operand.
      while (!error_ && cur() == '-' && at(1) == '-') {
        pos_ += 2;
        if (classSetOperand() != kNone) continue;
        fail("Invalid character in character class");
      }
      if (start != pos_) return result;
    } else {
      if (cur() != ']') fail("Invalid character in character class");
      return result;
    }
    while (!error_) {
      if (classSetRange()) continue;
      sub = classSetOperand();
      if (sub == kNone) return result;
      if (sub == kStrings) result = kStrings;
    }
    return result;
  }

  // Restores `pos_` even after reading a valid first character, because without a complete range
  // that character must be read again by `classSetOperand` as an operand of its own.
  bool classSetRange() {
    size_t start = pos_;
    if (classSetCharacter()) {
      int64_t left = last_;
      if (eat('-') && classSetCharacter()) {
        int64_t right = last_;
        if (left != -1 && right != -1 && left > right) fail("Range out of order in character class");
        return true;
      }
      pos_ = start;
    }
    return false;
  }

  int classSetOperand() {
    // Single characters are tried first. `\q`, `\d` and `[` are all refused there with the
    // position restored, which leaves them for the two productions below.
    if (classSetCharacter()) return kChars;
    if (error_) return kNone;
    int r = classStringDisjunction();
    if (r != kNone) return r;
    return nestedClass();
  }

  int nestedClass() {
    size_t start = pos_;
    if (eat('[')) {
      bool negate = eat('^');
      int result = classSetExpression();
      if (eat(']')) {
        if (negate && result == kStrings) fail("Negated character class may contain strings");
        return result;
      }
      pos_ = start;
    }
    if (eat('\\')) {
      int result = characterClassEscape();
      if (result != kNone) return result;
      pos_ = start;
    }
    return kNone;
  }

  int classStringDisjunction() {
    size_t start = pos_;
    if (eat('\\') && eat('q')) {
      if (eat('{')) {
        int result = classString();
        while (eat('|')) {
          if (classString() == kStrings) result = kStrings;
        }
        if (eat('}')) return result;
      } else {
        fail("Invalid escape");
        return kNone;
      }
    }
    pos_ = start;
    return kNone;
  }

  // Only a string of exactly one character counts as a plain character. The empty string and
  // longer ones yield `kStrings`, so `\q{a|b}` may be negated but `\q{ab}` may not.
  int classString() {
    int count = 0;
    while (classSetCharacter()) ++count;
    return count == 1 ? kChars : kStrings;
  }

  bool classSetCharacter() {
    size_t start = pos_;
    if (eat('\\')) {
      if (characterEscape()) return true;
      if (error_) return false;
      if (isClassSetReservedPunct(cur())) {
        last_ = cur();
        ++pos_;
        return true;
      }
      if (eat('b')) {
        last_ = 8;
        return true;
      }
      pos_ = start;
      return false;
    }
    int64_t c = cur();
    // Leaves a doubled punctuator unread so that `classSetExpression` can see an operator, or
    // report an error if it is not one.
    if (c < 0 || (c == at(1) && isClassSetDoublePunct(c))) return false;
    if (isClassSetSyntaxChar(c)) return false;
    ++pos_;
    last_ = c;
    return true;
  }

  const std::vector<uint32_t>& s_;
  size_t pos_ = 0;
  bool u_, v_, n_;
  // Total for the whole pattern, counted beforehand by `scanGroups`, not the number of groups
  // opened so far.
  int64_t groupCount_;
  int64_t maxBackReference_ = 0;
  // Value of the character parsed most recently, or -1 after a class escape; each new atom
  // overwrites it.
  int64_t last_ = 0;
  bool lastAssertionQuantifiable_ = false;
  const char* error_ = nullptr;
  std::vector<Alt> alts_;
  // Index in `alts_` of the alternative being parsed, or -1 outside of any disjunction.
  int alt_ = -1;
  int nextBase_ = 0;
  std::vector<Group> groups_;
  std::vector<Name> backrefs_;
  std::vector<uint32_t> names_;
};

// Decodes UTF-8: code points in unicode mode, UTF-16 code units otherwise (as the engine sees
// the pattern).
void decodePattern(std::string_view pattern, bool unicode, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < pattern.size()) {
    unsigned char c = static_cast<unsigned char>(pattern[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if (c >= 0xF0 && i + 3 < pattern.size()) {
      cp = ((c & 0x07u) << 18) | ((pattern[i + 1] & 0x3Fu) << 12) | ((pattern[i + 2] & 0x3Fu) << 6) |
           (pattern[i + 3] & 0x3Fu);
      len = 4;
    } else if (c >= 0xE0 && i + 2 < pattern.size()) {
      cp = ((c & 0x0Fu) << 12) | ((pattern[i + 1] & 0x3Fu) << 6) | (pattern[i + 2] & 0x3Fu);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < pattern.size()) {
      cp = ((c & 0x1Fu) << 6) | (pattern[i + 1] & 0x3Fu);
      len = 2;
    } else {
      // A continuation byte in lead position becomes U+FFFD and advances one byte, so the loop
      // makes progress on malformed input.
      cp = 0xFFFD;
      len = 1;
    }
    if (len > pattern.size() - i) len = pattern.size() - i;
    i += len;
    // Splits a code point beyond the basic plane into surrogates: U+1F600 leaves 0xF600, whose top
    // bits give 0xD83D and low ten bits 0xDE00.
    if (!unicode && cp >= 0x10000) {
      out.push_back(0xD800 + ((cp - 0x10000) >> 10));
      out.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out.push_back(cp);
    }
  }
}

// Counts capturing groups and tells whether any is named (both needed before the main pass).
void scanGroups(const std::vector<uint32_t>& s, int& count, bool& named) {
  count = 0;
  named = false;
  bool inClass = false;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c == '\\') {
      // Skips the escaped character, so `\(` is not counted and `\]` does not end a class.
      ++i;
    } else if (inClass) {
      if (c == ']') inClass = false;
    } else if (c == '[') {
      inClass = true;
    } else if (c == '(') {
      if (i + 1 < s.size() && s[i + 1] == '?') {
        // `(?<` opens a named group unless `=` or `!` follows, which makes it a lookbehind. Other
        // `(?` forms don't capture.
        if (i + 2 < s.size() && s[i + 2] == '<' && i + 3 < s.size() && s[i + 3] != '=' && s[i + 3] != '!') {
          ++count;
          named = true;
        }
      } else {
        ++count;
      }
    }
  }
}

}  // namespace

void Parser::validateRegExp(uint32_t startPos, std::string_view pattern, std::string_view flags) {
  uint32_t seen = 0;
  for (char c : flags) {
    static constexpr std::string_view kFlags = "dgimsuyv";
    size_t i = kFlags.find(c);
    // The bit index is the flag's position in `kFlags`, so one mask detects repeated flags.
    if (i == std::string_view::npos || (seen & (1u << i))) {
      raise(startPos, concat({"Invalid regular expression flags `", flags, "`"}));
      return;
    }
    seen |= 1u << i;
  }
  // Bits 5 and 7 are the positions of `u` and `v` in `kFlags`; reordering that string requires
  // changing these shifts.
  bool u = seen & (1u << 5);
  bool v = seen & (1u << 7);
  if (u && v) {
    raise(startPos, concat({"Invalid regular expression flags `", flags, "`"}));
    return;
  }
  // The validator keeps a reference to this member buffer, so nothing may refill it until `run`
  // has returned.
  std::vector<uint32_t>& text = regexpBuffer_;
  decodePattern(pattern, u || v, text);
  int groups = 0;
  bool named = false;
  scanGroups(text, groups, named);
  // `v` implies unicode mode. `\k` must be a named reference in unicode mode or as soon as any
  // group has a name, even one that comes after the `\k`, which is why the scan runs first.
  RegExpValidator validator(text, u || v, v, u || v || named, groups);
  if (const char* reason = validator.run()) {
    raise(startPos, concat({"Invalid regular expression: /", pattern, "/", flags, ": ", reason}));
  }
}

}  // namespace jsx::syntax
