// The table of exponentials: the same doubles as the curve's own, one
// column per distinct rate, whole or in pieces.

#include "fit/decaytable.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "model/transient.hpp"

namespace {

std::vector<float> evenly(std::size_t count)
{
    std::vector<float> times;
    for (std::size_t i = 0; i < count; ++i)
        times.push_back(0.5f + static_cast<float>(i) * 0.01f);
    return times;
}

TEST(DecayTable, ElapsedTimesFromTheFirstSample)
{
    EXPECT_EQ(elapsedtimes(std::vector<float>{0.5f, 0.51f, 0.49f}),
              (std::vector<float>{0.0f, 0.51f - 0.5f, 0.49f - 0.5f}));
    EXPECT_TRUE(elapsedtimes(std::vector<float>{}).empty());
}

// Repeats share a column by their bits: 0 and -0 are two rates.
TEST(DecayTable, OneColumnPerDistinctRate)
{
    const decaytable table({20, 30, 20, 0.0f, -0.0f, 30}, elapsedtimes(evenly(5)));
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
    const std::vector<float> elapsed = elapsedtimes(evenly(40));
    decaytable table({15, 35}, elapsed);
    ASSERT_EQ(table.piecelength(), 40u);
    table.require(0, 1);
    for (std::size_t i = 0; i < elapsed.size(); ++i)
        EXPECT_EQ(table.column(1)[i], decayfactor(35, elapsed[i])) << i;
}

// 2^20 doubles at most: a long contour over many rates is tabled a piece
// at a time, and each piece holds the values of its own samples.
TEST(DecayTable, LongContoursInPieces)
{
    const std::vector<float> elapsed = elapsedtimes(evenly(70000));
    std::vector<float> rates;
    for (int r = 0; r < 61; ++r)
        rates.push_back(static_cast<float>(r));
    decaytable table(rates, elapsed);
    const std::size_t piece = table.piecelength();
    ASSERT_EQ(piece, (std::size_t{1} << 20) / 61);
    table.require(piece, 60);
    for (const std::size_t i : {std::size_t{0}, piece - 1})
        EXPECT_EQ(table.column(60)[i], decayfactor(60, elapsed[piece + i])) << i;
    // Few rates: the whole contour at once.
    EXPECT_EQ(decaytable({10, 20}, elapsed).piecelength(), 70000u);
}

} // namespace
