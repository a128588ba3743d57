// decayfactor skips the C library's exp where its result is +0. Run in
// every leg that picks another exp (labelled libm as well as unit), so the
// skip is held to each variant the program may run with.

#include "model/transient.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

std::uint64_t doublebits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

double library(float rate, float t)
{
    const float ratet = rate * t;
    return std::exp(static_cast<double>(-ratet));
}

TEST(DecayFactorEdge, TheLibraryGivesPlusZeroWhereTheExponentialIsSkipped)
{
    const float infinite = std::numeric_limits<float>::infinity();
    // Every float exponent from the first skipped one to 1040, then larger
    // ones up to the infinite, as rate 1 and as a rate with a time.
    for (float ratet = underflowexponent; ratet < 1040.0f; ratet = std::nextafter(ratet, infinite)) {
        ASSERT_EQ(doublebits(decayfactor(1.0f, ratet)), doublebits(library(1.0f, ratet))) << ratet;
    }
    for (float ratet = 1040.0f; ratet < infinite; ratet *= 1.001f) {
        ASSERT_EQ(doublebits(decayfactor(ratet / 64.0f, 64.0f)), doublebits(library(ratet / 64.0f, 64.0f)))
            << ratet;
    }
    EXPECT_EQ(doublebits(decayfactor(infinite, 1.0f)), doublebits(0.0));
    EXPECT_EQ(doublebits(decayfactor(underflowexponent, 1.0f)), doublebits(0.0));
}

TEST(DecayFactorEdge, OtherExponentsAreTheLibrarysOwn)
{
    const float infinite = std::numeric_limits<float>::infinity();
    const float notanumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(doublebits(decayfactor(-infinite, 1.0f)), doublebits(library(-infinite, 1.0f)));
    EXPECT_TRUE(std::isnan(decayfactor(notanumber, 1.0f)));
    EXPECT_TRUE(std::isnan(decayfactor(infinite, 0.0f)));
    EXPECT_EQ(doublebits(decayfactor(-2000.0f, 1.0f)), doublebits(library(-2000.0f, 1.0f)));
    EXPECT_EQ(doublebits(decayfactor(0.0f, 5.0f)), doublebits(1.0));
    EXPECT_EQ(doublebits(decayfactor(10.0f, 0.5f)), doublebits(library(10.0f, 0.5f)));
}

} // namespace
