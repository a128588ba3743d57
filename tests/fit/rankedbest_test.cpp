// The fast search scores candidates out of order; the ranked best must
// keep exactly the candidate that scoring in order keeps: the smallest
// error, the first of equal errors, never a NaN, never one that only ties
// the best carried in.

#include "fit/rankedbest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fit/errorbound.hpp"
#include "fit/searchconstants.hpp"
#include "support/bits.hpp"

namespace {

const gridpoint carriedpoint{1, 2, 3};
const gridpoint early{10, 0, 20};
const gridpoint late{30, 5, 40};

bool holds(const rankedbest& ranked, const gridpoint& point, float error)
{
    return bits(ranked.best().point.slope) == bits(point.slope) &&
           bits(ranked.best().point.offset) == bits(point.offset) &&
           bits(ranked.best().point.rate) == bits(point.rate) && bits(ranked.best().error) == bits(error);
}

TEST(RankedBest, EqualErrorsGoToTheEarlierPlace)
{
    rankedbest ranked({carriedpoint, startingerror}, 40);
    ranked.offer(late, 2.5f, 9);
    ranked.offer(early, 2.5f, 4);
    EXPECT_TRUE(holds(ranked, early, 2.5f));
    // A later place with the same error does not displace it.
    ranked.offer(late, 2.5f, 7);
    EXPECT_TRUE(holds(ranked, early, 2.5f));
    ranked.offer(late, 2.4999998f, 12);
    EXPECT_TRUE(holds(ranked, late, 2.4999998f));
}

TEST(RankedBest, TheCarriedBestKeepsItsTies)
{
    rankedbest ranked({carriedpoint, 7.0f}, 40);
    ranked.offer(early, 7.0f, 1);
    EXPECT_TRUE(holds(ranked, carriedpoint, 7.0f));
    ranked.offer(early, std::nextafter(7.0f, 0.0f), 1);
    EXPECT_TRUE(holds(ranked, early, std::nextafter(7.0f, 0.0f)));
}

TEST(RankedBest, NotANumberNeverWins)
{
    rankedbest ranked({carriedpoint, startingerror}, 40);
    ranked.offer(early, std::numeric_limits<float>::quiet_NaN(), 1);
    ranked.offer(early, std::numeric_limits<float>::infinity(), 2);
    EXPECT_TRUE(holds(ranked, carriedpoint, startingerror));
}

// A candidate placed before the best still wins with an equal error, so
// its limit is the next float above; one placed after needs a smaller one.
TEST(RankedBest, LimitsOnEitherSideOfTheBest)
{
    rankedbest ranked({carriedpoint, startingerror}, 25);
    ranked.offer(late, 3.0f, 10);
    const double above = static_cast<double>(std::nextafter(3.0f, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(ranked.limit(9), above);
    EXPECT_EQ(ranked.limit(10), 3.0);
    EXPECT_EQ(ranked.limit(11), 3.0);
    EXPECT_EQ(ranked.threshold(9), reachthreshold(above, 25));
    EXPECT_EQ(ranked.threshold(11), reachthreshold(3.0, 25));
    // Before any candidate the carried best stands at place 0.
    const rankedbest fresh({carriedpoint, 3.0f}, 25);
    EXPECT_EQ(fresh.limit(1), 3.0);
}

} // namespace
