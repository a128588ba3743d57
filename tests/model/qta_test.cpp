/*
 * Pins the curve that qta computes from sample times, a target (slope, height, rate) and an
 * initial state (level, velocity, acceleration). The golden cases fix known values, as printed
 * text where rounding matters and as exact floats where the numbers are whole. The edge cases
 * cover shifted times, the first element, an empty input and an exponential that overflows.
 */
#include "model/qta.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/bits.hpp"

namespace {

std::vector<std::string> printedcurve(const std::vector<float>& curve)
{
    std::vector<std::string> texts;
    for (const float value : curve)
        texts.push_back(printed(value));
    return texts;
}

TEST(QtaGolden, WorkedExampleShowsSinglePrecisionSteps)
{
    // Exact arithmetic would give 90.803014 and 93.233236.
    const std::vector<float> times{0.0f, 0.1f, 0.2f};
    const auto curve = qta(times, {0.0f, 100.0f, 10.0f}, {90.0f, 0.0f, 0.0f});
    EXPECT_EQ(printedcurve(curve), (std::vector<std::string>{"90.000000", "90.803017", "93.233238"}));
}

TEST(QtaGolden, RateZeroIsThePolynomialOfTheInitialState)
{
    const std::vector<float> times{0.0f, 1.0f, 2.0f, 3.0f};
    // With rate 0 the target cancels out and the curve is 10 + 2t + (4 / 2)t^2: at t = 3 that is
    // 10 + 6 + 18 = 34.
    const auto curve = qta(times, {5.0f, 50.0f, 0.0f}, {10.0f, 2.0f, 4.0f});
    EXPECT_EQ(curve, (std::vector<float>{10.0f, 14.0f, 22.0f, 34.0f}));
}

TEST(QtaGolden, FarFromTheStartTheCurveIsTheTargetLine)
{
    const std::vector<float> times{0.0f, 1.0f, 2.0f, 3.0f, 100.0f};
    // At t = 100 the transient carries the factor exp(-2 * 100), far too small to show in a float
    // near 550, which leaves 5 * 100 + 50.
    const auto curve = qta(times, {5.0f, 50.0f, 2.0f}, {10.0f, 2.0f, 4.0f});
    EXPECT_EQ(printed(curve.back()), "550.000000");
}

TEST(QtaEdge, OnlyTimeDifferencesMatter)
{
    // The times 2, 2.5 and 3 are exact in binary, so their differences are exactly 0.5 and 1.
    // Times that round could break the comparison by bits.
    const auto shifted =
        qta(std::vector<float>{2.0f, 2.5f, 3.0f}, {3.0f, 120.0f, 17.0f}, {110.0f, -4.0f, 30.0f});
    const auto origin =
        qta(std::vector<float>{0.0f, 0.5f, 1.0f}, {3.0f, 120.0f, 17.0f}, {110.0f, -4.0f, 30.0f});
    ASSERT_EQ(shifted.size(), origin.size());
    for (std::size_t i = 0; i < origin.size(); ++i)
        EXPECT_EQ(bits(shifted[i]), bits(origin[i])) << i;
}

TEST(QtaEdge, FirstElementIsTheInitialLevel)
{
    const auto curve = qta(std::vector<float>{0.37f, 0.5f}, {-80.0f, 150.0f, 40.0f}, {180.0f, 12.0f, -3.0f});
    EXPECT_EQ(bits(curve[0]), bits(180.0f));
}

TEST(QtaEdge, NoSamplesGiveAnEmptyCurve)
{
    EXPECT_TRUE(qta(std::span<const float>{}, {1.0f, 2.0f, 3.0f}, {}).empty());
}

TEST(QtaEdge, OverflowingExponentialPassesNonFiniteValuesOn)
{
    // A negative rate grows the transient until the double exponential
    // overflows; the element becomes infinite, not an error.
    const auto curve = qta(std::vector<float>{0.0f, 1000.0f}, {0.0f, 100.0f, -10.0f}, {110.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isinf(curve[1]));
}

} // namespace
