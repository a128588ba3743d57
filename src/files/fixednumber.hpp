#pragma once

#include <cstddef>

// The longest text writefixed writes: a sign, 39 integer digits (FLT_MAX),
// the point and six decimals.
inline constexpr std::size_t fixedwidth = 48;

// What printf's "%f" writes for `value` widened to double, in the C locale,
// byte for byte: the exact binary value rounded to six decimals, ties to
// even, "-" for every negative value and negative zero, and the C library's
// own words for infinities and NaNs. Writes at most fixedwidth characters
// at `out`, no terminating NUL, and returns the end.
char* writefixed(char* out, float value);
