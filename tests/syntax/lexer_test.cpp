/*
 * Flattens everything the lexer reports for a short source into one string and compares it with
 * the expected text. A test fills a table of cases, expectTokens walks it, and tokens() lexes each
 * source from scratch with its own arena, comment list and diagnostic sink. Comments and
 * diagnostics follow the tokens in that string, so a case also fixes what was skipped and what was
 * rejected. The last test drives the lexer directly instead, because it checks the raw text and
 * the empty values that the string leaves out.
 */
#include "syntax/parser/lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The lexer's fast paths (ASCII words, plain integers and strings, indentation) hand over to the
// general scanners at their edges: the end of input without a final line break, a non-ASCII
// byte or an escape right after a word, digits past what a double holds exactly, the other
// quote inside a string. Each case lists every token the lexer produces.

namespace jsx::syntax {
namespace {

// Picks the method that scans every token of a source, and the goal: Script alone turns module
// rules off, so both JSX modes run under them. The mode stays the same to the end of the source.
// In JsxChild the scan after a `<` or `{` therefore looks for child text again, which is why those
// cases finish with an "Unterminated JSX contents" error.
enum class Mode { Module, Script, JsxTag, JsxChild };

/// Every token of `source` as `[^]kind@start-end[(value)][=number][!esc][!oct]`, `^` marking a
/// line break before it, then comments as `#start-end[nl]` and diagnostics as `ERR@span:text`.
std::string tokens(std::string_view text, Mode mode) {
  // An exact-size copy, so a sanitizer build sees any read past the end of the source.
  std::unique_ptr<char[]> copy(new char[text.size() + (text.empty() ? 1 : 0)]);
  // The terminating zero is left behind: for "foo" the buffer holds three bytes, and index 3 is
  // already outside it. An empty source gets a buffer of one byte, of which the view below covers
  // none.
  std::memcpy(copy.get(), text.data(), text.size());
  std::string_view source(copy.get(), text.size());
  Arena arena;
  ArenaVector<Comment> comments;
  DiagnosticSink diags;
  // The lexer adds to comments and diags while it scans, and both are read after the loop.
  // Together with the source buffer and the arena they are declared before it, so they outlive it.
  Lexer lex(arena, source, comments, diags);
  // Must come before the first token is read, since the goal can change that very token: "\n-->
  // c\nd" starts with a comment in a script, while a module sees `--` and `>` there.
  lex.setModule(mode != Mode::Script);
  std::string out;
  // The limit makes a lexer that stops advancing fail the comparison instead of looping forever. A
  // source may thus yield at most 200 tokens, end of input included.
  for (int i = 0; i < 200; ++i) {
    if (mode == Mode::JsxTag)
      lex.nextJsxTag();
    else if (mode == Mode::JsxChild)
      lex.nextJsxChild();
    else
      lex.next();
    const Token& t = lex.token();
    if (t.newlineBefore) out += '^';
    out += tokText(t.type);
    // Offsets count bytes, not characters, and the end is exclusive. The five bytes of
    // "caf\xC3\xA9" give 0-5 although the word has four letters.
    out += '@' + std::to_string(t.start) + '-' + std::to_string(t.end);
    if (t.type == Tok::Name || t.type == Tok::String || t.type == Tok::PrivateName || t.type == Tok::BigInt) {
      out += '(';
      out += t.value;
      out += ')';
    }
    if (t.type == Tok::Number) {
      char buf[40];
      // Seventeen significant digits are enough to tell any two doubles apart, so a result that is
      // off by one bit changes the text. The longest such output has 24 characters (sign, 17
      // digits, point and a four-part exponent like e-308), which with the `=` and the closing
      // zero fits in the 40 bytes.
      std::snprintf(buf, sizeof buf, "=%.17g", t.number);
      out += buf;
    }
    if (t.escaped) out += "!esc";
    if (t.legacyOctal) out += "!oct";
    out += ' ';
    // The end token is printed before the loop stops, so its span is checked too. An error also
    // leads here: in the cases below the rejected token is not listed, and the next thing reported
    // is end of input at the full length of the source, as with "3in", which gives only 3-3 and
    // the diagnostic.
    if (t.type == Tok::EndOfFile) break;
  }
  // Comments never appear among the tokens; the lexer gathers them in source order in a list of
  // their own. A line comment's span stops before its line break: in "a // x\nb" it is 2-6, with
  // the break at 6. A block comment that is never closed gives a diagnostic and no entry here.
  for (const Comment& c : comments)
    out += '#' + std::to_string(c.span.start) + '-' + std::to_string(c.span.end) +
           (c.newlineBefore ? "nl " : " ");
  // The message is compared word for word, so changing the wording of a lexer error means changing
  // the cases here. The span often covers just the offending part: "3in" reports 1-2, the first
  // byte after the number.
  for (const Diagnostic& d : diags.list) {
    out += "ERR@" + std::to_string(d.span.start) + '-' + std::to_string(d.span.end) + ':';
    out += d.message;
    out += ' ';
  }
  // Each entry adds a space after itself, the last one included, which is why the expected strings
  // end in a space.
  return out;
}

// The source is a plain C string whose length is found by looking for its terminating zero, so a
// case cannot contain a zero byte.
struct Case {
  Mode mode;
  const char* source;
  const char* tokens;
};

// The array arrives as a pointer, which has lost its length, hence the separate count. Callers
// take it with std::size, so a row can be added without touching anything else.
void expectTokens(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The left side is a std::string, so the texts are compared and not the pointers. EXPECT lets
    // the remaining rows run after a mismatch, and the printed source tells which row failed.
    EXPECT_EQ(tokens(cases[i].source, cases[i].mode), cases[i].tokens) << "source: " << cases[i].source;
  }
}

// Words, keywords and escapes.
TEST(Lexer, Words) {
  // Near misses such as `iff`, `Class` and `retur` must stay identifiers, since a keyword needs
  // the exact letters and length. A literal is split after a byte like \x8A when the next
  // character is a hex digit: C++ would otherwise take the `b` as part of the escape. Those
  // three-byte spaces move `b` to offset 4. A stray character is reported with all its bytes (0-3
  // for \xE2\x82\xAC), whereas a byte that starts no valid sequence, like \xFF, is reported alone.
  const Case cases[] = {
      {Mode::Module, "foo", "identifier@0-3(foo) end of input@3-3 "},
      {Mode::Module, "a$_9 b _ $ Z9",
       "identifier@0-4(a$_9) identifier@5-6(b) identifier@7-8(_) identifier@9-10($) identifier@11-13(Z9) end "
       "of input@13-13 "},
      {Mode::Module, "if in do for var new try this true null else case void with",
       "if@0-2 in@3-5 do@6-8 for@9-12 var@13-16 new@17-20 try@21-24 this@25-29 true@30-34 null@35-39 "
       "else@40-44 case@45-49 void@50-54 with@55-59 end of input@59-59 "},
      {Mode::Module,
       "break catch class const false super throw while return typeof delete switch export import",
       "break@0-5 catch@6-11 class@12-17 const@18-23 false@24-29 super@30-35 throw@36-41 while@42-47 "
       "return@48-54 typeof@55-61 delete@62-68 switch@69-75 export@76-82 import@83-89 end of input@89-89 "},
      {Mode::Module, "default extends finally continue debugger function instanceof",
       "default@0-7 extends@8-15 finally@16-23 continue@24-32 debugger@33-41 function@42-50 instanceof@51-61 "
       "end of input@61-61 "},
      {Mode::Module, "iff i d of cons classy Class retur returns",
       "identifier@0-3(iff) identifier@4-5(i) identifier@6-7(d) identifier@8-10(of) identifier@11-15(cons) "
       "identifier@16-22(classy) identifier@23-28(Class) identifier@29-34(retur) identifier@35-42(returns) "
       "end of input@42-42 "},
      // The keyword's slot and length, other letters (with room for a sixteen-byte read after
      // each word, and without).
      {Mode::Module, "cast thin whilf retury functioN instanceOf x = 1;",
       "identifier@0-4(cast) identifier@5-9(thin) identifier@10-15(whilf) identifier@16-22(retury) "
       "identifier@23-31(functioN) identifier@32-42(instanceOf) identifier@43-44(x) =@45-46 number@47-48=1 "
       ";@48-49 end of input@49-49 "},
      {Mode::Module, "\\u0061b", "identifier@0-7(ab)!esc end of input@7-7 "},
      {Mode::Module, "a\\u0062", "identifier@0-7(ab)!esc end of input@7-7 "},
      {Mode::Module, "\\u0069f", "if@0-7!esc end of input@7-7 "},
      {Mode::Module, "caf\xC3\xA9 x", "identifier@0-5(caf\xC3\xA9) identifier@6-7(x) end of input@7-7 "},
      {Mode::Module, "ab\xC3\xA9", "identifier@0-4(ab\xC3\xA9) end of input@4-4 "},
      {Mode::Module, "\xC3\xA9t\xC3\xA9", "identifier@0-5(\xC3\xA9t\xC3\xA9) end of input@5-5 "},
      {Mode::Module, "a\\u{62}c", "identifier@0-8(abc)!esc end of input@8-8 "},
      {Mode::Module, "#priv #a\\u0062 #",
       "private name@0-5(priv) private name@6-14(ab)!esc end of input@16-16 ERR@15-16:Unexpected character "
       "`#` "},
      {Mode::Module,
       "a\xE2\x80\x8A"
       "b\xE2\x81\x9F"
       "c",
       "identifier@0-1(a) identifier@4-5(b) identifier@8-9(c) end of input@9-9 "},
      {Mode::Module, "\x01", "end of input@1-1 ERR@0-1:Unexpected character `\x01` "},
      {Mode::Module, "\x7F", "end of input@1-1 ERR@0-1:Unexpected character `\x7F` "},
      {Mode::Module, "\xE2\x82\xAC", "end of input@3-3 ERR@0-3:Unexpected character `\xE2\x82\xAC` "},
      {Mode::Module, "\xFF", "end of input@1-1 ERR@0-1:Unexpected character `\xFF` "},
  };
  expectTokens(cases, std::size(cases));
}

// Numbers and strings.
TEST(Lexer, NumbersAndStrings) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one, ...992.
  // "08" has a digit that octal lacks, so it reads as decimal 8 yet keeps the legacy mark. In
  // "1..toString" the first dot belongs to the number (0-2) and the second is a token. An
  // unterminated string is reported from its quote up to the line break or end of input, but a
  // lone backslash at the end is reported by itself, at 4-5 in "\"abc\\".
  const Case cases[] = {
      {Mode::Module, "0 7 42", "number@0-1=0 number@2-3=7 number@4-6=42 end of input@6-6 "},
      {Mode::Module, "123456789012345", "number@0-15=123456789012345 end of input@15-15 "},
      {Mode::Module, "1234567890123456", "number@0-16=1234567890123456 end of input@16-16 "},
      {Mode::Module, "9007199254740993", "number@0-16=9007199254740992 end of input@16-16 "},
      {Mode::Module, "99999999999999999999", "number@0-20=1e+20 end of input@20-20 "},
      {Mode::Module, "01 08 0.5 .5 5.",
       "number@0-2=1!oct number@3-5=8!oct number@6-9=0.5 number@10-12=0.5 number@13-15=5 end of "
       "input@15-15 "},
      {Mode::Module, "1_000 1n 0n 10n 0x1F 0b11 0o7 1e3 1E-3 1.5e+2",
       "number@0-5=1000 bigint@6-8(1) bigint@9-11(0) bigint@12-15(10) number@16-20=31 number@21-25=3 "
       "number@26-29=7 number@30-33=1000 number@34-38=0.001 number@39-45=150 end of input@45-45 "},
      {Mode::Module, "3in", "end of input@3-3 ERR@1-2:Identifier directly after number "},
      {Mode::Module, "1a", "end of input@2-2 ERR@1-2:Identifier directly after number "},
      {Mode::Module, "5\\u0061", "end of input@7-7 ERR@1-2:Identifier directly after number "},
      {Mode::Module, "1..toString", "number@0-2=1 .@2-3 identifier@3-11(toString) end of input@11-11 "},
      {Mode::Module, "12", "number@0-2=12 end of input@2-2 "},
      {Mode::Module, "1\xC3\xA9", "end of input@3-3 ERR@1-3:Identifier directly after number "},
      {Mode::Module, "'a\"b' \"a'b\" ''",
       "string@0-5(a\"b) string@6-11(a'b) string@12-14() end of input@14-14 "},
      {Mode::Module, "'x\\ny' \"tab\\t\" '\\''",
       "string@0-6(x\ny) string@7-14(tab\t) string@15-19(') end of input@19-19 "},
      {Mode::Module, "x '", "identifier@0-1(x) end of input@3-3 ERR@2-3:Unterminated string constant "},
      {Mode::Module, "\"x\" 'y", "string@0-3(x) end of input@6-6 ERR@4-6:Unterminated string constant "},
      {Mode::Module, "\"x'", "end of input@3-3 ERR@0-3:Unterminated string constant "},
      {Mode::Module, "'\n", "end of input@2-2 ERR@0-1:Unterminated string constant "},
      {Mode::Module, "'abc", "end of input@4-4 ERR@0-4:Unterminated string constant "},
      {Mode::Module, "\"abc\\", "end of input@5-5 ERR@4-5:Invalid escape sequence "},
      {Mode::Module, "'a\"b\"c'd", "string@0-7(a\"b\"c) identifier@7-8(d) end of input@8-8 "},
      {Mode::Module, "... .. . =>", "...@0-3 .@4-5 .@5-6 .@7-8 =>@9-11 end of input@11-11 "},
      // A dot as the last byte, and one before a digit (a number) or a dot at the end.
      {Mode::Module, "a.b.", "identifier@0-1(a) .@1-2 identifier@2-3(b) .@3-4 end of input@4-4 "},
      {Mode::Module, "x.5..", "identifier@0-1(x) number@1-3=0.5 .@3-4 .@4-5 end of input@5-5 "},
  };
  expectTokens(cases, std::size(cases));
}

// White space, line breaks and comments.
TEST(Lexer, SpaceAndComments) {
  const Case cases[] = {
      {Mode::Module, "foo\n", "identifier@0-3(foo) ^end of input@4-4 "},
      {Mode::Module, "\"ab\ncd\"", "end of input@7-7 ERR@0-3:Unterminated string constant "},
      {Mode::Module, "a\n        b", "identifier@0-1(a) ^identifier@10-11(b) end of input@11-11 "},
      {Mode::Module, "a\n                        b",
       "identifier@0-1(a) ^identifier@26-27(b) end of input@27-27 "},
      {Mode::Module, "a\n       \n   b", "identifier@0-1(a) ^identifier@13-14(b) end of input@14-14 "},
      {Mode::Module, "a\n                  \tb",
       "identifier@0-1(a) ^identifier@21-22(b) end of input@22-22 "},
      {Mode::Module, "a\n                    ", "identifier@0-1(a) ^end of input@22-22 "},
      {Mode::Module, "a\n   // c\nb", "identifier@0-1(a) ^identifier@10-11(b) end of input@11-11 #5-9nl "},
      {Mode::Script, "a\n  -->x", "identifier@0-1(a) ^end of input@8-8 #4-8nl "},
      {Mode::Module, "a\t\v\f b", "identifier@0-1(a) identifier@5-6(b) end of input@6-6 "},
      {Mode::Module, "a /* c\n */ b", "identifier@0-1(a) ^identifier@11-12(b) end of input@12-12 #2-10 "},
      {Mode::Module, "a /* c */ b", "identifier@0-1(a) identifier@10-11(b) end of input@11-11 #2-9 "},
      {Mode::Module, "a /* x\n y * z */ b",
       "identifier@0-1(a) ^identifier@17-18(b) end of input@18-18 #2-16 "},
      {Mode::Module, "a /* x\n y *\\/ */b",
       "identifier@0-1(a) ^identifier@16-17(b) end of input@17-17 #2-16 "},
      {Mode::Module, "a /* x\r\n */b", "identifier@0-1(a) ^identifier@11-12(b) end of input@12-12 #2-11 "},
      {Mode::Module, "a /* x\xE2\x80\xA8 */b",
       "identifier@0-1(a) ^identifier@12-13(b) end of input@13-13 #2-12 "},
      {Mode::Module, "a /* x\n y */", "identifier@0-1(a) ^end of input@12-12 #2-12 "},
      {Mode::Module, "a /* x\n y *", "identifier@0-1(a) end of input@11-11 ERR@2-4:Unterminated comment "},
      {Mode::Module, "a // x\nb", "identifier@0-1(a) ^identifier@7-8(b) end of input@8-8 #2-6 "},
      {Mode::Module, "a\r\nb", "identifier@0-1(a) ^identifier@3-4(b) end of input@4-4 "},
      {Mode::Module, "a\rb", "identifier@0-1(a) ^identifier@2-3(b) end of input@3-3 "},
      {Mode::Module,
       "a\xE2\x80\xA8"
       "b",
       "identifier@0-1(a) ^identifier@4-5(b) end of input@5-5 "},
      {Mode::Module,
       "a\xE2\x80\xA9"
       "b",
       "identifier@0-1(a) ^identifier@4-5(b) end of input@5-5 "},
      {Mode::Module,
       "a\xC2\xA0"
       "b",
       "identifier@0-1(a) identifier@3-4(b) end of input@4-4 "},
      {Mode::Module,
       "a\xE3\x80\x80"
       "b\xEF\xBB\xBF"
       "c",
       "identifier@0-1(a) identifier@4-5(b) identifier@8-9(c) end of input@9-9 "},
      {Mode::Script, "x <!-- y\nz", "identifier@0-1(x) ^identifier@9-10(z) end of input@10-10 #2-8 "},
      {Mode::Module, "x <!-- y\nz",
       "identifier@0-1(x) <@2-3 !@3-4 --@4-6 identifier@7-8(y) ^identifier@9-10(z) end of input@10-10 "},
      {Mode::Script, "\n--> c\nd", "^identifier@7-8(d) end of input@8-8 #1-6nl "},
      {Mode::Script, "/* a */ --> c\nd", "^identifier@14-15(d) end of input@15-15 #0-7 #8-13 "},
      {Mode::Script, "a --> c", "identifier@0-1(a) --@2-4 >@4-5 identifier@6-7(c) end of input@7-7 "},
      {Mode::Module, "a\n--> c", "identifier@0-1(a) ^--@2-4 >@4-5 identifier@6-7(c) end of input@7-7 "},
      {Mode::Script, "a\n--> c", "identifier@0-1(a) ^end of input@7-7 #2-7nl "},
      {Mode::Module, "a\n   ", "identifier@0-1(a) ^end of input@5-5 "},
      {Mode::Module, "  ", "end of input@2-2 "},
      {Mode::Module, "", "end of input@0-0 "},
      {Mode::Module, "/* open", "end of input@7-7 ERR@0-2:Unterminated comment "},
  };
  expectTokens(cases, std::size(cases));
}

// Punctuators and stray characters.
TEST(Lexer, Punctuators) {
  // `?.` directly before a digit splits into `?` and a number, so that `a?.5:1` can be a
  // conditional. Operators take the longest match: `>>>=` is one token. The `?\?=` spelling keeps
  // C++ compilers that honour trigraphs from turning it into `#`. In the template row, next()
  // gives `}` as an ordinary token and does not resume the template, so the last backquote at 7
  // opens a new one that never ends.
  const Case cases[] = {
      {Mode::Module, "a / b /= c",
       "identifier@0-1(a) /@2-3 identifier@4-5(b) /=@6-8 identifier@9-10(c) end of input@10-10 "},
      {Mode::Module, "a <b c<=d<<e<<=f",
       "identifier@0-1(a) <@2-3 identifier@3-4(b) identifier@5-6(c) <=@6-8 identifier@8-9(d) <<@9-11 "
       "identifier@11-12(e) <<=@12-15 identifier@15-16(f) end of input@16-16 "},
      {Mode::Module,
       ">>>= >>> >> >= > >>=", ">>>=@0-4 >>>@5-8 >>@9-11 >=@12-14 >@15-16 >>=@17-20 end of input@20-20 "},
      {Mode::Module, "?.5 ?.a ?? ?\?= ? a?.b",
       "?@0-1 number@1-3=0.5 ?.@4-6 identifier@6-7(a) ??@8-10 ?\?=@11-14 ?@15-16 identifier@17-18(a) "
       "?.@18-20 identifier@20-21(b) end of input@21-21 "},
      {Mode::Module, "== === != !== ! = ~ @",
       "==@0-2 ===@3-6 !=@7-9 !==@10-13 !@14-15 =@16-17 ~@18-19 @@20-21 end of input@21-21 "},
      {Mode::Module, "+ ++ += - -- -= * ** *= **= % %= & && &= &&= | || |= ||= ^ ^= ; , : ( ) [ ] { }",
       "+@0-1 ++@2-4 +=@5-7 -@8-9 --@10-12 -=@13-15 *@16-17 **@18-20 *=@21-23 **=@24-27 %@28-29 %=@30-32 "
       "&@33-34 &&@35-37 &=@38-40 &&=@41-44 |@45-46 ||@47-49 |=@50-52 ||=@53-56 ^@57-58 ^=@59-61 ;@62-63 "
       ",@64-65 :@66-67 (@68-69 )@70-71 [@72-73 ]@74-75 {@76-77 }@78-79 end of input@79-79 "},
      {Mode::Module, "`a${b}c`",
       "template@0-4 identifier@4-5(b) }@5-6 identifier@6-7(c) end of input@8-8 ERR@7-8:Unterminated "
       "template "},
  };
  expectTokens(cases, std::size(cases));
}

// JSX tag mode.
TEST(Lexer, JsxTag) {
  // A hyphen continues a JSX name but cannot start one: "data-x-y" is a single identifier, "-a" is
  // `-` and then `a`. A colon is a token of its own, so `a:b` takes three, and `/>` comes as two.
  // An escape in a name is an error that covers the whole name, here 0-7.
  const Case cases[] = {
      {Mode::JsxTag, "div", "identifier@0-3(div) end of input@3-3 "},
      {Mode::JsxTag, "data-x-y", "identifier@0-8(data-x-y) end of input@8-8 "},
      {Mode::JsxTag, "data-x-y>", "identifier@0-8(data-x-y) >@8-9 end of input@9-9 "},
      {Mode::JsxTag, "a:b c=\"d\" e='f'",
       "identifier@0-1(a) :@1-2 identifier@2-3(b) identifier@4-5(c) =@5-6 string@6-9(d) identifier@10-11(e) "
       "=@11-12 string@12-15(f) end of input@15-15 "},
      {Mode::JsxTag, "aria-label={x}/>",
       "identifier@0-10(aria-label) =@10-11 {@11-12 identifier@12-13(x) }@13-14 /@14-15 >@15-16 end of "
       "input@16-16 "},
      {Mode::JsxTag, "n\\u0061", "end of input@7-7 ERR@0-7:JSX names may not contain escape sequences "},
      {Mode::JsxTag, "caf\xC3\xA9-x", "identifier@0-7(caf\xC3\xA9-x) end of input@7-7 "},
      {Mode::JsxTag, "-a", "-@0-1 identifier@1-2(a) end of input@2-2 "},
      {Mode::JsxTag, "\n   a", "^identifier@4-5(a) end of input@5-5 "},
      {Mode::JsxTag, "a\n   ", "identifier@0-1(a) ^end of input@5-5 "},
      {Mode::JsxTag, "\"abc", "end of input@4-4 ERR@0-4:Unterminated string constant "},
      {Mode::JsxTag, ">< / = { } : .",
       ">@0-1 <@1-2 /@3-4 =@5-6 {@7-8 }@9-10 :@11-12 .@13-14 end of input@14-14 "},
      {Mode::JsxTag, "x1-2$", "identifier@0-5(x1-2$) end of input@5-5 "},
  };
  expectTokens(cases, std::size(cases));
}

// Strings, line comments, JSX strings and JSX text are scanned sixteen bytes at a time: stops
// on either side of a block's edge, runs that reach the end of input, and stops that turn out
// not to end the run (the other quote, a non-ASCII character sharing the lead byte of U+2028).
TEST(Lexer, LongRuns) {
  // Counted from the byte after the opening quote, fifteen letters make the closing quote the last
  // of the first sixteen bytes, and sixteen letters make it the first of the next. Likewise one
  // word ends exactly at 16 and the next, 17-49, fills two whole blocks. JSX strings have no
  // escapes, so the backslash in `\\o` stays in the value. In JSX text a bare `>` or `}` is an
  // error that also drops the text before it, while text that simply runs out is reported over its
  // full span.
  const Case cases[] = {
      {Mode::Module, "'abcdefghijklmnopqrstuvwxyz'",
       "string@0-28(abcdefghijklmnopqrstuvwxyz) end of input@28-28 "},
      {Mode::Module, "\"abcdefghijklmno'pqrstuvwxyz\"",
       "string@0-29(abcdefghijklmno'pqrstuvwxyz) end of input@29-29 "},
      {Mode::Module, "'abcdefghijklmno'", "string@0-17(abcdefghijklmno) end of input@17-17 "},
      {Mode::Module, "'abcdefghijklmnop'", "string@0-18(abcdefghijklmnop) end of input@18-18 "},
      {Mode::Module, "'abcdefghijklmnopqr\\tst'", "string@0-24(abcdefghijklmnopqr\tst) end of input@24-24 "},
      {Mode::Module, "'abcdefghijklmnopqrstuvwxyz",
       "end of input@27-27 ERR@0-27:Unterminated string constant "},
      {Mode::Module, "'abcdefghijklmnopqrs\nt'", "end of input@23-23 ERR@0-20:Unterminated string constant "},
      {Mode::Module, "// abcdefghijklmnopqrstuvwxyz\nb", "^identifier@30-31(b) end of input@31-31 #0-29 "},
      {Mode::Module, "// abcdefghijklmnopqrstuvwxyz\r\nb", "^identifier@31-32(b) end of input@32-32 #0-29 "},
      {Mode::Module, "a // abcdefghijklmnopqrstuvwxyz", "identifier@0-1(a) end of input@31-31 #2-31 "},
      {Mode::Module,
       "// abcdefghijklmnopq\xE2\x80\xA8"
       "b",
       "^identifier@23-24(b) end of input@24-24 #0-20 "},
      {Mode::Module, "// abcdefghijklmnopq\xE2\x82\xAC rest\nb",
       "^identifier@29-30(b) end of input@30-30 #0-28 "},
      {Mode::JsxTag, "a=\"abcdefghijklmnopqrstuvwxyz\"",
       "identifier@0-1(a) =@1-2 string@2-30(abcdefghijklmnopqrstuvwxyz) end of input@30-30 "},
      {Mode::JsxTag, "a='abcdefghijklmn\\o\"pqrstuvwxyz'",
       "identifier@0-1(a) =@1-2 string@2-32(abcdefghijklmn\\o\"pqrstuvwxyz) end of input@32-32 "},
      {Mode::JsxChild, "Hello there, this is text<",
       "JSX text@0-25 <@25-26 end of input@26-26 ERR@26-26:Unterminated JSX contents "},
      {Mode::JsxChild, "\n      {", "JSX text@0-7 {@7-8 end of input@8-8 ERR@8-8:Unterminated JSX contents "},
      {Mode::JsxChild, "a long line of text > here",
       "end of input@26-26 ERR@20-21:Unexpected token `>`. Did you mean `&gt;` or `{\">\"}`? "},
      {Mode::JsxChild, "0123456789abcdef}",
       "end of input@17-17 ERR@16-17:Unexpected token `}`. Did you mean `&rbrace;` or `{\"}\"}`? "},
      {Mode::JsxChild, "text that runs to the end", "end of input@25-25 ERR@0-25:Unterminated JSX contents "},
      {Mode::JsxTag, "a=\"abcdefghijklmnopqrstuvwxyz",
       "identifier@0-1(a) =@1-2 end of input@29-29 ERR@2-29:Unterminated string constant "},
      // Words measured sixteen bytes at a time: ends on and past a block's edge, whatever
      // follows, and near the end of input.
      {Mode::Module, "abcdefghijklmnopqrstuvwxyz0123456789_$ b",
       "identifier@0-38(abcdefghijklmnopqrstuvwxyz0123456789_$) identifier@39-40(b) end of input@40-40 "},
      {Mode::Module, "abcdefghijklmnop+abcdefghijklmnopqrstuvwxyzabcdef-1",
       "identifier@0-16(abcdefghijklmnop) +@16-17 identifier@17-49(abcdefghijklmnopqrstuvwxyzabcdef) -@49-50 "
       "number@50-51=1 end of input@51-51 "},
      {Mode::Module, "abcdefghijklmnopqrs\xC3\xA9t x",
       "identifier@0-22(abcdefghijklmnopqrs\xC3\xA9t) identifier@23-24(x) end of input@24-24 "},
      {Mode::Module, "abcdefghijklmnopq\\u0072s;",
       "identifier@0-24(abcdefghijklmnopqrs)!esc ;@24-25 end of input@25-25 "},
      {Mode::Module, "ABCDEFGHIJKLMNOPQRSTU instanceof b",
       "identifier@0-21(ABCDEFGHIJKLMNOPQRSTU) instanceof@22-32 identifier@33-34(b) end of input@34-34 "},
      {Mode::Module, "abcdefghijklmnopqrstuvwxyz",
       "identifier@0-26(abcdefghijklmnopqrstuvwxyz) end of input@26-26 "},
      {Mode::Module, "abcdefghijklmnopqrstuvwxyz\n",
       "identifier@0-26(abcdefghijklmnopqrstuvwxyz) ^end of input@27-27 "},
      {Mode::Module, "a[abcdefghijklmnopq]@`",
       "identifier@0-1(a) [@1-2 identifier@2-19(abcdefghijklmnopq) ]@19-20 "
       "@@20-21 end of input@22-22 ERR@21-22:Unterminated template "},
      {Mode::JsxTag, "data-abcdefghijklmnopqrstuvwxyz-x=\"1\" aria-b",
       "identifier@0-33(data-abcdefghijklmnopqrstuvwxyz-x) =@33-34 string@34-37(1) identifier@38-44(aria-b) "
       "end of input@44-44 "},
  };
  expectTokens(cases, std::size(cases));
}

// A token carries no text left over from the one before: punctuators and numbers have neither
// value nor raw text, words no raw text, whatever came before them.
TEST(Lexer, NoLeftoverText) {
  struct Run {
    Mode mode;
    const char* source;
  };
  // The order matters: tokens with text stand right before tokens without. `+` follows 's', `(`
  // follows "t", 3 follows 2n and `;` follows a template, so a field that is not reset shows up on
  // the second of each pair.
  const Run runs[] = {
      {Mode::Module, "'s' + x 1 \"t\"(\n 'u'\n y) a\\u0062 'v' 2n 3 `w` ; #p"},
      {Mode::JsxTag, "a='x' b=\"y\" {c} d-e / > 'z' ( 1"},
  };
  for (const Run& run : runs) {
    std::string_view source(run.source);
    Arena arena;
    ArenaVector<Comment> comments;
    DiagnosticSink diags;
    Lexer lex(arena, source, comments, diags);
    lex.setModule(true);
    for (int i = 0; i < 100; ++i) {
      if (run.mode == Mode::JsxTag)
        lex.nextJsxTag();
      else
        lex.next();
      const Token& t = lex.token();
      // Attaches the source and the byte offset to any failure in this round; the checks below
      // would otherwise name just the kind of token.
      SCOPED_TRACE(std::string(run.source) + " at " + std::to_string(t.start));
      // The check works one way: these kinds may have a value but need not, since an empty string
      // literal has none to show. Any other kind must have an empty one.
      bool hasValue = t.type == Tok::Name || t.type == Tok::String || t.type == Tok::PrivateName ||
                      t.type == Tok::BigInt || t.type == Tok::Template;
      // A narrower set than the one above: a name has a value but no raw text, so the `x` after
      // 's' would reveal raw text kept from the string.
      bool hasRaw = t.type == Tok::String || t.type == Tok::Template;
      if (!hasValue) {
        EXPECT_TRUE(t.value.empty()) << tokText(t.type);
      }
      if (!hasRaw) {
        EXPECT_TRUE(t.raw.empty()) << tokText(t.type);
      }
      // Comes after the checks so that the end token is held to them as well; it follows `#p` in
      // the first source and a number in the second.
      if (t.type == Tok::EndOfFile) break;
    }
    // An error would have cut the run short with an end token, leaving the later tokens unchecked,
    // so the sources must lex without any.
    EXPECT_TRUE(diags.list.empty());
  }
}

}  // namespace
}  // namespace jsx::syntax
