#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// Golden comparisons are exact: a float by its bits, a printed value by the
// text the result file would hold.
inline std::uint32_t bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

inline std::string printed(float value)
{
    char text[128];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Same bits, or both not a number (the sign of a NaN differs between paths).
inline bool samefloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b);
}

// A result text as this platform prints it. The NaN that 0/0 yields carries
// the sign bit on x86-64, so printf writes "-nan"; aarch64's default NaN is
// positive and is written "nan". The stored texts are x86-64's.
inline std::string asprintedhere(std::string text)
{
#if defined(__aarch64__)
    for (std::size_t at; (at = text.find("-nan")) != std::string::npos;)
        text.erase(at, 1);
#endif
    return text;
}
