// The lower bound on a candidate's error must never pass the error itself:
// a bound that did would skip a candidate that could win. Each check asks
// the bound whether the candidate is sure to reach the smallest limit above
// its own error (the next double above the kernel's sum, the next float
// above an error from sse); it must answer no, for single candidates and
// for whole rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "fit/errorbound.hpp"
#include "fit/fastscoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "fit/sse.hpp"
#include "model/qta.hpp"
#include "model/transient.hpp"
#include "support/laneinputs.hpp"
#include "support/randomsearch.hpp"

namespace {

using namespace randomsearch;

std::vector<double> decaycolumn(float rate, const std::vector<float>& elapsed)
{
    std::vector<double> decay(elapsed.size());
    for (std::size_t i = 0; i < elapsed.size(); ++i)
        decay[i] = decayfactor(rate, elapsed[i]);
    return decay;
}

// The bound of one rate, its sums taken in `pieces` consecutive parts as a
// long contour's are.
ratebound boundof(const contour& data, const std::vector<float>& elapsed, float rate,
                  const motionstate& initial, std::size_t pieces = 1)
{
    const std::vector<double> decay = decaycolumn(rate, elapsed);
    ratesums sums(rate, initial);
    const std::size_t n = elapsed.size();
    const std::size_t step = std::max<std::size_t>(1, n / pieces);
    for (std::size_t first = 0; first < n; first += step) {
        const std::size_t count = std::min(step, n - first);
        sums.add(elapsed.data() + first, data.observed.data() + first, decay.data() + first, count);
    }
    return sums.finish(scaleofsamples(elapsed.data(), data.observed.data(), n));
}

double justabove(double sum)
{
    return std::nextafter(sum, std::numeric_limits<double>::infinity());
}

double justabove(float error)
{
    return static_cast<double>(std::nextafter(error, infinite));
}

// Checks every candidate of one row (a slope and a rate) whose error is a
// finite number, one by one and as a row. Returns the number checked.
template <typename error>
int checkrow(const rowbound& row, const std::vector<float>& heights, const std::vector<error>& errors,
             std::size_t samplecount, const std::string& where)
{
    int checked = 0;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    error least = std::numeric_limits<error>::infinity();
    for (std::size_t j = 0; j < heights.size(); ++j) {
        lo = std::min(lo, static_cast<double>(heights[j]));
        hi = std::max(hi, static_cast<double>(heights[j]));
        if (!std::isfinite(errors[j]))
            continue;
        least = std::min(least, errors[j]);
        ++checked;
        EXPECT_FALSE(cannotreach(row, heights[j], reachthreshold(justabove(errors[j]), samplecount)))
            << where << ", height " << heights[j] << ": error " << errors[j];
    }
    if (checked > 0) {
        EXPECT_FALSE(rowcannotreach(row, rowlowest(row, lo, hi), lo, hi,
                                    reachthreshold(justabove(least), samplecount)))
            << where << ": least error " << least << " of the row " << lo << " to " << hi;
    }
    return checked;
}

TEST(ErrorBound, NeverAboveThePlainErrorOverTheDifferentialCases)
{
    // The cases of the differential test of the fast search, every
    // candidate's error from qta and sse.
    const unsigned long seed = fromenvironment("CURVORO_DIFFERENTIAL_SEED", 20261222);
    const unsigned long cases = fromenvironment("CURVORO_DIFFERENTIAL_CASES", 10000);
    randominput random(seed);
    long checked = 0;
    for (unsigned long c = 0; c < cases && !HasFailure(); ++c) {
        const differentialcase drawn = random.differential();
        const contour& data = drawn.data;
        const fitconfig& config = drawn.config;
        const searchframe frame = drawn.frame();
        const searchgrid& grid = drawn.grid;

        const std::vector<float> elapsed = elapsedtimes(data.times);
        for (const float rate : grid.rates) {
            const ratebound bound = boundof(data, elapsed, rate, config.initial);
            if (!bound.usable)
                continue;
            for (const float slope : grid.slopes) {
                std::vector<float> heights;
                std::vector<float> errors;
                for (const float offset : grid.offsets) {
                    heights.push_back(candidateheight(frame, slope, offset));
                    errors.push_back(
                        sse(data.observed, qta(data.times, {slope, heights.back(), rate}, config.initial)));
                }
                std::ostringstream where;
                where << "case " << c << " of seed " << seed << ", slope " << slope << ", rate " << rate;
                checked += checkrow(boundrow(bound, slope), heights, errors, data.times.size(), where.str());
            }
        }
    }
    RecordProperty("candidates", static_cast<int>(checked));
}

// Contours beyond what the differential test draws: offsets far from
// zero, values near the float range or subnormal, all times equal.
contour adversarial(randominput& random)
{
    contour data = random.samples();
    const std::size_t n = data.times.size();
    switch (random.uniform(0, 5)) {
    case 0:
        for (float& value : data.observed)
            value += random.real(1e6f, 1e7f);
        break;
    case 1:
        for (float& value : data.observed)
            value = random.real(-1.0f, 1.0f) * 3e38f;
        break;
    case 2:
        for (float& value : data.observed)
            value = random.real(-1.0f, 1.0f) * 1e-40f;
        break;
    case 3:
        std::fill(data.times.begin(), data.times.end(), random.real(-3, 3));
        break;
    default:
        break;
    }
    data.times.resize(n);
    return data;
}

float adversarialrate(randominput& random)
{
    switch (random.uniform(0, 6)) {
    case 0:
        return 0.0f;
    case 1:
        return random.real(1e-30f, 1e-20f); // tiny
    case 2:
        return random.real(1e3f, 1e5f); // huge
    case 3:
        return random.real(-60, 0); // growing transients
    case 4:
        return random.anyfloat();
    default:
        return random.real(0, 100);
    }
}

TEST(ErrorBound, NeverAboveTheKernelSumOverAMillionCandidates)
{
    const unsigned long seed = fromenvironment("CURVORO_DIFFERENTIAL_SEED", 20261222) + 3;
    const long wanted = static_cast<long>(fromenvironment("CURVORO_BOUND_CANDIDATES", 1000000));
    const lanekernel kernel = bestlanekernel();
    randominput random(seed);
    long checked = 0;
    long c = 0;
    for (; checked < wanted && !HasFailure(); ++c) {
        contour data = random.chance(0.5) ? random.samples() : adversarial(random);
        const std::size_t n = data.times.size();
        const std::vector<float> elapsed = elapsedtimes(data.times);
        const motionstate initial = random.initial(data);
        const float rate = adversarialrate(random);
        auto drawslope = [&] {
            return random.chance(0.6)   ? std::round(random.real(-400, 400))
                   : random.chance(0.5) ? random.real(-1e6f, 1e6f)
                                        : random.anyfloat();
        };
        // Now and then the observed values are the kernel's own curve for
        // the first lane of the first slope, a few of them moved by an ulp
        // or two: there the curve's rounding is all there is to the error,
        // and an allowance too small for it shows.
        const bool exactfit = random.chance(0.3);
        const float fitslope = drawslope();
        const float fitheight = data.observed.back() + random.real(-30, 30);
        if (exactfit) {
            data.observed = qta(data.times, {fitslope, fitheight, rate}, initial);
            for (float& value : data.observed)
                if (random.chance(0.2))
                    value = std::nextafter(value, random.chance(0.5) ? infinite : -infinite);
        }
        const ratebound bound =
            boundof(data, elapsed, rate, initial, static_cast<std::size_t>(random.uniform(1, 3)));
        if (!bound.usable)
            continue;
        const std::vector<double> decay = decaycolumn(rate, elapsed);
        for (int s = 0; s < 4; ++s) {
            const float slope = exactfit && s == 0 ? fitslope : drawslope();
            laneinput input = laneinputfor(data, elapsed, slope, initial);
            input.sharedrate = true;
            input.usedlanes = (1u << lanecount) - 1;
            std::vector<float> heights;
            const float centre = random.chance(0.7) ? data.observed.back() : random.anyfloat();
            const float spread = random.chance(0.8) ? random.real(0, 30) : random.real(0, 1e7f);
            for (int lane = 0; lane < lanecount; ++lane) {
                heights.push_back(exactfit && s == 0 && lane == 0 ? fitheight
                                                                  : centre + random.real(-spread, spread));
                input.decay[lane] = decay.data();
                input.height[lane] = heights.back();
                input.rate[lane] = rate;
                input.abandonat[lane] = std::numeric_limits<double>::quiet_NaN(); // never stop
            }
            laneoutput output;
            kernel(input, output);
            const std::vector<double> errors(output.sums, output.sums + lanecount);
            std::ostringstream where;
            where << "case " << c << " of seed " << seed << ", " << n << " samples, slope " << slope
                  << ", rate " << rate;
            checked += checkrow(boundrow(bound, slope), heights, errors, n, where.str());
        }
    }
    RecordProperty("candidates", static_cast<int>(checked));
    EXPECT_GE(checked, wanted);
}

TEST(ErrorBound, TightToTheLastUlp)
{
    // A flat curve at b = 2^-24·(1 + 2^-10) against values 1 + 2^-23: each
    // difference lies just below the midpoint above 1, so the kernel rounds
    // it down to 1 and its sum, 4, falls short of the exact one by nearly
    // the whole float rounding that the bound allows for. The bound must
    // stay at or below the sum, and still rule out the float below 4.
    const float height = 0x1p-24f * (1.0f + 0x1p-10f);
    contour data;
    data.times = {0.0f, 0.01f, 0.02f, 0.03f};
    data.observed.assign(4, 1.0f + 0x1p-23f);
    const motionstate initial{height, 0, 0};
    const float rate = 30.0f;
    const std::vector<float> elapsed = elapsedtimes(data.times);
    const std::vector<double> decay = decaycolumn(rate, elapsed);

    laneinput input = laneinputfor(data, elapsed, 0.0f, initial);
    input.sharedrate = true;
    input.usedlanes = 1;
    input.height[0] = height;
    input.rate[0] = rate;
    for (const double*& column : input.decay)
        column = decay.data();
    laneoutput output;
    bestlanekernel()(input, output);
    const double sum = output.sums[0];
    ASSERT_EQ(sum, 4.0);
    ASSERT_EQ(sse(data.observed, qta(data.times, {0, height, rate}, initial)), 4.0f);

    const rowbound row = boundrow(boundof(data, elapsed, rate, initial), 0.0f);
    EXPECT_FALSE(cannotreach(row, height, reachthreshold(justabove(sum), 4)));
    EXPECT_TRUE(cannotreach(row, height, reachthreshold(static_cast<double>(std::nextafter(4.0f, 0.0f)), 4)));
    const double b = static_cast<double>(height);
    EXPECT_FALSE(rowcannotreach(row, rowlowest(row, b, b), b, b, reachthreshold(justabove(sum), 4)));
}

TEST(ErrorBound, NotUsableWhenASumIsNotFinite)
{
    const float values[] = {infinite, -infinite, notanumber};
    for (const float special : values) {
        contour data;
        data.times = {0.0f, 0.01f, 0.02f};
        data.observed = {200.0f, special, 201.0f};
        EXPECT_FALSE(boundof(data, elapsedtimes(data.times), 10.0f, {200, 0, 0}).usable) << special;
        data.observed = {200.0f, 200.0f, 201.0f};
        data.times[1] = special;
        EXPECT_FALSE(boundof(data, elapsedtimes(data.times), 10.0f, {200, 0, 0}).usable) << special;
    }
    contour data;
    data.times = {0.0f, 1.0f, 2.0f};
    data.observed = {200.0f, 200.0f, 201.0f};
    // exp(800) is beyond double.
    EXPECT_FALSE(boundof(data, elapsedtimes(data.times), -400.0f, {200, 0, 0}).usable);
    EXPECT_TRUE(boundof(data, elapsedtimes(data.times), 40.0f, {200, 0, 0}).usable);
}

} // namespace
