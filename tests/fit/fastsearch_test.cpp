// The fast scoring against the plain one (qta then sse for every candidate
// in scoring order) on seeded random inputs: the same best point and the
// same error bits, for every kernel this processor can run and both ways
// of scoring a phase (bounded, and in order as small grids are).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "fit/fastscoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchtarget.hpp"
#include "fit/sse.hpp"
#include "model/qta.hpp"
#include "model/transient.hpp"
#include "support/bits.hpp"
#include "support/laneinputs.hpp"
#include "support/randomsearch.hpp"

namespace {

using namespace randomsearch;

// The error is printed in decimal and as hex bits, because the stream's default six digits can
// show two neighbouring floats as the same number.
std::string describe(const searchbest& best)
{
    std::ostringstream text;
    text << "slope " << best.point.slope << " offset " << best.point.offset << " rate " << best.point.rate
         << " error " << best.error << " (bits " << std::hex << bits(best.error) << ")";
    return text.str();
}

struct namedpath {
    const char* name;
    scoringpath path;
};

// These two paths are forced on every grid whatever its size; scoringpath::chosen is covered by
// the whole-search test below.
const namedpath paths[] = {{"bounded", scoringpath::bounded}, {"in order", scoringpath::inorder}};

// The point is compared by bits, so 0 and -0 differ, and a result with the right error but taken
// from another candidate does not pass.
bool same(const searchbest& a, const searchbest& b)
{
    return bits(a.point.slope) == bits(b.point.slope) && bits(a.point.offset) == bits(b.point.offset) &&
           bits(a.point.rate) == bits(b.point.rate) && samefloat(a.error, b.error);
}

// Each case is scored once by scoregrid and then by every kernel on both paths, all from the same
// starting best. One generator runs through all the cases, so reaching a reported case again takes
// the same seed and a case count greater than its number.
TEST(FastSearch, EveryKernelMatchesThePlainScoring)
{
    const unsigned long seed = fromenvironment("CURVORO_DIFFERENTIAL_SEED", 20261222);
    const unsigned long cases = fromenvironment("CURVORO_DIFFERENTIAL_CASES", 10000);
    const std::vector<namedkernel> kernels = runnablelanekernels();
    randominput random(seed);

    for (unsigned long c = 0; c < cases; ++c) {
        const differentialcase drawn = random.differential();
        const contour& data = drawn.data;
        const searchframe frame = drawn.frame();
        const searchgrid& grid = drawn.grid;

        // A best error carried in from an earlier phase decides which
        // groups may stop early; ties with it must not win.
        searchbest start{{1, 2, 3}, startingerror};
        if (drawn.carried != carriedbest::none) {
            searchbest probe{{}, startingerror};
            // The probe scores the last slope with all offsets and rates, so its error is one that
            // the full grid meets again. With no slopes it uses 0, since back() on an empty vector
            // is undefined.
            scoregrid(frame, {{grid.slopes.empty() ? 0.0f : grid.slopes.back()}, grid.offsets, grid.rates},
                      probe);
            // If the probe's best is 4, an equal carry starts at 4, which that candidate only
            // ties. The other carry starts at the next float above 4, which it beats by one unit
            // in the last place, so a group stopped slightly too early would lose a winner.
            start.error =
                drawn.carried == carriedbest::equal ? probe.error : std::nextafter(probe.error, infinite);
        }

        searchbest expected = start;
        scoregrid(frame, grid, expected);
        for (const namedkernel& kernel : kernels) {
            for (const namedpath& path : paths) {
                searchbest got = start;
                // A new cache for each run, so that no kernel or path reads exponentials or bounds
                // left by the one before it.
                ratecache cache(frame);
                fastscoregrid(frame, grid, got, kernel.kernel, cache, path.path);
                ASSERT_TRUE(same(got, expected))
                    << "kernel " << kernel.name << ", " << path.name << ", case " << c << " of seed " << seed
                    << ", " << data.times.size() << " samples\n  plain: " << describe(expected)
                    << "\n  fast:  " << describe(got);
            }
        }
    }
}

// Fills one group of lanes by hand and calls the kernel directly, so a wrong sum shows even in a
// lane that would never have won a search.
TEST(FastSearch, EveryLaneErrorIsTheCandidateError)
{
    // Below the winner: each lane's own sum, with nothing stopped early,
    // against qta and sse of that lane's candidate, over any floats.
    const unsigned long seed = fromenvironment("CURVORO_DIFFERENTIAL_SEED", 20261222) + 2;
    randominput random(seed);
    for (int c = 0; c < 3000; ++c) {
        const contour data = random.samples();
        const std::size_t n = data.times.size();
        const motionstate initial = random.initial(data);
        const bool sharedrate = random.chance(0.3);
        const float slope = random.chance(0.5) ? random.real(-300, 300) : random.anyfloat();

        const std::vector<float> elapsed = elapsedtimes(data.times);
        target goals[lanecount];
        laneinput input = laneinputfor(data, elapsed, slope, initial);
        input.sharedrate = sharedrate;
        for (double& limit : input.abandonat)
            limit = static_cast<double>(notanumber); // never reached: no lane stops

        // Groups may be partly filled, and only the lanes in use are checked afterwards.
        const int used = random.uniform(1, lanecount);
        const float sharedrateval = random.real(-20, 90);
        for (int lane = 0; lane < used; ++lane) {
            const float height =
                random.chance(0.5) ? data.observed.back() + random.real(-30, 30) : random.anyfloat();
            // With sharedrate set, every lane must carry the same rate, so that one is drawn once
            // before the loop; otherwise each lane draws its own.
            const float rate = sharedrate           ? sharedrateval
                               : random.chance(0.7) ? random.real(-20, 90)
                                                    : random.anyfloat();
            goals[lane] = {slope, height, rate};
            input.height[lane] = height;
            input.rate[lane] = rate;
            // One bit per lane in use, from the lowest up: three lanes give 1 + 2 + 4 = 7.
            input.usedlanes |= 1u << lane;
        }
        // A column per lane, unused lanes reading the first.
        std::vector<std::vector<double>> decay(lanecount, std::vector<double>(n));
        for (std::size_t lane = 0; lane < decay.size(); ++lane) {
            // goals is filled only up to used, so an unused lane must not look up its own rate; it
            // still gets a readable column of n values.
            const std::size_t from = lane < static_cast<std::size_t>(used) ? lane : 0;
            for (std::size_t i = 0; i < n; ++i)
                decay[lane][i] = decayfactor(goals[from].rate, elapsed[i]);
            // The input keeps bare pointers into decay, which is sized before the loop and must
            // outlive the kernel calls below.
            input.decay[lane] = decay[lane].data();
        }

        for (const namedkernel& kernel : runnablelanekernels()) {
            laneoutput output;
            kernel.kernel(input, output);
            for (int lane = 0; lane < used; ++lane) {
                const float expected = sse(data.observed, qta(data.times, goals[lane], initial));
                // The kernel sums in double and sse returns a float, so the sum is narrowed before
                // the two are compared.
                const float got = static_cast<float>(output.sums[lane]);
                ASSERT_TRUE(samefloat(got, expected)) << kernel.name << " case " << c << " lane " << lane
                                                      << ": " << got << " against " << expected;
            }
        }
    }
}

// Runs searchtarget from start to end with the plain scorer and then with each fast one, so the
// passing of a best point from one phase to the next is checked as well as the scoring.
TEST(FastSearch, WholeSearchMatchesThePlainSearch)
{
    const unsigned long seed = fromenvironment("CURVORO_DIFFERENTIAL_SEED", 20261222) + 1;
    const std::vector<namedkernel> kernels = runnablelanekernels();
    randominput random(seed);

    for (int c = 0; c < 300; ++c) {
        contour data = random.samples();
        // At most 30 samples are kept, and observed is cut to the same length because the two are
        // read as pairs.
        data.times.resize(std::min<std::size_t>(data.times.size(), 30));
        data.observed.resize(data.times.size());
        fitconfig config;
        config.initial = random.initial(data);
        config.slopemin = std::round(random.real(-200, 0));
        // The narrow draws stay below 40, two slopesteps of 20, and the others reach from 40 to
        // 140. The height and rate ranges below are at least one and a half of their steps wide:
        // 7.5 against 5 and 15 against 10.
        config.slopemax =
            config.slopemin + (random.chance(0.3) ? random.real(0, 39.9f) : random.real(40, 140));
        config.heightmin = std::round(random.real(-30, 0));
        config.heightmax = config.heightmin + random.real(7.5f, 40);
        config.ratemin = std::round(random.real(0, 20));
        config.ratemax = config.ratemin + random.real(15, 80);
        config.ratefixed = random.uniform(-1, 2);

        // Both phases share one cache: a held rate, and fine rates that
        // meet coarse ones, are taken from it.
        const searchoutcome expected = searchtarget(config, data, scoregrid);
        for (const namedkernel& kernel : kernels) {
            for (const scoringpath path : {scoringpath::chosen, scoringpath::bounded, scoringpath::inorder}) {
                // The scorer is made anew for every search, with the kernel and path under test.
                const searchoutcome got = searchtarget(config, data, fastscorer(kernel.kernel, path));
                const std::string where = std::string(kernel.name) + " path " +
                                          std::to_string(static_cast<int>(path)) + " case " +
                                          std::to_string(c);
                // A different status ends the test at once, as the best points would then not be
                // comparable; the checks after it go on, so that one failure shows every field
                // that differs.
                ASSERT_EQ(got.status, expected.status) << where;
                EXPECT_EQ(bits(got.best.slope), bits(expected.best.slope)) << where;
                EXPECT_EQ(bits(got.best.height), bits(expected.best.height)) << where;
                EXPECT_EQ(bits(got.best.rate), bits(expected.best.rate)) << where;
                EXPECT_TRUE(samefloat(got.besterror, expected.besterror)) << where;
            }
        }
    }
}

TEST(FastSearch, LargeRateGridsBeyondTheTableBudget)
{
    // Many samples times many rates: the exponentials are built per group
    // of rates instead of once per phase, with the same outcome.
    randominput random(7);
    contour data;
    // A table holds at most 2^20 = 1,048,576 doubles. At 70000 samples, 14 rates still fit whole
    // with 980,000 values, while 15 would need 1,050,000.
    for (int i = 0; i < 70000; ++i) {
        data.times.push_back(static_cast<float>(i) * 0.001f);
        data.observed.push_back(200.0f + random.real(-3, 3));
    }
    fitconfig config;
    config.initial = {200, 0, 0};
    const searchframe frame = makesearchframe(config, data.times, data.observed);
    // One slope and two offsets keep the number of candidates small, so the size of the work comes
    // from the samples and the rates.
    const searchgrid grid{{0}, {-1, 0}, finesequence(30, 30)};
    searchbest expected{{}, startingerror};
    scoregrid(frame, grid, expected);
    for (const namedkernel& kernel : runnablelanekernels()) {
        for (const namedpath& path : paths) {
            searchbest got{{}, startingerror};
            ratecache cache(frame);
            fastscoregrid(frame, grid, got, kernel.kernel, cache, path.path);
            // A mismatch does not stop the loops, so one run shows which kernels and paths
            // disagree.
            EXPECT_TRUE(same(got, expected)) << kernel.name << ", " << path.name << "\n"
                                             << describe(expected) << "\n"
                                             << describe(got);
        }
    }
}

} // namespace
