// The one range syntax, on the table of cases the shell's parser in
// curvoro-extract is held to as well (rangecases.tsv).

#include "command/rangeoption.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/filehandle.hpp"
#include "support/casename.hpp"
#include "text/tablereader.hpp"

namespace {

struct rangecase {
    std::string name;
    std::string text;
    // The range, as decimals strtod reads; both empty when refused.
    std::string min;
    std::string max;
};

std::vector<rangecase> rangecases()
{
    std::vector<rangecase> cases;
    const filehandle stream = openfile(CURVORO_RANGECASES, "r");
    if (!stream)
        return cases;
    linereader lines(stream.get());
    for (std::string line; lines.next(line) == lineread::line;) {
        if (line.starts_with('#'))
            continue;
        std::vector<std::string> fields = splitfields(line);
        fields.resize(4);
        cases.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

class RangeSyntax : public testing::TestWithParam<rangecase> {};

TEST_P(RangeSyntax, OneParser)
{
    const rangecase& c = GetParam();
    const std::optional<numberrange<double>> range = parserange<double>(c.text);
    ASSERT_EQ(range.has_value(), !c.min.empty()) << c.text;
    if (!range)
        return;
    EXPECT_EQ(range->min, std::strtod(c.min.c_str(), nullptr));
    EXPECT_EQ(range->max, std::strtod(c.max.c_str(), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeSyntax, testing::ValuesIn(rangecases()), casename{});

TEST(RangeSyntax, TheTableIsThere)
{
    EXPECT_GT(rangecases().size(), 30u);
}

// In float each end is the float nearest its decimal, as the config reader
// reads it, and must be finite and nonzero in float too.
TEST(RangeSyntax, InFloat)
{
    const std::optional<numberrange<float>> range = parserange<float>("-0.1:16777217");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->min, -0.1f);
    EXPECT_EQ(range->max, 16777216.0f);
    EXPECT_FALSE(parserange<float>("0:1e39"));
    EXPECT_FALSE(parserange<float>("1e-46:1"));
    // Two decimals that are one float are no range.
    EXPECT_FALSE(parserange<float>("1:1.00000001"));
}

TEST(RangeSyntax, OneMessage)
{
    EXPECT_EQ(rangerefusal("--slope", "5:-5"),
              "--slope needs MIN:MAX, two numbers with MIN below MAX, not '5:-5'");
}

} // namespace
