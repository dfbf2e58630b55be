#pragma once
// JSX text and literal text: white-space normalisation of JSX text children, the escapes of the
// different destinations (HTML template, static value in a template, template-literal raw text,
// quoted attribute value), the few character references decoded where text becomes a string
// value, and the bare-identifier test for property keys.
//
// Functions that return text return the input view itself when nothing changes, otherwise a new
// arena string; the append* forms write into a caller's buffer (template text being built).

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

/// Normalises one raw JSX text child: every run of white space becomes one space; a text that
/// contains a line feed loses its leading and trailing white space entirely (and is dropped when
/// only white space), a single-line text keeps one space at each end that had white space.
/// `Hello   world` -> `Hello world`; `  Hello ` -> ` Hello `; "\n  Hello\n  world\n" -> `Hello world`;
/// `   ` -> ` `; "\n   " -> empty.
std::string_view normalizeJsxText(syntax::Arena& arena, std::string_view raw);

/// True when normalizeJsxText(raw) is empty (no text, or only white space over several lines).
bool isBlankJsxText(std::string_view raw);

/// Appends normalizeJsxText(raw) escaped as by appendEscapedTemplateText, without building the
/// normalised text first; true when it appended anything.
bool appendTemplateJsxText(std::string& out, std::string_view raw);

/// JSX text into an HTML template: `<` becomes "&lt;"; `&` is left alone so character references
/// written in JSX reach the browser's parser untouched.
std::string_view escapeTemplateText(syntax::Arena& arena, std::string_view text);
void appendEscapedTemplateText(std::string& out, std::string_view text);

/// A static value's text into an HTML template: `&` -> "&amp;", then `<` -> "&lt;".
std::string_view escapeStaticText(syntax::Arena& arena, std::string_view text);
void appendEscapedStaticText(std::string& out, std::string_view text);

/// Decodes exactly five references, one level: "&nbsp;" (U+00A0), "&lt;", "&gt;", "&hellip;"
/// (U+2026) and "&amp;". `&amp;lt;` becomes `&lt;`; `&quot;` and numeric references stay.
std::string_view decodeJsxEntities(syntax::Arena& arena, std::string_view text);

/// Raw text of a template literal whose cooked value is `text`: `\` -> `\\`, backtick -> "\`",
/// CR -> `\r`, "${" -> "\${".
std::string_view templateLiteralRaw(syntax::Arena& arena, std::string_view text);

/// A static attribute value in a template: bare when `omitQuotes` and the value is non-empty and
/// free of tab, LF, CR, space, `"`, `'`, `<`, `=`, `>` and backquote; otherwise double-quoted with
/// each `"` written "&quot;" (nothing else escaped).
std::string_view quoteAttributeValue(syntax::Arena& arena, std::string_view value, bool omitQuotes);
void appendQuotedAttributeValue(std::string& out, std::string_view value, bool omitQuotes);

/// True when `name` is non-empty, all ASCII letters, digits, `$` and `_`, and does not start
/// with a digit: such a property key is written bare (`class`, `aria_x`), others quoted.
bool isSimpleIdentifierName(std::string_view name);

}  // namespace jsx::shared
