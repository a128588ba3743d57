// The lower bound on several syllables' errors together must never pass
// their sum: a bound that did would skip a candidate that could win. And
// it must be close to the sum where the candidate is far from the data, or
// it would skip nothing.

#include "fit/summedbound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/errorbound.hpp"
#include "fit/sse.hpp"
#include "model/qta.hpp"
#include "model/transient.hpp"
#include "support/randomsearch.hpp"

namespace {

using namespace randomsearch;

struct syllable {
    contour data;
    motionstate initial;
    std::vector<float> elapsed;
};

std::vector<float> elapsedof(const contour& data)
{
    std::vector<float> elapsed(data.times.size());
    for (std::size_t i = 0; i < elapsed.size(); ++i)
        elapsed[i] = data.times[i] - data.times[0];
    return elapsed;
}

ratebound boundof(const syllable& one, float rate)
{
    std::vector<double> decay(one.elapsed.size());
    for (std::size_t i = 0; i < decay.size(); ++i)
        decay[i] = decayfactor(rate, one.elapsed[i]);
    ratesums sums(rate, one.initial);
    sums.add(one.elapsed.data(), one.data.observed.data(), decay.data(), decay.size());
    return sums.finish(scaleofsamples(one.elapsed.data(), one.data.observed.data(), decay.size()));
}

// The sum of the syllables' errors as the program computes each (qta's
// curve from the syllable's own start, sse), added without rounding error
// to speak of; NaN when one of them is not finite.
long double errorsum(const std::vector<syllable>& group, const target& goal)
{
    long double sum = 0.0L;
    for (const syllable& one : group) {
        const float error = sse(one.data.observed, qta(one.data.times, goal, one.initial));
        if (!std::isfinite(error))
            return std::nanl("");
        sum += static_cast<long double>(error);
    }
    return sum;
}

summedbound summedof(const std::vector<syllable>& group, float rate, double largestslope,
                     double largestheight)
{
    summedbound sum;
    for (const syllable& one : group)
        addsyllablebound(sum, boundof(one, rate), one.data.times.size(), largestslope, largestheight);
    return sum;
}

TEST(SummedBound, NeverAboveTheErrorsItBounds)
{
    randominput random(fromenvironment("CURVORO_TEST_SEED", 20270101));
    int checked = 0;
    // Cases where the bound says something: at least half the errors.
    int telling = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        std::vector<syllable> group(static_cast<std::size_t>(random.uniform(1, 8)));
        for (syllable& one : group) {
            one.data = random.samples();
            one.initial = random.initial(one.data);
            one.elapsed = elapsedof(one.data);
        }
        const float rate = random.chance(0.9) ? std::round(random.real(1, 150)) : random.anyfloat();
        const std::vector<float> slopes = random.sequence(1.0f, 41);
        const std::vector<float> heights = random.sequence(1.0f, 11);
        double largestslope = 0.0, largestheight = 0.0;
        for (const float slope : slopes)
            largestslope = std::max(largestslope, std::fabs(static_cast<double>(slope)));
        for (const float height : heights)
            largestheight = std::max(largestheight, std::fabs(static_cast<double>(height)));
        // Two halves added apart and then together, as a corpus's are.
        std::vector<syllable> first(group.begin(), group.begin() + static_cast<long>(group.size() / 2));
        std::vector<syllable> second(group.begin() + static_cast<long>(group.size() / 2), group.end());
        summedbound sum = summedof(first, rate, largestslope, largestheight);
        addsummedbound(sum, summedof(second, rate, largestslope, largestheight));
        for (const float slope : slopes)
            for (const float height : heights) {
                const long double errors = errorsum(group, {slope, height, rate});
                const double bound = lowesterror(sum, slope, height);
                EXPECT_FALSE(std::isnan(bound));
                if (std::isnan(errors))
                    continue;
                ++checked;
                if (static_cast<long double>(bound) >= 0.5L * errors)
                    ++telling;
                EXPECT_LE(static_cast<long double>(bound), errors)
                    << "trial " << trial << " slope " << slope << " height " << height << " rate " << rate;
            }
    }
    EXPECT_GT(checked, 5000);
    EXPECT_GT(telling, checked / 4) << checked;
}

// A syllable whose observed values are its own curve from its start: its
// errors are roundings alone, and the bound must stay at or below them.
TEST(SummedBound, CurvesOfTheirOwnTargetsKeepTheBoundAtTheirRoundings)
{
    std::vector<syllable> group;
    for (int s = 0; s < 8; ++s) {
        syllable one;
        for (int i = 0; i < 25; ++i)
            one.data.times.push_back(0.37f + 0.01f * static_cast<float>(i));
        one.initial = {180.0f + static_cast<float>(s), -40.0f * static_cast<float>(s), 900.0f};
        one.data.observed = qta(one.data.times, {-150.0f, 210.0f, 33.0f}, one.initial);
        one.elapsed = elapsedof(one.data);
        group.push_back(one);
    }
    const summedbound sum = summedof(group, 33.0f, 170.0f, 215.0f);
    for (const float slope : {-150.0f, -149.0f, -151.0f})
        for (const float height : {210.0f, 209.0f, 211.0f}) {
            const long double errors = errorsum(group, {slope, height, 33.0f});
            EXPECT_LE(static_cast<long double>(lowesterror(sum, slope, height)), errors)
                << slope << " " << height;
        }
}

// Pitch-like syllables with noise, and candidates some steps from their
// target: the bound is within half a percent of the errors.
TEST(SummedBound, CloseToTheErrorsOfCandidatesAwayFromTheData)
{
    randominput random(7);
    std::vector<syllable> group;
    const target planted{120.0f, 190.0f, 28.0f};
    for (int s = 0; s < 200; ++s) {
        syllable one;
        const int n = random.uniform(10, 30);
        for (int i = 0; i < n; ++i)
            one.data.times.push_back(static_cast<float>(s) + 0.01f * static_cast<float>(i));
        one.initial = {random.real(150, 230), random.real(-500, 500), random.real(-5000, 5000)};
        one.data.observed = qta(one.data.times, planted, one.initial);
        for (float& value : one.data.observed)
            value += random.real(-1, 1);
        one.elapsed = elapsedof(one.data);
        group.push_back(one);
    }
    const summedbound sum = summedof(group, planted.rate, 140.0, 195.0);
    for (const float slope : {100.0f, 110.0f, 140.0f})
        for (const float height : {185.0f, 193.0f, 195.0f}) {
            const long double errors = errorsum(group, {slope, height, planted.rate});
            const double bound = lowesterror(sum, slope, height);
            EXPECT_LE(static_cast<long double>(bound), errors);
            EXPECT_GE(static_cast<long double>(bound), 0.995L * errors) << slope << " " << height;
        }
}

} // namespace
