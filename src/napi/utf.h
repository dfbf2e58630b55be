#pragma once
// Conversions between the host's UTF-16 strings and the compiler's UTF-8 text, with fast paths
// for ASCII, which nearly all source code is.

#include <cstddef>
#include <string>
#include <string_view>

#include "syntax/base/arena.h"

namespace jsx::napi {

/// `units` as UTF-8 in `out` (replacing its contents). A lone surrogate becomes U+FFFD, as the
/// host's own conversion does.
void utf16ToUtf8(const char16_t* units, size_t count, std::string& out);

/// The same into `out` (grown as needed, never zero-filled); returns the byte count. A zero byte
/// follows the text.
size_t utf16ToUtf8(const char16_t* units, size_t count, syntax::LargeBuffer& out);

/// `text` as UTF-16 in `out`, which must hold `text.size()` units; returns the unit count, or
/// npos when `text` is not well-formed UTF-8 (the caller then leaves the decoding to the host,
/// whose replacement of bad sequences is the reference).
size_t utf8ToUtf16(std::string_view text, char16_t* out);

/// Whether every byte of `text` is ASCII.
bool isAscii(std::string_view text);

}  // namespace jsx::napi
