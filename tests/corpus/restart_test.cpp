// The restart rule: which syllable carries the state of the one before,
// and why one restarts.

#include "corpus/restart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/casename.hpp"

namespace {

struct restartcase {
    const char* name;
    std::optional<chainlink> before;
    std::optional<float> firsttime;
    std::optional<double> maxgap;
    startkind kind;
    restartreason reason;
};

const chainlink ended{false, {190.0f, 1.5f, -3.0f}, 0.25f};

// Ends at 0.27 s: 0.3 - 0.27 is a little more than 0.03 as floats.
const chainlink endedat027{false, {190.0f, 1.5f, -3.0f}, 0.27f};

chainlink with(bool failed, float level)
{
    chainlink link = ended;
    link.failed = failed;
    link.finalstate.level = level;
    return link;
}

class Restart : public testing::TestWithParam<restartcase> {};

TEST_P(Restart, KindAndReason)
{
    const restartcase& c = GetParam();
    const startdecision decided = decidestart(c.before, c.firsttime, c.maxgap);
    EXPECT_EQ(decided.kind, c.kind);
    EXPECT_EQ(decided.reason, c.reason);
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, Restart,
    testing::Values(
        restartcase{"First", std::nullopt, 0.5f, std::nullopt, startkind::own, restartreason::none},
        restartcase{"Carried", ended, 0.26f, std::nullopt, startkind::carried, restartreason::none},
        restartcase{"SameInstant", ended, 0.25f, 0.0, startkind::carried, restartreason::none},
        restartcase{"BeforeFailed", with(true, 190.0f), 0.26f, std::nullopt, startkind::restarted,
                    restartreason::failed},
        restartcase{"NotANumber", with(false, nan), 0.26f, std::nullopt, startkind::restarted,
                    restartreason::nonfinite},
        restartcase{"Infinite", with(false, inf), 0.26f, std::nullopt, startkind::restarted,
                    restartreason::nonfinite},
        // Back in time restarts with or without a largest gap.
        restartcase{"Backward", ended, 0.1f, std::nullopt, startkind::restarted, restartreason::backward},
        restartcase{"BackwardWithinGap", ended, 0.2f, 0.05, startkind::restarted, restartreason::backward},
        restartcase{"WithinGap", ended, 0.3f, 0.06, startkind::carried, restartreason::none},
        restartcase{"PastGap", ended, 0.35f, 0.05, startkind::restarted, restartreason::gap},
        restartcase{"AnyGap", ended, 100.0f, std::nullopt, startkind::carried, restartreason::none},
        // A pause of exactly the limit, as the times' floats give it, is
        // within it; a frame more is not.
        restartcase{"ExactlyTheLimit", endedat027, 0.3f, 0.03, startkind::carried, restartreason::none},
        restartcase{"WithinTheTolerance", endedat027, 0.3009f, 0.03, startkind::carried, restartreason::none},
        restartcase{"BeyondTheTolerance", endedat027, 0.3011f, 0.03, startkind::restarted,
                    restartreason::gap},
        restartcase{"AFrameBeyondTheLimit", endedat027, 0.31f, 0.03, startkind::restarted,
                    restartreason::gap},
        // Data without a first record: the fit refuses it.
        restartcase{"NoFirstTime", ended, std::nullopt, 0.05, startkind::carried, restartreason::none}),
    casename{});

// A millisecond: a tenth of a 10 ms frame, and more than the float spacing
// of times below 2^14 s, so that a pause read from two such times errs by
// less.
TEST(Restart, GapTolerance)
{
    EXPECT_EQ(gaptolerance, 0.001);
    const float late = 16383.0f;
    const double spacing = static_cast<double>(std::nextafter(late, INFINITY)) - static_cast<double>(late);
    EXPECT_EQ(spacing, 0x1p-10);
    EXPECT_LT(spacing, gaptolerance);
}

TEST(Restart, Names)
{
    EXPECT_EQ(startname(startkind::own), "own");
    EXPECT_EQ(startname(startkind::carried), "carried");
    EXPECT_EQ(startname(startkind::restarted), "restarted");
    EXPECT_EQ(reasonname(restartreason::none), "");
    EXPECT_EQ(reasonname(restartreason::failed), "failed");
    EXPECT_EQ(reasonname(restartreason::nonfinite), "nonfinite");
    EXPECT_EQ(reasonname(restartreason::backward), "backward");
    EXPECT_EQ(reasonname(restartreason::gap), "gap");
}

// The gap limit: as asked, else the one default of every route.
TEST(Restart, GapLimit)
{
    EXPECT_EQ(defaultmaxgap, 0.03);
    EXPECT_EQ(chainmaxgap(false, std::nullopt), defaultmaxgap);
    // --max-gap none and --max-gap S.
    EXPECT_EQ(chainmaxgap(true, std::nullopt), std::nullopt);
    EXPECT_EQ(chainmaxgap(true, 0.25), 0.25);
}

TEST(Restart, SummaryCountsEveryReason)
{
    startcounts counts;
    for (const startdecision& d : {startdecision{startkind::own, restartreason::none},
                                   startdecision{startkind::carried, restartreason::none},
                                   startdecision{startkind::carried, restartreason::none},
                                   startdecision{startkind::restarted, restartreason::failed},
                                   startdecision{startkind::restarted, restartreason::nonfinite},
                                   startdecision{startkind::restarted, restartreason::backward},
                                   startdecision{startkind::restarted, restartreason::backward},
                                   startdecision{startkind::restarted, restartreason::gap}})
        countstart(counts, d);
    EXPECT_EQ(startsummary(counts),
              "chained 8 syllables: 1 own, 2 carried, 5 restarted (failed 1, nonfinite 1, "
              "backward 2, gap 1; gap limit none)");
    counts.maxgap = defaultmaxgap;
    EXPECT_TRUE(startsummary(counts).ends_with("; gap limit 0.03 s)"));
    EXPECT_EQ(startsummary(startcounts{}),
              "chained 0 syllables: 0 own, 0 carried, 0 restarted (failed 0, nonfinite 0, backward 0, gap 0; "
              "gap limit none)");
}

} // namespace
