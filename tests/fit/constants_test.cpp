/*
 * Pins the step sizes, starting error, correlation addend and range limit of the search to exact
 * bit patterns, so that a change of even one unit in the last place fails.
 */
#include "fit/searchconstants.hpp"

#include <gtest/gtest.h>

#include "fit/rangelimits.hpp"
#include "support/bits.hpp"

namespace {

TEST(SearchConstants, AreTheExactFloats)
{
    EXPECT_EQ(bits(slopestep), 0x41a00000u);         // 20
    EXPECT_EQ(bits(heightstep), 0x40a00000u);        // 5
    EXPECT_EQ(bits(ratestep), 0x41200000u);          // 10
    EXPECT_EQ(bits(finestep), 0x3f800000u);          // 1
    EXPECT_EQ(bits(startingerror), 0x60ad78ecu);     // nearest float to 1e20
    EXPECT_EQ(bits(correlationaddend), 0x1e3ce508u); // nearest float to 1e-20
    EXPECT_EQ(bits(rangelimit), 0x4b000000u);        // 2^23
}

} // namespace
