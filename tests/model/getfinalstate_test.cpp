/*
 * Checks how the end of a curve becomes a level, a velocity and an acceleration, by backward
 * differences over the last three samples. The table compares states worked out by hand, bit by
 * bit, and another case takes its curve from qta. The last feeds in equal times to see infinities
 * and NaNs come through.
 */
#include "model/getfinalstate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/qta.hpp"
#include "support/bits.hpp"
#include "support/casename.hpp"

namespace {

struct finalcase {
    const char* name;
    std::vector<float> times;
    std::vector<float> curve;
    motionstate expected;
};

class FinalStateGolden : public testing::TestWithParam<finalcase> {};

TEST_P(FinalStateGolden, MatchesBitForBit)
{
    const finalcase& c = GetParam();
    // The curve goes first and the times second, the reverse of the case's fields. Both are float
    // vectors, so a swap would still compile.
    const motionstate state = getfinalstate(c.curve, c.times);
    EXPECT_EQ(bits(state.level), bits(c.expected.level));
    EXPECT_EQ(bits(state.velocity), bits(c.expected.velocity));
    EXPECT_EQ(bits(state.acceleration), bits(c.expected.acceleration));
}

// For the unequal intervals the slopes are (4 - 0) / 2 = 2 and (9 - 4) / 1 = 5, so the
// acceleration is (5 - 2) / 1 = 3; the mean interval would give 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalStateGolden,
    testing::Values(finalcase{"EqualIntervals", {0, 1, 2}, {0, 1, 4}, {4, 3, 2}},
                    // Divided by the last interval (1), not the mean interval (1.5).
                    finalcase{"UnequalIntervalsDivideByTheLast", {0, 2, 3}, {0, 4, 9}, {9, 5, 3}},
                    finalcase{"OnlyTheLastThreeCount", {-7, 99, 0, 2, 3}, {1e30f, -5, 0, 4, 9}, {9, 5, 3}}),
    casename{});

TEST(FinalStateGolden, ContinuesTheWorkedCurve)
{
    const std::vector<float> times{0.0f, 0.1f, 0.2f};
    const auto curve = qta(times, {0.0f, 100.0f, 10.0f}, {90.0f, 0.0f, 0.0f});
    // The last slope is (93.233238 - 90.803017) / 0.1, about 24.302, and the one before about
    // 8.030; their difference over 0.1 is about 162.72.
    const motionstate state = getfinalstate(curve, times);
    EXPECT_EQ(printed(state.level), "93.233238");
    EXPECT_EQ(printed(state.velocity), "24.302216");
    EXPECT_EQ(printed(state.acceleration), "162.720490");
}

TEST(FinalStateEdge, EqualLastTimesGiveNonFiniteValues)
{
    // dy1 / 0 with dy1 = 1: +inf; the slope change inf - 1 is +inf, over 0
    // again +inf.
    const motionstate rising = getfinalstate(std::vector<float>{1, 2, 3}, std::vector<float>{0, 1, 1});
    EXPECT_EQ(bits(rising.level), bits(3.0f));
    EXPECT_EQ(bits(rising.velocity), bits(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(bits(rising.acceleration), bits(std::numeric_limits<float>::infinity()));

    // 0 / 0 on both.
    const motionstate flat = getfinalstate(std::vector<float>{1, 2, 2}, std::vector<float>{0, 1, 1});
    EXPECT_TRUE(std::isnan(flat.velocity));
    EXPECT_TRUE(std::isnan(flat.acceleration));
}

} // namespace
