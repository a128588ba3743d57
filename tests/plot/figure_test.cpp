#include "plot/figure.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "plot/figuretemplate.hpp"
#include "support/casename.hpp"

namespace {

// The page computes the same doubles and must print the same bytes: a
// range is held to its bits, not to a tolerance.
void expectrange(const valuerange& range, double lo, double hi)
{
    EXPECT_EQ(std::bit_cast<std::uint64_t>(range.lo), std::bit_cast<std::uint64_t>(lo)) << range.lo;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(range.hi), std::bit_cast<std::uint64_t>(hi)) << range.hi;
}

struct rangecase {
    const char* name;
    float height;
    float slope;
    double lo;
    double hi;
};

class VerticalRange : public testing::TestWithParam<rangecase> {};

// Samples 180 to 190 over 0..0.1 s: the range may reach 170 to 200.
TEST_P(VerticalRange, ShowsTargetsWithinTheWidenedRange)
{
    const rangecase& c = GetParam();
    figuresyllable syllable;
    syllable.times = {0.0f, 0.05f, 0.1f};
    syllable.observed = {180.0f, 185.0f, 190.0f};
    savedresult result;
    result.best = {c.slope, c.height, 20.0f};
    result.times = syllable.times;
    result.curve = {180.0f, 184.0f, 188.0f};
    syllable.result = result;
    figure shown;
    shown.syllables.push_back(syllable);
    expectrange(verticalrange(shown), c.lo, c.hi);
}

INSTANTIATE_TEST_SUITE_P(Cases, VerticalRange,
                         testing::Values(rangecase{"TargetAmongTheSamples", 185, 0, 180, 190},
                                         rangecase{"TargetAboveWithinReach", 198, 0, 180, 198},
                                         rangecase{"TargetBelowWithinReach", 172, 0, 172, 190},
                                         rangecase{"FarTargetClippedAtTheReach", 400, 0, 180, 200},
                                         rangecase{"SlopedTargetBothWays", 160, 500, 170, 200},
                                         // The end at 0.1 s, in double from the float time.
                                         rangecase{"SlopedTargetWithinReach", 185, 100, 180,
                                                   185.0 + 100.0 * static_cast<double>(0.1f)}),
                         casename{});

TEST(VerticalRange, WithoutAResultOnlyTheSamples)
{
    figuresyllable syllable;
    syllable.times = {0.0f, 1.0f};
    syllable.observed = {100.0f, 120.0f};
    figure shown;
    shown.syllables.push_back(syllable);
    expectrange(verticalrange(shown), 100, 120);
}

// A value is put in as it stands: a name holding "{title}" or another
// part's key is never filled again; a key without a value stays.
TEST(FigureTemplate, FillsInOnePass)
{
    EXPECT_EQ(fillpart("caption", {{"title", "run {title} {x}/"}}),
              "<text x=\"425\" y=\"486\" text-anchor=\"middle\">run {title} {x}/</text>\n");
    // Without a value for y its key stays in the text; the unknown part below gives an empty
    // string.
    EXPECT_EQ(fillpart("sample", {{"x", "1.00"}}), "<circle cx=\"1.00\" cy=\"{y}\" r=\"3\"/>\n");
    EXPECT_EQ(fillpart("no such part", {}), "");
}

} // namespace
