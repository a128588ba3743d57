// writefixed against the C library's own "%f", byte for byte, on millions
// of floats: every exponent, the edge forms, exact ties, and the values
// that round across a digit or a power of ten.

#include "files/fixednumber.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string library(float value)
{
    char text[fixedwidth + 1];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string ours(float value)
{
    char text[fixedwidth];
    return std::string(text, writefixed(text, value));
}

// Counts the mismatches and shows the first few.
class comparison {
  public:
    void check(float value)
    {
        ++checked;
        const std::string expected = library(value);
        const std::string got = ours(value);
        if (got != expected && ++mismatches <= 10)
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(value) << ": \"" << got
                          << "\" against the library's \"" << expected << "\"";
    }

    void checkaround(float value)
    {
        check(value);
        check(-value);
        check(std::nextafter(value, 0.0f));
        check(std::nextafter(value, std::numeric_limits<float>::infinity()));
    }

    long checked = 0;
    long mismatches = 0;
};

TEST(FixedNumber, EdgeForms)
{
    comparison compare;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::bit_cast<float>(std::uint32_t{0x007fffff}), // largest subnormal
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           inf,
                           std::numeric_limits<float>::quiet_NaN(),
                           0x1p23f,
                           0x1p24f,
                           0x1p63f,
                           0x1p64f,
                           0x1p127f,
                           5e-7f,
                           1.5e-6f,
                           2.5e-6f,
                           0.9999995f,
                           9.9999995f,
                           999999.9f,
                           1e6f,
                           0.1f,
                           195.85f,
                           1e20f};
    for (const float value : edges)
        compare.checkaround(value);
    // Exact ties at the seventh decimal: k/2^n with n up to 24, and the
    // halves of every power of ten's millionths.
    for (int n = 1; n <= 30; ++n)
        for (int k = 1; k < 64; k += 2)
            compare.checkaround(std::ldexp(static_cast<float>(k), -n));
    for (float ten = 1e-7f; ten < 1e10f; ten *= 10.0f)
        for (int k = 1; k <= 19; ++k)
            compare.checkaround(ten * static_cast<float>(k) * 0.5f);
    compare.check(-std::numeric_limits<float>::quiet_NaN());
    compare.check(-inf);
    EXPECT_EQ(compare.mismatches, 0) << "of " << compare.checked;
}

TEST(FixedNumber, MillionsOfValues)
{
    comparison compare;
    std::mt19937 engine(20261222);
    // Every exponent from the subnormals to the largest, with spread
    // mantissas: the exponent field runs through all 255 finite values.
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent)
        for (std::uint32_t k = 0; k < 12000; ++k) {
            const std::uint32_t mantissa = engine() & 0x7fffffu;
            compare.check(std::bit_cast<float>(exponent << 23 | mantissa | (k & 1u) << 31));
        }
    // Where results live: pitch-like values and times, densely.
    std::uniform_real_distribution<float> pitch(0.0f, 1000.0f);
    for (int k = 0; k < 1000000; ++k)
        compare.check(pitch(engine));
    for (int k = 0; k < 200000; ++k)
        compare.check(static_cast<float>(k) * 0.01f);
    // Any bit pattern at all.
    for (int k = 0; k < 500000; ++k)
        compare.check(std::bit_cast<float>(static_cast<std::uint32_t>(engine())));
    EXPECT_EQ(compare.mismatches, 0) << "of " << compare.checked;
    EXPECT_GT(compare.checked, 4000000);
}

} // namespace
