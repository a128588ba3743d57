// The box a category's target is searched in: every height the fit of one
// of its syllables could return, whatever the syllable's values.

#include "learn/searchbox.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/bits.hpp"
#include "support/casename.hpp"

namespace {

contour syllableof(std::vector<float> times, std::vector<float> observed)
{
    return {std::move(times), std::move(observed)};
}

learnranges hzranges()
{
    return {-400.0f, 400.0f, -30.0f, 30.0f, 1.0f, 150.0f};
}

struct heightcase {
    const char* name;
    learnranges ranges;
    contour samples;
    float lowest;
    float highest;
};

class SyllableHeights : public testing::TestWithParam<heightcase> {};

TEST_P(SyllableHeights, AsTheFitOfTheSyllableFormsThem)
{
    const heightcase& c = GetParam();
    const heightspan span = syllableheights(c.ranges, c.samples);
    EXPECT_EQ(bits(span.lowest), bits(c.lowest)) << span.lowest;
    EXPECT_EQ(bits(span.highest), bits(c.highest)) << span.highest;
}

// Last value 180 after 0.2 s: 180 - 30 - 400·0.2 to 180 + 30 + 400·0.2. A
// slope range narrower than 40 holds the slope at 0: the offsets alone.
// Times that run backwards turn the slope's rise around.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyllableHeights,
    testing::Values(heightcase{"Hz", hzranges(), syllableof({0.0f, 0.1f, 0.2f}, {200.0f, 190.0f, 180.0f}),
                               70.0f, 290.0f},
                    heightcase{"LevelSlope",
                               {-10.0f, 10.0f, -30.0f, 30.0f, 1.0f, 150.0f},
                               syllableof({0.0f, 0.1f, 0.2f}, {200.0f, 190.0f, 180.0f}),
                               150.0f,
                               210.0f},
                    heightcase{"Backwards", hzranges(),
                               syllableof({0.2f, 0.1f, 0.0f}, {200.0f, 190.0f, 180.0f}), 70.0f, 290.0f},
                    heightcase{"LopsidedRanges",
                               {0.0f, 100.0f, -10.0f, 0.0f, 1.0f, 150.0f},
                               syllableof({1.0f, 1.25f, 1.5f}, {150.0f, 160.0f, 170.0f}),
                               110.0f,
                               170.0f}),
    casename());

// The box holds the heights of every syllable, rounded out to whole
// numbers; slopes and rates are the whole numbers within their ranges.
TEST(CategoryBox, EverySyllablesHeightsAndTheWholeNumbersOfTheRanges)
{
    const contour low = syllableof({0.0f, 0.1f, 0.2f}, {120.5f, 121.0f, 120.5f});
    const contour high = syllableof({0.0f, 0.1f, 0.25f}, {240.0f, 241.0f, 242.25f});
    const std::vector<const contour*> syllables{&low, &high};
    const learnranges ranges{-400.5f, 399.5f, -30.0f, 30.0f, 1.5f, 150.0f};
    const searchbox box = categorybox(ranges, syllables);
    EXPECT_EQ(bits(box.slopelow), bits(-400.0f));
    EXPECT_EQ(bits(box.slopehigh), bits(399.0f));
    // 120.5 - 30 - 399.5·0.2 and 242.25 + 30 + 400.5·0.25.
    EXPECT_EQ(bits(box.heightlow), bits(10.0f));
    EXPECT_EQ(bits(box.heighthigh), bits(373.0f));
    EXPECT_EQ(bits(box.ratelow), bits(2.0f));
    EXPECT_EQ(bits(box.ratehigh), bits(150.0f));
}

TEST(CategoryBox, ALevelSlopeAndARangeWithoutAWholeNumber)
{
    const contour one = syllableof({0.0f, 0.1f, 0.2f}, {150.0f, 150.0f, 150.0f});
    const std::vector<const contour*> syllables{&one};
    const searchbox box = categorybox({-10.0f, 10.0f, -5.0f, 5.0f, 20.25f, 20.75f}, syllables);
    EXPECT_EQ(bits(box.slopelow), bits(0.0f));
    EXPECT_EQ(bits(box.slopehigh), bits(0.0f));
    EXPECT_EQ(bits(box.heightlow), bits(145.0f));
    EXPECT_EQ(bits(box.heighthigh), bits(155.0f));
    EXPECT_EQ(bits(box.ratelow), bits(21.0f));
    EXPECT_EQ(bits(box.ratehigh), bits(21.0f));
}

} // namespace
