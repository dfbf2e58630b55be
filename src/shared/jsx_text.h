#pragma once
// JSX text and literal text: white-space normalisation of JSX text children, the character
// references of JSX, the escapes of the different destinations (HTML template, decoded or static
// text in a template, template-literal raw text, quoted attribute value), and the bare-identifier
// test for property keys.
//
// Whatever the destination, the page shows what the author wrote: JSX text is decoded once, by
// JSX's reading of references, and a template is written so that the HTML parser gives back
// exactly that text.
//
// Functions that return text return the input view itself when nothing changes, otherwise a new
// arena string; the append* forms write into a caller's buffer (template text being built).

#include <optional>
#include <string>
#include <string_view>

#include "syntax/base/arena.h"

namespace jsx::shared {

/// True for the Unicode White_Space code point `cp` (25 code points).
bool isUnicodeWhiteSpace(char32_t cp);

/// whiteSpaceAt for a lead byte of 0x80 or more.
size_t nonAsciiWhiteSpaceAt(std::string_view text, size_t i);

/// Byte length of the White_Space code point whose UTF-8 encoding starts at `text[i]`; 0 when
/// none does (other characters, malformed or truncated sequences).
inline size_t whiteSpaceAt(std::string_view text, size_t i) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return (b >= 0x09 && b <= 0x0D) || b == 0x20 ? 1 : 0;
  return nonAsciiWhiteSpaceAt(text, i);
}

/// Normalises one raw JSX text child as JSX tools do: the text's lines (split at line feeds) lose
/// the white space at their ends, except at the start of the first line and the end of the last;
/// lines left empty are dropped and the rest joined by one space; every remaining run of white
/// space becomes one space. So a text that goes on after a line break keeps the space that
/// follows an element before it. White space here is ASCII white space, as in HTML: a no-break
/// space or another Unicode space is text and stays.
/// `Hello   world` -> `Hello world`; `  Hello ` -> ` Hello `; "\n  Hello\n  world\n" -> `Hello world`;
/// " and\n  more" -> ` and more`; `   ` -> ` `; "\n   " -> empty.
std::string_view normalizeJsxText(syntax::Arena& arena, std::string_view raw);

/// True when normalizeJsxText(raw) is empty (no text, or only white space over several lines).
bool isBlankJsxText(std::string_view raw);

/// Appends normalizeJsxText(raw) escaped as by appendEscapedTemplateText, without building the
/// normalised text first; true when it appended anything.
bool appendTemplateJsxText(std::string& out, std::string_view raw);

/// A character reference as JSX reads it: `&name;` for the 253 names of HTML 4 / XHTML 1.0
/// (`&quot;` .. `&diams;`, `&apos;` included), `&#169;` and `&#xA9;` (lowercase `x`) for a
/// Unicode scalar value. `length` counts the bytes from the `&` through the `;`.
struct CharacterReference {
  size_t length = 0;
  char32_t codePoint = 0;
  bool numeric = false;
};

/// The reference that starts at `text[i]` (an `&`), if any. Any other `&` is plain text.
std::optional<CharacterReference> characterReferenceAt(std::string_view text, size_t i);

/// Normalised JSX text into an HTML template, so that the parser yields decodeJsxEntities(text):
/// `<` becomes "&lt;"; a reference the HTML parser decodes alike is kept as written (`&nbsp;`,
/// `&#169;`); the few it reads otherwise are written decoded; an `&` that JSX keeps as text
/// becomes "&amp;" where the HTML parser could take it for a reference.
std::string_view escapeTemplateText(syntax::Arena& arena, std::string_view text);
void appendEscapedTemplateText(std::string& out, std::string_view text);

/// A string value into an HTML template (a static value, a decoded attribute string): `&` ->
/// "&amp;", `<` -> "&lt;", CR -> "&#13;" (the parser would turn a raw one into a line feed).
std::string_view escapeStaticText(syntax::Arena& arena, std::string_view text);
void appendEscapedStaticText(std::string& out, std::string_view text);

/// Decodes every character reference of JSX (characterReferenceAt), one level: `&amp;lt;`
/// becomes `&lt;`; an unknown name, a number that is no Unicode scalar value, or a reference
/// without its `;` stays as written.
std::string_view decodeJsxEntities(syntax::Arena& arena, std::string_view text);

/// Raw text of a template literal whose cooked value is `text`: `\` -> `\\`, backtick -> "\`",
/// CR -> `\r`, "${" -> "\${", and a lone surrogate (WTF-8) -> its escape `\uD800`, so that every
/// UTF-16 code unit of the value survives.
std::string_view templateLiteralRaw(syntax::Arena& arena, std::string_view text);

/// A static attribute value in a template: bare when `omitQuotes` and the value is non-empty and
/// free of tab, LF, CR, space, `"`, `'`, `<`, `=`, `>` and backquote; otherwise double-quoted with
/// each `"` written "&quot;". Nothing else is escaped: `value` is HTML text already (a string
/// goes through escapeStaticText first).
std::string_view quoteAttributeValue(syntax::Arena& arena, std::string_view value, bool omitQuotes);
void appendQuotedAttributeValue(std::string& out, std::string_view value, bool omitQuotes);

/// True when `name` is non-empty, all ASCII letters, digits, `$` and `_`, and does not start
/// with a digit: such a property key is written bare (`class`, `aria_x`), others quoted.
bool isSimpleIdentifierName(std::string_view name);

}  // namespace jsx::shared
