// When a phase is scored in order instead of bounded: the rule's cases at
// and around its edge. That both ways give the plain search's result is
// fastsearch_test's.

#include "fit/phasescorer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

searchgrid gridof(std::size_t slopes, std::size_t offsets, std::size_t rates)
{
    searchgrid grid;
    grid.slopes.assign(slopes, 0.0f);
    grid.offsets.assign(offsets, 0.0f);
    grid.rates.assign(rates, 30.0f);
    return grid;
}

TEST(ScoresInOrder, FewLaneGroupsAgainstTheDistinctRates)
{
    struct rulecase {
        const char* name;
        std::size_t slopes, offsets, rates, distinct;
        bool whole, inorder;
    };
    const rulecase cases[] = {
        // A level slope with the rate held: two groups, one rate.
        {"level, held, 11 heights", 1, 11, 1, 1, true, true},
        {"level, held, 24 heights", 1, 24, 1, 1, true, true},
        {"level, held, 25 heights", 1, 25, 1, 1, true, false},
        // 13 or 20 groups against 20 rates; 25 against 20 is bounded.
        {"level, 5 heights, 20 rates", 1, 5, 20, 20, true, true},
        {"level, 8 heights, 20 rates", 1, 8, 20, 20, true, true},
        {"level, 10 heights, 20 rates", 1, 10, 20, 20, true, false},
        // Rates that repeat count once.
        {"level, 5 heights, 20 rates, 10 distinct", 1, 5, 20, 10, true, false},
        // Each slope starts its own group.
        {"3 slopes, 1 height, held", 3, 1, 1, 1, true, true},
        {"4 slopes, 1 height, held", 4, 1, 1, 1, true, false},
        {"40 slopes, 10 heights, held", 40, 10, 1, 1, true, false},
        // A long contour, whose table is taken in pieces, is bounded.
        {"level, held, 11 heights, in pieces", 1, 11, 1, 1, false, false},
    };
    for (const rulecase& c : cases)
        EXPECT_EQ(scoresinorder(gridof(c.slopes, c.offsets, c.rates), c.distinct, c.whole), c.inorder)
            << c.name;
}

} // namespace
