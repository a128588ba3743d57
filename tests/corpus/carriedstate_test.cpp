// The carried state: the final state as the result file writes it, read
// back as a config is read.

#include "corpus/carriedstate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

} // namespace
