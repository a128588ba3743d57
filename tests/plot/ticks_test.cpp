// Axis ticks: 1, 2 or 5 times a power of ten, covering the range, the
// same doubles as the page's own ticks.

#include "plot/ticks.hpp"

#include <gtest/gtest.h>

#include "support/casename.hpp"

namespace {

struct tickcase {
    const char* name;
    double lo;
    double hi;
    int wanted;
    double step;
    double first;
    double last;
    std::size_t count;
};

class NiceTicks : public testing::TestWithParam<tickcase> {};

TEST_P(NiceTicks, RoundStepsCoveringTheRange)
{
    const tickcase& c = GetParam();
    const axisticks ticks = niceticks(c.lo, c.hi, c.wanted);
    EXPECT_EQ(ticks.step, c.step);
    EXPECT_EQ(ticks.first, c.first);
    EXPECT_EQ(ticks.last, c.last);
    ASSERT_EQ(ticks.values.size(), c.count);
    EXPECT_EQ(ticks.values.front(), c.first);
    EXPECT_EQ(ticks.values.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, NiceTicks,
                         testing::Values(tickcase{"Hertz", 180, 190, 6, 2, 180, 190, 6},
                                         tickcase{"OutwardToTheStep", 172.3, 198.9, 6, 5, 170, 200, 7},
                                         tickcase{"Negative", -3, 7, 5, 2, -4, 8, 7},
                                         tickcase{"OneIsOne", 0, 8, 8, 1, 0, 8, 9},
                                         tickcase{"TwoIsTwo", 0, 16, 8, 2, 0, 16, 9},
                                         tickcase{"TenIsTheNextPower", 0, 80, 8, 10, 0, 80, 9},
                                         tickcase{"Large", 0, 1e6, 8, 2e5, 0, 1e6, 6},
                                         tickcase{"HalfUnits", 0, 3.5, 8, 0.5, 0, 3.5, 8},
                                         // A single value gets an axis around it: 5 % of it, or 1 around 0.
                                         tickcase{"FlatValue", 200, 200, 6, 5, 190, 210, 5},
                                         tickcase{"FlatZero", 0, 0, 6, 0.5, -1, 1, 5}),
                         casename{});

// Times in seconds: steps of a fraction, each tick the first plus a whole
// number of steps.
TEST(NiceTicksFractions, TimesOfASyllable)
{
    const axisticks ticks = niceticks(0.0, 0.39, 8);
    EXPECT_EQ(ticks.step, 5 * 0.01);
    ASSERT_EQ(ticks.values.size(), 9u);
    for (std::size_t k = 0; k < ticks.values.size(); ++k)
        EXPECT_EQ(ticks.values[k], ticks.first + static_cast<double>(k) * ticks.step) << k;
    EXPECT_LE(ticks.first, 0.0);
    EXPECT_GE(ticks.last, 0.39);
}

} // namespace
