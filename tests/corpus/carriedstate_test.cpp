// The carried state: the final state as the result file writes it, read
// back as a config is read, and the arithmetic that gives the same bits
// without the text.

#include "corpus/carriedstate.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

TEST(CarriedState, SixDecimalsReadBack)
{
    const motionstate final{191.23456789f, -0.0000004f, 1234.5678f};
    EXPECT_EQ(carriedtext(final), (std::array<std::string, 3>{"191.234573", "-0.000000", "1234.567749"}));
    const motionstate carried = carriedstate(final);
    EXPECT_EQ(carried.level, 191.234573f);
    EXPECT_EQ(carried.velocity, 0.0f);
    EXPECT_TRUE(std::signbit(carried.velocity));
    EXPECT_EQ(carried.acceleration, 1234.567749f);
}

TEST(CarriedState, TextIsWhatAConfigHolds)
{
    const motionstate read = readcarried({"190", "0", "-2.5e1"});
    EXPECT_EQ(read.level, 190.0f);
    EXPECT_EQ(read.velocity, 0.0f);
    EXPECT_EQ(read.acceleration, -25.0f);
}

TEST(CarriedState, NotFiniteStaysNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const motionstate carried = carriedstate({std::nanf(""), inf, -inf});
    EXPECT_TRUE(std::isnan(carried.level));
    EXPECT_EQ(carried.velocity, inf);
    EXPECT_EQ(carried.acceleration, -inf);
}

// The text round trip, one value at a time.
float bytext(float value)
{
    return readcarried(carriedtext({value, 0.0f, 0.0f})).level;
}

float carriedvalue(float value)
{
    return carriedstate({value, 0.0f, 0.0f}).level;
}

void expectsame(float value)
{
    ASSERT_EQ(std::bit_cast<std::uint32_t>(carriedvalue(value)), std::bit_cast<std::uint32_t>(bytext(value)))
        << "value " << std::hexfloat << value;
}

TEST(CarriedValue, EdgeCasesAsTheText)
{
    // Zeros and values that round to zero keep their sign ("-0.000000");
    // 2^-7 is an exact half of a sixth decimal (7812.5 millionths, printed
    // 0.007812); 262144.015625 lies halfway between two floats and has six
    // decimals; the largest values of the arithmetic path and the first of
    // the text path; the infinities and a NaN take the text path.
    for (const float value : {0.0f,          -0.0f,          1e-7f,           -1e-7f,         4.9e-7f,
                              5e-7f,         -5e-7f,         0.0078125f,      -0.0078125f,    0.5f,
                              93.233238f,    262144.015625f, -262144.015625f, 262144.046875f, 1e9f,
                              1073741760.0f, 1073741824.0f,  -1073741824.0f,  3e38f,          1e-45f,
                              INFINITY,      -INFINITY})
        expectsame(value);
    EXPECT_TRUE(std::isnan(carriedvalue(NAN)));
}

TEST(CarriedValue, RandomBitPatternsAsTheText)
{
    // Every binade a chained state can reach, each sign, and values with
    // few significant bits (where ties lie).
    std::mt19937 random(23);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 400000; ++i) {
        const float value = std::bit_cast<float>(bits(random));
        if (std::isfinite(value))
            expectsame(value);
        const float small =
            std::ldexp(static_cast<float>(bits(random) >> 8), static_cast<int>(bits(random) % 40) - 30);
        expectsame(small);
        expectsame(-small);
        const float coarse =
            std::ldexp(static_cast<float>(bits(random) >> 20), static_cast<int>(bits(random) % 30) - 12);
        expectsame(coarse);
    }
}

TEST(CarriedValue, ConsecutiveFloatsAsTheText)
{
    // Pitch levels in Hz: 2^20 consecutive floats from 150 on.
    float value = 150.0f;
    for (int i = 0; i < 1 << 20; ++i, value = std::nextafter(value, INFINITY))
        expectsame(value);
}

// Velocity and acceleration take the level's path: each of the three, bit
// for bit as its text reads back.
TEST(CarriedValue, EveryComponentAsTheText)
{
    const motionstate final{93.233238f, -262144.015625f, 0.0078125f};
    const motionstate arithmetic = carriedstate(final);
    const motionstate text = readcarried(carriedtext(final));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(arithmetic.level), std::bit_cast<std::uint32_t>(text.level));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(arithmetic.velocity), std::bit_cast<std::uint32_t>(text.velocity));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(arithmetic.acceleration),
              std::bit_cast<std::uint32_t>(text.acceleration));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(carriedstate({-0.0000004f, 5e-7f, -1e9f}).acceleration),
              std::bit_cast<std::uint32_t>(-1e9f));
}

} // namespace
