// The table of exponentials: the same doubles as the curve's own, one
// column per distinct rate, whole or in pieces; and the fit's cache that
// keeps a rate's column and bound from one phase to the next.

#include "fit/decaytable.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "fit/ratecache.hpp"
#include "model/transient.hpp"

namespace {

// Samples at 10 ms from 0.5 s, all observed at 200.
struct samples {
    explicit samples(std::size_t count) : observed(count, 200.0f)
    {
        for (std::size_t i = 0; i < count; ++i)
            times.push_back(0.5f + static_cast<float>(i) * 0.01f);
        frame.times = times;
        frame.observed = observed;
        frame.initial = {200, 0, 0};
    }

    std::vector<float> times;
    std::vector<float> observed;
    searchframe frame;
};

TEST(DecayTable, ElapsedTimesFromTheFirstSample)
{
    EXPECT_EQ(elapsedtimes(std::vector<float>{0.5f, 0.51f, 0.49f}),
              (std::vector<float>{0.0f, 0.51f - 0.5f, 0.49f - 0.5f}));
    EXPECT_TRUE(elapsedtimes(std::vector<float>{}).empty());
}

// Repeats share a column by their bits: 0 and -0 are two rates.
TEST(DecayTable, OneColumnPerDistinctRate)
{
    const samples five(5);
    ratecache cache(five.frame);
    const decaytable table({20, 30, 20, 0.0f, -0.0f, 30}, cache);
    ASSERT_EQ(table.columncount(), 4u);
    const std::size_t columns[] = {0, 1, 0, 2, 3, 1};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(table.columnof(k), columns[k]) << k;
    EXPECT_EQ(table.firstrateof(1), 1u);
    EXPECT_EQ(table.firstrateof(3), 4u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(table.columnrate(3)), std::bit_cast<std::uint32_t>(-0.0f));
}

TEST(DecayTable, ValuesAreTheCurvesOwn)
{
    const samples forty(40);
    ratecache cache(forty.frame);
    decaytable table({15, 35}, cache);
    ASSERT_TRUE(table.whole());
    table.require(0, 1);
    const std::vector<float>& elapsed = cache.elapsed();
    for (std::size_t i = 0; i < elapsed.size(); ++i)
        EXPECT_EQ(table.column(1)[i], decayfactor(35, elapsed[i])) << i;
}

// 2^20 doubles at most: a long contour over many rates is tabled a piece
// at a time, and each piece holds the values of its own samples.
TEST(DecayTable, LongContoursInPieces)
{
    const samples many(70000);
    ratecache cache(many.frame);
    std::vector<float> rates;
    for (int r = 0; r < 61; ++r)
        rates.push_back(static_cast<float>(r));
    decaytable table(rates, cache);
    const std::size_t piece = table.piecelength();
    ASSERT_EQ(piece, (std::size_t{1} << 20) / 61);
    table.require(piece, 60);
    for (const std::size_t i : {std::size_t{0}, piece - 1})
        EXPECT_EQ(table.column(60)[i], decayfactor(60, cache.elapsed()[piece + i])) << i;
    // Few rates: the whole contour at once.
    EXPECT_EQ(decaytable({10, 20}, cache).piecelength(), 70000u);
}

// What a phase tabled whole is taken by the fit's next phase for the
// rates they share: the same values, not made again, and the bound.
TEST(DecayTable, PhasesShareARatesColumnAndBound)
{
    const samples forty(40);
    ratecache cache(forty.frame);
    decaytable coarse({20, 30, 40}, cache);
    coarse.require(0, 0);
    coarse.require(0, 2);
    ratebound made;
    made.rr = 7;
    coarse.setbound(2, made);
    cache.leave(coarse.leave());

    decaytable fine({19, 20, 21, 40, 30}, cache);
    EXPECT_FALSE(fine.carried(0));
    EXPECT_TRUE(fine.carried(1));
    // Tabled but never filled by the coarse phase: made here.
    EXPECT_FALSE(fine.carried(4));
    EXPECT_TRUE(fine.carried(3));
    fine.require(0, 1);
    for (std::size_t i = 0; i < 40; ++i)
        EXPECT_EQ(fine.column(1)[i], decayfactor(20, cache.elapsed()[i])) << i;
    ASSERT_TRUE(fine.bound(3).has_value());
    EXPECT_EQ(fine.bound(3)->rr, 7);
    EXPECT_FALSE(fine.bound(1).has_value());
}

// A table in pieces leaves its bounds but no exponentials.
TEST(DecayTable, PiecesLeaveBoundsOnly)
{
    const samples many(70000);
    ratecache cache(many.frame);
    std::vector<float> rates;
    for (int r = 0; r < 61; ++r)
        rates.push_back(static_cast<float>(r));
    decaytable coarse(rates, cache);
    coarse.require(0, 20);
    coarse.setbound(20, ratebound{});
    cache.leave(coarse.leave());
    const decaytable fine({20}, cache);
    EXPECT_FALSE(fine.carried(0));
    EXPECT_TRUE(fine.bound(0).has_value());
}

TEST(DecayTable, ACacheServesOnlyItsOwnFrame)
{
    const samples forty(40);
    const ratecache cache(forty.frame);
    EXPECT_TRUE(cache.serves(forty.frame));
    // The same values elsewhere are the same frame.
    const samples other(40);
    EXPECT_TRUE(cache.serves(other.frame));
    searchframe moved = forty.frame;
    moved.initial.velocity = 1;
    EXPECT_FALSE(cache.serves(moved));
    // Other values at the same place are another frame too.
    samples changed(40);
    ratecache before(changed.frame);
    changed.observed[39] = 201;
    EXPECT_FALSE(before.serves(changed.frame));
}

} // namespace
