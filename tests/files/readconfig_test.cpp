/*
 * Checks which texts readconfig turns into a fitconfig and which it refuses with an empty
 * optional. The accepted layouts share one expected configuration, because the order of the ten
 * numbers carries the meaning and the line breaks do not. The refused texts stop yielding numbers
 * before the tenth. The single tests in between pin down number reading: a fraction in the integer
 * field, infinities and rounding.
 */
#include "files/readconfig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/bits.hpp"
#include "support/casename.hpp"
#include "support/textstream.hpp"

namespace {

std::optional<fitconfig> readtext(const std::string& text)
{
    // The temporary textstream lives until the end of this statement, so the stream from get()
    // stays valid while readconfig reads it.
    return readconfig(textstream(text).get());
}

void expectconfig(const fitconfig& got, const fitconfig& want)
{
    // Comparing bits instead of values tells -0 from 0 and lets a NaN match itself.
    EXPECT_EQ(bits(got.slopemin), bits(want.slopemin));
    EXPECT_EQ(bits(got.slopemax), bits(want.slopemax));
    EXPECT_EQ(bits(got.heightmin), bits(want.heightmin));
    EXPECT_EQ(bits(got.heightmax), bits(want.heightmax));
    EXPECT_EQ(bits(got.ratemin), bits(want.ratemin));
    EXPECT_EQ(bits(got.ratemax), bits(want.ratemax));
    EXPECT_EQ(got.ratefixed, want.ratefixed);
    EXPECT_EQ(bits(got.initial.level), bits(want.initial.level));
    EXPECT_EQ(bits(got.initial.velocity), bits(want.initial.velocity));
    EXPECT_EQ(bits(got.initial.acceleration), bits(want.initial.acceleration));
}

// The initial state holds three different values so that a swap among them shows.
const fitconfig usual{-100, 100, -20, 20, 0, 50, 0, {1, 2, 3}};

struct layoutcase {
    const char* name;
    const char* text;
};

class ConfigLayout : public testing::TestWithParam<layoutcase> {};

TEST_P(ConfigLayout, LineStructureCarriesNoMeaning)
{
    const auto config = readtext(GetParam().text);
    ASSERT_TRUE(config.has_value());
    expectconfig(*config, usual);
}

// The last case respells the same ten values: -0x14 is -20 and 5e1 is 50. The seventh field stays
// an integer, +0, because it is read by %d.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLayout,
    testing::Values(layoutcase{"FourLines", "-100 100\n-20 20\n0 50 0\n1 2 3\n"},
                    layoutcase{"OneLine", "-100 100 -20 20 0 50 0 1 2 3"},
                    layoutcase{"TabsAndBlankLines", "\n\t-100\t100\n\n-20 20\n\n0\n50\n0\n\n1\t2 3"},
                    layoutcase{"CarriageReturns", "-100 100\r\n-20 20\r\n0 50 0\r\n1 2 3\r\n"},
                    layoutcase{"TextAfterTheTenthNumber", "-100 100 -20 20 0 50 0 1 2 3 4 5 words follow"},
                    layoutcase{"OtherNumberForms", "-1e2 +100.0 -0x14 2e1 0 5e1 +0 1 0x2 3.000"}),
    casename{});

TEST(ConfigFormats, RateFixedWithAFractionShiftsTheLaterFields)
{
    // %d stops at the point; ".0" becomes the initial level.
    const auto config = readtext("-100 100\n-20 20\n0 50 1.0\n7 8 9\n");
    ASSERT_TRUE(config.has_value());
    // The 1 goes to ratefixed and ".0", 7 and 8 fill the initial state, so the 9 is left unread.
    expectconfig(*config, fitconfig{-100, 100, -20, 20, 0, 50, 1, {0, 7, 8}});
}

TEST(ConfigFormats, InfinityAndNotANumberAreNumbers)
{
    const auto config = readtext("-inf INF -20 20 nan 50 -1 1 2 3");
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(std::isinf(config->slopemin) && config->slopemin < 0);
    EXPECT_TRUE(std::isinf(config->slopemax) && config->slopemax > 0);
    EXPECT_TRUE(std::isnan(config->ratemin));
    EXPECT_EQ(config->ratefixed, -1);
}

TEST(ConfigFormats, EachNumberIsTheNearestFloat)
{
    const auto config = readtext("0.1 16777217 -20 20 0 50 0 1 2 3");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(bits(config->slopemin), 0x3dcccccdu);
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218.
    EXPECT_EQ(bits(config->slopemax), bits(16777216.0f)); // tie to even
}

class ConfigShort : public testing::TestWithParam<layoutcase> {};

TEST_P(ConfigShort, FewerThanTenNumbersAreRefused)
{
    EXPECT_FALSE(readtext(GetParam().text).has_value());
}

// In DecimalComma the level is read as 1 and the comma then stops the next number. In the
// fractional case 1.5 yields two numbers, 1 and .5, so the eight written ones make nine.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigShort,
                         testing::Values(layoutcase{"Empty", ""}, layoutcase{"OnlyBlanks", " \n\t\n"},
                                         layoutcase{"NineNumbers", "-100 100 -20 20 0 50 0 1 2"},
                                         layoutcase{"DecimalComma", "-100 100 -20 20 0 50 0 1,5 2 3"},
                                         layoutcase{"WordForANumber", "-100 100 low high 0 50 0 1 2 3"},
                                         layoutcase{"FractionalRateFixedEatsTheLastNumber",
                                                    "-100 100 -20 20 0 50 1.5 1"},
                                         layoutcase{"BinaryGarbage", "\x01\xfe\xff 12 34"}),
                         casename{});

} // namespace
