#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fit/correlation.hpp"
#include "fit/rmse.hpp"
#include "fit/sse.hpp"
#include "support/bits.hpp"
#include "support/casename.hpp"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct measurecase {
    const char* name;
    std::vector<float> observed;
    std::vector<float> curve;
    float sse;
    float correlation;
};

class FitMeasures : public testing::TestWithParam<measurecase> {};

TEST_P(FitMeasures, SseMatchesBitForBit)
{
    const measurecase& c = GetParam();
    EXPECT_TRUE(samefloat(sse(c.observed, c.curve), c.sse)) << sse(c.observed, c.curve);
}

TEST_P(FitMeasures, CorrelationMatchesBitForBit)
{
    const measurecase& c = GetParam();
    const float r = correlation(c.observed, c.curve);
    EXPECT_TRUE(samefloat(r, c.correlation)) << r;
}

// The three sums are accumulated in the same order whichever sequence
// comes first, so swapping them changes no bit.
TEST_P(FitMeasures, CorrelationIsSymmetricBitForBit)
{
    const measurecase& c = GetParam();
    EXPECT_TRUE(samefloat(correlation(c.curve, c.observed), correlation(c.observed, c.curve)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitMeasures,
    testing::Values(measurecase{"Empty", {}, {}, 0.0f, nan},
                    measurecase{"OneSample", {3.0f}, {1.5f}, 2.25f, nan},
                    measurecase{"Identical", {1, 2, 3}, {1, 2, 3}, 0.0f, 1.0f},
                    // The sign of the coefficient is dropped.
                    measurecase{"Reversed", {1, 2, 3}, {3, 2, 1}, 8.0f, 1.0f},
                    measurecase{"NearestFloatToPointEight", {1, 2, 3, 4}, {1, 3, 2, 4}, 2.0f, 0.800000012f},
                    // Not clamped: one unit in the last place above 1.
                    measurecase{
                        "JustAboveOne", {0.5f, 3.1f, 3.1f}, {1.3f, 6.5f, 6.5f}, 23.7600021f, 1.00000012f},
                    // A float accumulator would lose both ones against 4096².
                    measurecase{"DoubleAccumulator", {4096, 1, 1}, {0, 0, 0}, 16777218.0f, 0.0f},
                    // The addend keeps the denominator subnormal but non-zero.
                    measurecase{"ConstantAgainstVarying", {1, 1, 1}, {1, 2, 3}, 5.0f, 0.0f},
                    measurecase{"BothConstant", {1, 1, 1}, {1, 1, 1}, 0.0f, nan},
                    measurecase{"BothZero", {0, 0, 0}, {0, 0, 0}, 0.0f, nan},
                    // The accumulated mean 0.100000009 differs from 0.100000001.
                    measurecase{"AccumulatedMean", {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 0.0f, 1.0f},
                    measurecase{"NotANumberSample", {1, nan, 3}, {1, 2, 3}, nan, nan}),
    casename{});

struct rmsecase {
    float sumofsquares;
    int samplecount;
    float expected;
};

TEST(Rmse, MeanInFloatRootInDouble)
{
    const rmsecase cases[] = {{0.0f, 5, 0.0f}, {12.0f, 3, 2.0f}, {2.0f, 1, 1.41421354f}};
    for (const rmsecase& c : cases)
        EXPECT_EQ(bits(rmse(c.sumofsquares, c.samplecount)), bits(c.expected)) << c.sumofsquares;
}

} // namespace
