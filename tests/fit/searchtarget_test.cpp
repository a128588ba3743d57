#include "fit/searchtarget.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fit/scoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "fit/sse.hpp"
#include "model/qta.hpp"
#include "support/bits.hpp"
#include "support/casename.hpp"

namespace {

contour evenlysampled(int count, float step, const target& goal, const motionstate& initial)
{
    contour data;
    for (int i = 0; i < count; ++i)
        data.times.push_back(static_cast<float>(i) * step);
    data.observed = qta(data.times, goal, initial);
    return data;
}

fitconfig searchedconfig()
{
    fitconfig config;
    config.slopemin = -200;
    config.slopemax = 200;
    config.heightmin = -20;
    config.heightmax = 20;
    config.ratemin = 0;
    config.ratemax = 80;
    config.ratefixed = 0;
    config.initial = {180, 0, 0};
    return config;
}

TEST(SearchTarget, RecoversTheTargetOfAModelCurve)
{
    const fitconfig config = searchedconfig();
    const contour data = evenlysampled(40, 0.01f, {60, 175, 35}, config.initial);
    const searchoutcome outcome = searchtarget(config, data);
    ASSERT_EQ(outcome.status, searchstatus::found);
    // Slope and rate lie on the fine grid. The height is derived in float
    // from the offset and the last sample, so it comes out a few ulps
    // above 175, and the error is what those ulps leave.
    EXPECT_EQ(bits(outcome.best.slope), bits(60.0f));
    EXPECT_EQ(bits(outcome.best.rate), bits(35.0f));
    EXPECT_EQ(bits(outcome.best.height), 0x432f0010u); // 175.000244
    EXPECT_EQ(bits(outcome.besterror), 0x35e28800u);   // 1.68778934e-06
}

TEST(SearchTarget, BestErrorIsTheErrorOfTheReturnedTarget)
{
    // The driver regenerates the best curve from the returned target; its
    // error must be besterror to the bit, in both slope modes.
    for (const float slopemax : {200.0f, -180.0f}) {
        fitconfig config = searchedconfig();
        config.slopemax = slopemax;
        contour data = evenlysampled(25, 0.01f, {-30, 190, 20}, config.initial);
        data.observed[7] += 0.37f;
        const searchoutcome outcome = searchtarget(config, data);
        ASSERT_EQ(outcome.status, searchstatus::found);
        const auto curve = qta(data.times, outcome.best, config.initial);
        EXPECT_EQ(bits(sse(data.observed, curve)), bits(outcome.besterror)) << slopemax;
    }
}

TEST(SearchTarget, FirstOfEqualErrorsWinsAndTheFinePhaseDoesNotMoveIt)
{
    // Slope held at 0 and rate held at 0: every curve is exactly the initial
    // level (level - height is exact for heights near it), so every error is
    // equal and the first coarse candidate must stay the best.
    fitconfig config = searchedconfig();
    config.slopemin = -10;
    config.slopemax = 10;
    config.ratefixed = 1;
    config.ratemin = 0;
    contour data = evenlysampled(10, 0.01f, {0, 180, 0}, config.initial);
    data.observed[3] = 181;
    const searchoutcome outcome = searchtarget(config, data);
    ASSERT_EQ(outcome.status, searchstatus::found);
    EXPECT_EQ(bits(outcome.best.slope), bits(0.0f));
    EXPECT_EQ(bits(outcome.best.rate), bits(0.0f));
    EXPECT_EQ(bits(outcome.best.height), bits(data.observed.back() + -15.0f));
    EXPECT_EQ(bits(outcome.besterror), bits(1.0f));
}

TEST(SearchTarget, LevelSlopeHoldsTheSlopeOutsideTheRange)
{
    fitconfig config = searchedconfig();
    config.slopemin = 50;
    config.slopemax = 80;
    const contour data = evenlysampled(30, 0.01f, {0, 185, 30}, config.initial);
    const searchoutcome outcome = searchtarget(config, data);
    ASSERT_EQ(outcome.status, searchstatus::found);
    EXPECT_EQ(bits(outcome.best.slope), bits(0.0f));
}

struct narrowcase {
    const char* name;
    float slopemin, slopemax, heightmin, heightmax, ratemin, ratemax;
    int ratefixed;
    searchstatus expected;
};

class SearchWithoutAWinner : public testing::TestWithParam<narrowcase> {};

TEST_P(SearchWithoutAWinner, ReportsWhy)
{
    const narrowcase& c = GetParam();
    fitconfig config = searchedconfig();
    config.slopemin = c.slopemin;
    config.slopemax = c.slopemax;
    config.heightmin = c.heightmin;
    config.heightmax = c.heightmax;
    config.ratemin = c.ratemin;
    config.ratemax = c.ratemax;
    config.ratefixed = c.ratefixed;
    const contour data = evenlysampled(12, 0.01f, {0, 185, 30}, config.initial);
    EXPECT_EQ(searchtarget(config, data).status, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchWithoutAWinner,
    testing::Values(
        narrowcase{"OffsetRangeSevenAndAHalf", -100, 100, 0, 7.5f, 0, 50, 0, searchstatus::rangetoonarrow},
        narrowcase{"RateRangeFifteen", -100, 100, -10, 10, 0, 15, 0, searchstatus::rangetoonarrow},
        narrowcase{"ReversedSlopeRange", 100, -100, -10, 10, 0, 50, 0, searchstatus::rangetoonarrow},
        // A held rate needs no rate range; a held slope no slope range.
        narrowcase{"HeldRateNarrowRange", -100, 100, -10, 10, 30, 30, 1, searchstatus::found},
        narrowcase{"LevelSlopeReversed", 10, -10, -10, 10, 0, 50, 0, searchstatus::found}),
    casename{});

TEST(SearchWithoutAWinner, EveryErrorNotANumber)
{
    const fitconfig config = searchedconfig();
    contour data = evenlysampled(12, 0.01f, {0, 185, 30}, config.initial);
    data.observed[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(searchtarget(config, data).status, searchstatus::nofiniteerror);
}

TEST(ScoreGrid, NotANumberNeverWins)
{
    // A rate of 1e20 overflows the coefficients: the curve, and so the
    // error, is not a number. Scoring it first changes nothing.
    const contour data = evenlysampled(5, 0.1f, {0, 100, 5}, {110, 0, 0});
    const searchframe frame = makesearchframe(fitconfig{}, data.times, data.observed);
    searchbest withnan{{}, startingerror};
    scoregrid(frame, {{0}, {-3, 0}, {1e20f, 7, 5}}, withnan);
    searchbest without{{}, startingerror};
    scoregrid(frame, {{0}, {-3, 0}, {7, 5}}, without);
    EXPECT_EQ(bits(withnan.error), bits(without.error));
    EXPECT_EQ(bits(withnan.point.offset), bits(without.point.offset));
    EXPECT_EQ(bits(withnan.point.rate), bits(without.point.rate));

    searchbest none{{}, startingerror};
    scoregrid(frame, {{0}, {0}, {1e20f}}, none);
    EXPECT_EQ(bits(none.error), bits(startingerror));
}

TEST(ScoreGrid, ErrorsAtOrAboveTheStartingErrorNeverWin)
{
    contour data = evenlysampled(4, 1.0f, {0, 0, 0}, {0, 0, 0});
    data.observed = {0, 0, 0, 2e10f}; // square 4e20 lies above 1e20
    const searchframe frame = makesearchframe(fitconfig{}, data.times, data.observed);
    searchbest best{{}, startingerror};
    scoregrid(frame, {{0}, {-2e10f}, {0}}, best);
    EXPECT_EQ(bits(best.error), bits(startingerror));
}

} // namespace
