/*
 * Pins down which candidates a search scores, from single sequences up to whole grids. The coarse
 * and fine sequences are checked first, then the rule that decides whether the slope is searched
 * or held at 0, then the grids that combine the two, by size and by content. The last tests turn
 * an offset into a height. Expected sequences come from a small local helper, and the grid tests
 * change their own copy of one worked configuration, so no state passes between tests.
 */
#include "fit/searchgrid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/bits.hpp"
#include "support/casename.hpp"

namespace {

// Includes last, unlike the sequences under test, which stop short of their upper bound. The
// repeated addition is exact for the whole and half values used here; a step such as 0.1 would
// drift and could miss last. The step must be positive for the loop to end.
std::vector<float> steps(float first, float last, float step)
{
    std::vector<float> values;
    for (float v = first; v <= last; v += step)
        values.push_back(v);
    return values;
}

struct sequencecase {
    const char* name;
    float lo;
    float hi;
    float step;
    // Compared with ==, without a tolerance, so the order and the exact values count.
    std::vector<float> expected;
};

class CoarseSequence : public testing::TestWithParam<sequencecase> {};

// The cases fix this rule: start at lo plus one step and keep values below hi minus half a step.
// For 0 to 12.6 by 5 the limit is 10.1, so 5 and 10 stay; for 0 to 12.5 it is exactly 10, and 10
// drops out.
TEST_P(CoarseSequence, WalksFromLoPlusStepBelowTheBound)
{
    const sequencecase& c = GetParam();
    EXPECT_EQ(coarsesequence(c.lo, c.hi, c.step), c.expected);
}

// The empty results matter as much as the filled ones: a width of one and a half steps, a reversed
// range and a not-a-number bound leave no candidate.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoarseSequence,
    testing::Values(sequencecase{"WorkedSlopes", -100, 100, 20, steps(-80, 80, 20)},
                    sequencecase{"WorkedOffsets", -10, 10, 5, {-5, 0, 5}},
                    sequencecase{"WorkedRates", 0, 100, 10, steps(10, 90, 10)},
                    sequencecase{"SlopeUpperEndBeyondAStep", -100, 111, 20, steps(-80, 100, 20)},
                    sequencecase{"SlopeWidthExactlyForty", 0, 40, 20, {20}},
                    sequencecase{"OffsetsAboveHalfAStep", 0, 12.6f, 5, {5, 10}},
                    sequencecase{"OffsetsAtHalfAStep", 0, 12.5f, 5, {5}},
                    sequencecase{"OffsetWidthSevenAndAHalf", 0, 7.5f, 5, {}},
                    sequencecase{"RateWidthFifteen", 0, 15, 10, {}},
                    sequencecase{"Reversed", 100, -100, 20, {}},
                    sequencecase{"NotANumberBound", 0, std::numeric_limits<float>::quiet_NaN(), 5, {}}),
    casename{});

// The second argument is the coarse step and sets the reach, while the spacing is 1. Centre 20
// with reach 20 gives the 40 values 0 to 39; 40 itself is left out.
TEST(FineSequence, RunsFromCentreMinusToBelowCentrePlusTheStep)
{
    EXPECT_EQ(finesequence(20, 20), steps(0, 39, 1));
    EXPECT_EQ(finesequence(-80, 20), steps(-100, -61, 1));
    EXPECT_EQ(finesequence(100, 20), steps(80, 119, 1));
    EXPECT_EQ(finesequence(-5, 5), steps(-10, -1, 1));
    EXPECT_EQ(finesequence(10, 10), steps(0, 19, 1));
}

TEST(FineSequence, NonWholeCentreKeepsItsFraction)
{
    const std::vector<float> values = finesequence(2.5f, 5);
    EXPECT_EQ(values, steps(-2.5f, 6.5f, 1));
}

struct modecase {
    const char* name;
    float slopemin;
    float slopemax;
    bool levelslope;
};

class LevelSlope : public testing::TestWithParam<modecase> {};

// The width is cut to a whole number before its size is compared with 40, so 39.9 becomes 39 and
// is level, in either direction.
TEST_P(LevelSlope, DecidedByTheTruncatedWidth)
{
    const modecase& c = GetParam();
    EXPECT_EQ(islevelslope(c.slopemin, c.slopemax), c.levelslope);
}

// Not-a-number, infinite and 2^31 widths do not fit a 32-bit int and count as level, as does
// -2^31. A plain float comparison with 40 would decide the infinite width the other way.
// 2147483520 is the largest float below 2^31 and still counts as wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSlope,
    testing::Values(modecase{"WidthJustBelowForty", 0, 39.9f, true},
                    modecase{"NegativeWidthJustBelowForty", 39.9f, 0, true},
                    modecase{"WidthForty", 0, 40, false}, modecase{"NegativeWidthForty", 40, 0, false},
                    modecase{"WidthTwenty", -10, 10, true}, modecase{"WidthTwoHundred", -100, 100, false},
                    // Only the width counts, not where the range lies.
                    modecase{"NarrowRangeAwayFromZero", 50, 80, true},
                    modecase{"NotANumber", 0, std::numeric_limits<float>::quiet_NaN(), true},
                    modecase{"InfiniteWidth", 0, std::numeric_limits<float>::infinity(), true},
                    modecase{"WidthTwoToThe31", 0, 2147483648.0f, true},
                    modecase{"NegativeWidthTwoToThe31", 2147483648.0f, 0, true},
                    modecase{"WidthJustBelowTwoToThe31", 0, 2147483520.0f, false}),
    casename{});

// With steps of 20, 5 and 10 these ranges give 9 slopes, 3 offsets and 9 rates in the coarse grid.
fitconfig workedconfig()
{
    fitconfig config;
    config.slopemin = -100;
    config.slopemax = 100;
    config.heightmin = -10;
    config.heightmax = 10;
    config.ratemin = 0;
    config.ratemax = 100;
    config.ratefixed = 0;
    return config;
}

// The product is 0 as soon as one list is empty, so a single range that is too narrow leaves
// nothing to score.
std::size_t candidates(const searchgrid& grid)
{
    return grid.slopes.size() * grid.offsets.size() * grid.rates.size();
}

struct countcase {
    const char* name;
    float slopemin;
    float slopemax;
    int ratefixed;
    gridpoint centre;
    std::size_t coarse;
    std::size_t fine;
};

class EvaluationCount : public testing::TestWithParam<countcase> {};

TEST_P(EvaluationCount, CoarseAndFineGrids)
{
    const countcase& c = GetParam();
    fitconfig config = workedconfig();
    config.slopemin = c.slopemin;
    config.slopemax = c.slopemax;
    config.ratefixed = c.ratefixed;
    // The mode is derived once, after the slope range is set, and passed to both grids so that
    // they agree on it.
    const bool level = islevelslope(config.slopemin, config.slopemax);
    EXPECT_EQ(candidates(coarsegrid(config, level)), c.coarse);
    EXPECT_EQ(candidates(finegrid(config, level, c.centre)), c.fine);
}

// Worked is 9 · 3 · 9 = 243 coarse and 40 · 10 · 20 = 8000 fine. Holding the rate turns its factor
// into 1, giving 27 and 400; holding the slope gives 3 · 9 = 27 and 10 · 20 = 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluationCount,
    testing::Values(countcase{"Worked", -100, 100, 0, {20, 0, 30}, 243, 8000},
                    countcase{"RateHeld", -100, 100, 1, {20, 0, 0}, 27, 400},
                    countcase{"LevelSlope", -10, 10, 0, {0, 0, 30}, 27, 200},
                    // Any value other than exactly 1 searches the rate.
                    countcase{"RateFixedTwoSearches", -100, 100, 2, {20, 0, 30}, 243, 8000},
                    countcase{"RateFixedMinusOneSearches", -100, 100, -1, {20, 0, 30}, 243, 8000}),
    casename{});

TEST(SearchGrid, WorkedCoarseGridInScoringOrder)
{
    const searchgrid grid = coarsegrid(workedconfig(), false);
    EXPECT_EQ(grid.slopes, steps(-80, 80, 20));
    EXPECT_EQ(grid.offsets, (std::vector<float>{-5, 0, 5}));
    EXPECT_EQ(grid.rates, steps(10, 90, 10));
}

// Coarse values begin one step above the range, so the lower ends are reached only by the fine
// grid around the first coarse values: -80 - 20 = -100, -5 - 5 = -10 and 10 - 10 = 0.
TEST(SearchGrid, FineGridReachesTheLowerEnds)
{
    const searchgrid grid = finegrid(workedconfig(), false, {-80, -5, 10});
    EXPECT_EQ(grid.slopes, steps(-100, -61, 1));
    EXPECT_EQ(grid.offsets, steps(-10, -1, 1));
    EXPECT_EQ(grid.rates, steps(0, 19, 1));
}

TEST(SearchGrid, HeldCoordinatesHaveOneValue)
{
    fitconfig config = workedconfig();
    config.ratefixed = 1;
    // The held rate is ratemin itself, with no step added. Walking from 70 to 5 as a range would
    // give no rate at all.
    config.ratemin = 70; // above ratemax: still the held rate
    config.ratemax = 5;
    EXPECT_EQ(coarsegrid(config, true).slopes, std::vector<float>{0});
    EXPECT_EQ(coarsegrid(config, true).rates, std::vector<float>{70});
    EXPECT_EQ(finegrid(config, true, {0, 0, 70}).slopes, std::vector<float>{0});
    EXPECT_EQ(finegrid(config, true, {0, 0, 70}).rates, std::vector<float>{70});
}

// The height is the last observed value plus the offset minus slope times duration: 200 - 2 - 40 ·
// 0.25 = 188. In level mode the last term is absent, leaving 198.
TEST(CandidateHeight, MeasuredFromTheLastObservedValue)
{
    searchframe frame;
    frame.lastobserved = 200;
    frame.duration = 0.25f;
    frame.levelslope = false;
    EXPECT_EQ(bits(candidateheight(frame, 40, -2)), bits(188.0f));
    frame.levelslope = true;
    EXPECT_EQ(bits(candidateheight(frame, 0, -2)), bits(198.0f));
}

TEST(CandidateHeight, LevelSlopeLeavesTheSlopeTermOut)
{
    // 0 · infinity would make the height not a number if the term were kept.
    searchframe frame;
    frame.lastobserved = 200;
    frame.duration = std::numeric_limits<float>::infinity();
    frame.levelslope = true;
    EXPECT_EQ(bits(candidateheight(frame, 0, -2)), bits(198.0f));
}

} // namespace
