/*
 * Runs fitcontour on contours held in memory, built by qta itself so the right answer is known.
 * One test recovers the target that made the samples; the other feeds bad ranges and samples and
 * expects a particular failure for each. Both start from the same config and change only what a
 * case needs.
 */
#include "driver/fitcontour.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "model/qta.hpp"
#include "support/bits.hpp"

namespace {

fitconfig risingconfig()
{
    return {-300, 300, -20, 20, 10, 80, 0, {196, 0, 0}};
}

// Times are i * 0.01, so 40 samples run from 0 to 0.39. The target's slope 60 and rate 30 lie
// inside the ranges of risingconfig, and the start state {196, 0, 0} must equal the config's, or
// the search could not reproduce the samples.
contour modelcontour(int count)
{
    contour data;
    for (int i = 0; i < count; ++i)
        data.times.push_back(static_cast<float>(i) * 0.01f);
    data.observed = qta(data.times, {60, 205, 30}, {196, 0, 0});
    return data;
}

TEST(FitContour, GivesTheFiguresAndTheCurveOfTheBestTarget)
{
    const contour data = modelcontour(40);
    const contourfit fit = fitcontour(risingconfig(), data);
    ASSERT_EQ(fit.status, failure::none);
    EXPECT_EQ(bits(fit.figures.best.slope), bits(60.0f));
    EXPECT_EQ(bits(fit.figures.best.rate), bits(30.0f));
    // Recomputed from the target found, height included, so the curve must match the reported
    // figures bit for bit.
    const std::vector<float> curve = qta(data.times, fit.figures.best, {196, 0, 0});
    ASSERT_EQ(fit.curve.size(), curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i)
        EXPECT_EQ(bits(fit.curve[i]), bits(curve[i])) << i;
}

// What a run directory's readers refuse is refused here with the same
// failure, before any search.
TEST(FitContour, RefusesWhatARunDirectoryWouldRefuse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct refusal {
        const char* name;
        fitconfig config;
        contour data;
        failure expected;
    };
    contour twosamples = modelcontour(2);
    // Only the observed values become NaN; the times stay finite and ten samples are enough, so
    // the count is not what refuses it.
    contour nansamples = modelcontour(10);
    for (float& value : nansamples.observed)
        value = nan;
    fitconfig beyond = risingconfig();
    beyond.heightmax = 1e30f;
    fitconfig notanumber = risingconfig();
    notanumber.slopemin = nan;
    // The range -3 to 3 is finite and in order, hence a failure other than configranges.
    fitconfig narrow = risingconfig();
    narrow.heightmin = -3;
    narrow.heightmax = 3;
    const refusal refusals[] = {
        {"range beyond the limit", beyond, modelcontour(40), failure::configranges},
        {"range not a number", notanumber, modelcontour(40), failure::configranges},
        {"two samples", risingconfig(), twosamples, failure::datatoofew},
        {"no samples", risingconfig(), contour{}, failure::datatoofew},
        {"offsets too narrow", narrow, modelcontour(40), failure::rangetoonarrow},
        {"not-a-number samples", risingconfig(), nansamples, failure::nofiniteerror},
    };
    for (const refusal& r : refusals)
        EXPECT_EQ(fitcontour(r.config, r.data).status, r.expected) << r.name;
}

} // namespace
