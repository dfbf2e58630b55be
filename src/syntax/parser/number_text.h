// Numeric literal text to double, correctly rounded. The standard library's std::from_chars
// for floating point does this directly; libc++ before LLVM 20 lacks it, and there the C
// library's strtod (correctly rounded on every libc the add-on is built for) does the work.
#pragma once

#include <cstddef>

namespace jsx::syntax {

/// Decimal digits with an optional fraction and exponent, no sign, no separators ("1.5e-3").
/// `out_of_range` is set when the value overflows to infinity or underflows to zero; `value`
/// then is unspecified.
double decimalTextToDouble(const char* text, size_t length, bool* outOfRange);

/// Hexadecimal digits only ("ff"), no prefix and no separators.
double hexTextToDouble(const char* text, size_t length, bool* outOfRange);

/// The strtod versions, used where std::from_chars is missing; built everywhere so that they
/// are tested against std::from_chars where it exists.
double decimalTextToDoubleStrtod(const char* text, size_t length, bool* outOfRange);
double hexTextToDoubleStrtod(const char* text, size_t length, bool* outOfRange);

}  // namespace jsx::syntax
