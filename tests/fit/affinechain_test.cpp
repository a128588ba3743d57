// The affine form of the chained curve against the program's own curve,
// and the least-squares solve against values it must find again.

#include "fit/affinechain.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "corpus/carriedstate.hpp"
#include "fit/leastsquares.hpp"
#include "fit/sse.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

std::vector<float> sampletimes(float first, int count)
{
    std::vector<float> times;
    for (int i = 0; i < count; ++i)
        times.push_back(first + 0.01f * static_cast<float>(i));
    return times;
}

// One syllable: the objective at any departure is the squared error of
// qta's curve at the target there, and the final state getfinalstate's,
// within the roundings of the float curve.
TEST(AffineChain, OneSyllableIsTheCurveOfItsTarget)
{
    const std::vector<float> times = sampletimes(0.37f, 23);
    const motionstate start{187.5f, -310.25f, 4200.0f};
    std::vector<float> observed;
    for (std::size_t i = 0; i < times.size(); ++i)
        observed.push_back(200.0f + 7.0f * std::sin(static_cast<float>(i)));
    const target reference{-120.0f, 205.0f, 37.0f};
    const curvebasis basis = curvebasisof(times, observed, reference.rate);
    affinestate startform = fixedstate(start.level);
    startform.constant = {start.level, start.velocity, start.acceleration};
    normalequations equations = emptyequations(2);
    const affinestate final =
        addsyllable(basis, startform, {reference.slope, 0}, {reference.height, 1}, equations);
    for (const auto& [slope, height] : {std::pair{0.0, 0.0}, {30.0, -4.0}, {-250.0, 12.5}, {3.0, 40.0}}) {
        const std::vector<double> d{slope, height};
        const target moved{reference.slope + static_cast<float>(slope),
                           reference.height + static_cast<float>(height), reference.rate};
        const std::vector<float> curve = qta(times, moved, start);
        const double program = static_cast<double>(sse(observed, curve));
        EXPECT_NEAR(objectiveat(equations, d), program, 1e-6 * program + 1e-3) << slope << " " << height;
        const motionstate ends = getfinalstate(curve, times);
        const double level =
            final.constant[0] + final.coefficients[0][0] * slope + final.coefficients[1][0] * height;
        const double velocity =
            final.constant[1] + final.coefficients[0][1] * slope + final.coefficients[1][1] * height;
        const double acceleration =
            final.constant[2] + final.coefficients[0][2] * slope + final.coefficients[1][2] * height;
        EXPECT_NEAR(level, static_cast<double>(ends.level), 1e-3);
        EXPECT_NEAR(velocity, static_cast<double>(ends.velocity), 0.01);
        EXPECT_NEAR(acceleration, static_cast<double>(ends.acceleration), 2.0);
    }
}

// An utterance of five syllables of two categories, made by the program's
// own chain (each start carried as its text reads back), without noise:
// one solve from targets far off finds the planted slopes and heights.
TEST(AffineChain, OneSolveFindsThePlantedSlopesAndHeights)
{
    const std::vector<target> planted{{-180.0f, 230.0f, 31.0f}, {95.0f, 160.0f, 44.0f}};
    const std::vector<int> categories{0, 1, 1, 0, 1};
    const std::vector<target> reference{{0.0f, 200.0f, 31.0f}, {0.0f, 200.0f, 44.0f}};
    normalequations equations = emptyequations(4);
    motionstate state{215.0f, 0.0f, 0.0f};
    affinestate form = fixedstate(state.level);
    float first = 0.0f;
    for (std::size_t s = 0; s < categories.size(); ++s) {
        const auto c = static_cast<std::size_t>(categories[s]);
        const std::vector<float> times = sampletimes(first, 14 + 3 * static_cast<int>(s));
        const std::vector<float> curve = qta(times, planted[c], state);
        const curvebasis basis = curvebasisof(times, curve, planted[c].rate);
        form = addsyllable(basis, form, {reference[c].slope, 2 * c}, {reference[c].height, 2 * c + 1},
                           equations);
        state = carriedstate(getfinalstate(curve, times));
        first = times.back() + 0.01f;
    }
    const leastsquares solved = solveequations(equations, {});
    for (std::size_t c = 0; c < planted.size(); ++c) {
        EXPECT_FALSE(solved.held[2 * c]);
        EXPECT_NEAR(static_cast<double>(reference[c].slope) + solved.departures[2 * c], planted[c].slope,
                    1e-2)
            << c;
        EXPECT_NEAR(static_cast<double>(reference[c].height) + solved.departures[2 * c + 1],
                    planted[c].height, 1e-3)
            << c;
    }
    EXPECT_NEAR(objectiveat(equations, solved.departures), 0.0, 1e-6);
}

// A held slope is no unknown: the solve finds the height alone.
TEST(AffineChain, AHeldSlopeLeavesTheHeightAlone)
{
    const std::vector<float> times = sampletimes(0.0f, 20);
    const target planted{0.0f, 150.0f, 25.0f};
    const std::vector<float> curve = qta(times, planted, {140.0f, 0.0f, 0.0f});
    normalequations equations = emptyequations(1);
    addsyllable(curvebasisof(times, curve, planted.rate), fixedstate(140.0), {0.0, std::nullopt}, {100.0, 0},
                equations);
    const leastsquares solved = solveequations(equations, {});
    EXPECT_NEAR(100.0 + solved.departures[0], 150.0, 1e-3);
}

std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

normalequations diagonal(std::vector<double> entries, std::vector<double> gradient)
{
    normalequations equations = emptyequations(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        equations.matrix[i * entries.size() + i] = entries[i];
    equations.gradient = std::move(gradient);
    return equations;
}

// Worked examples of the solve whose answers are exact in double.
TEST(LeastSquares, WorkedExamples)
{
    {
        const leastsquares solved = solveequations(diagonal({4.0, 9.0}, {-8.0, 9.0}), {});
        EXPECT_EQ(bits(solved.departures[0]), bits(2.0));
        EXPECT_EQ(bits(solved.departures[1]), bits(-1.0));
    }
    {
        // [[2 1] [1 2]] d = (3 3): d = (1 1).
        normalequations equations = emptyequations(2);
        equations.matrix = {2.0, 1.0, 1.0, 2.0};
        equations.gradient = {-3.0, -3.0};
        const leastsquares solved = solveequations(equations, {});
        EXPECT_NEAR(solved.departures[0], 1.0, 1e-15);
        EXPECT_NEAR(solved.departures[1], 1.0, 1e-15);
        // With the second held at 3: 2·d0 + 3 = 3.
        const std::vector<std::optional<double>> held{std::nullopt, 3.0};
        const leastsquares fixed = solveequations(equations, held);
        EXPECT_EQ(bits(fixed.departures[0]), bits(0.0));
        EXPECT_EQ(bits(fixed.departures[1]), bits(3.0));
        EXPECT_TRUE(fixed.held[1]);
        EXPECT_FALSE(fixed.held[0]);
    }
}

// An unknown that nothing determines (a zero row, a row that repeats
// another) is held at its reference, and the others are still solved.
TEST(LeastSquares, UndeterminedUnknownsAreHeldAtTheirReference)
{
    normalequations equations = emptyequations(3);
    equations.matrix = {1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    equations.gradient = {-2.0, -2.0, 0.0};
    const leastsquares solved = solveequations(equations, {});
    EXPECT_FALSE(solved.held[0]);
    EXPECT_TRUE(solved.held[1]);
    EXPECT_TRUE(solved.held[2]);
    EXPECT_EQ(bits(solved.departures[0]), bits(2.0));
    EXPECT_EQ(bits(solved.departures[1]), bits(0.0));
    EXPECT_EQ(bits(solved.departures[2]), bits(0.0));
}

TEST(LeastSquares, TheObjectiveOfADeparture)
{
    normalequations equations = diagonal({4.0, 9.0}, {-8.0, 9.0});
    equations.constant = 30.0;
    // 30 + 2·(-8·2 + 9·-1) + (4·4 + 9·1) = 30 - 50 + 25.
    const std::vector<double> d{2.0, -1.0};
    EXPECT_EQ(bits(objectiveat(equations, d)), bits(5.0));
}

// The lattice point the walk finds is the one a search of every point of
// the box finds, on random correlated problems where rounding each value
// alone misses it; held unknowns stay, and the bounds hold.
TEST(LeastSquares, TheBestWholeNumbersOfABox)
{
    std::mt19937 random(41);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    int missed = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // A Gram matrix of a few long, nearly parallel vectors.
        const std::size_t n = 4;
        std::vector<std::vector<double>> rows(6, std::vector<double>(n));
        for (auto& row : rows)
            for (std::size_t j = 0; j < n; ++j)
                row[j] = entry(random) + (j % 2 == 0 ? 3.0 : -2.0) * rows[0][0];
        normalequations equations = emptyequations(n);
        for (const auto& row : rows)
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = 0; j < n; ++j)
                    equations.matrix[i * n + j] += row[i] * row[j];
        for (std::size_t i = 0; i < n; ++i)
            equations.gradient[i] = 4.0 * entry(random);
        const std::vector<double> reference{0.5, -1.0, 2.0, 0.0};
        const std::vector<double> low{-6.0, -6.0, -3.0, -6.0};
        const std::vector<double> high{6.0, 6.0, 3.0, 6.0};
        std::vector<std::optional<double>> held(n);
        if (trial % 3 == 0)
            held[3] = 2.0;
        // Departures whose values are whole numbers.
        std::vector<double> start{-0.5, 1.0, 0.0, held[3] ? 2.0 : 0.0};
        const std::vector<double> found =
            wholeminimum(equations, reference, start, low, high, held, std::size_t{1} << 20);
        std::vector<double> best = start;
        double bestvalue = objectiveat(equations, best);
        std::vector<double> d(n);
        for (double a = low[0]; a <= high[0]; ++a)
            for (double b = low[1]; b <= high[1]; ++b)
                for (double c = low[2]; c <= high[2]; ++c)
                    for (double e = low[3]; e <= high[3]; ++e) {
                        if (held[3] && e != reference[3] + *held[3])
                            continue;
                        d = {a - reference[0], b - reference[1], c - reference[2], e - reference[3]};
                        const double value = objectiveat(equations, d);
                        if (value < bestvalue) {
                            bestvalue = value;
                            best = d;
                        }
                    }
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(found[i], best[i]) << trial << " " << i;
            EXPECT_GE(reference[i] + found[i], low[i]);
            EXPECT_LE(reference[i] + found[i], high[i]);
        }
        const leastsquares continuous = solveequations(equations, held);
        bool rounds = true;
        for (std::size_t i = 0; i < n; ++i)
            rounds =
                rounds && std::nearbyint(reference[i] + continuous.departures[i]) == reference[i] + best[i];
        if (!rounds)
            ++missed;
    }
    // Rounding alone would have missed many of them.
    EXPECT_GT(missed, 20);
}

} // namespace
