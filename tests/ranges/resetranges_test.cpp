/*
 * Runs resetranges on configs in a scratch directory and checks both its refusal and the config's
 * bytes afterwards, so that a refused reset is shown to leave the file alone. The command line's
 * side is checked next: parserangesoptions has to turn words into the same rangechoice that
 * resetranges takes, or into a refusal, help or version. The last test pins which units have
 * recommended ranges and how the help prints those for st, the numbers that the reset cases expect
 * in stored units.
 */
#include "ranges/resetranges.hpp"

#include <gtest/gtest.h>

#include "ranges/rangesoptions.hpp"
#include "ranges/recommendedranges.hpp"
#include "support/casename.hpp"
#include "support/scratchdir.hpp"

namespace {

// A small data file in which only the unit line varies. The 3 below the dashes matches the three
// sample rows, so change them together.
std::string header(const std::string& unitline)
{
    return "curvoro data\nsound: a.wav\nfrom 0 to 1 s\n" + unitline + "\ncolumns\n----\n3\n" +
           "1 a V 0.00 10\n2 a V 0.01 11\n3 a V 0.02 12\n";
}

struct resetcase {
    const char* name;
    std::string unitline;
    // Given in the unit itself, not in stored units: with scale 10 a slope of -50 to 50 is written
    // as -500 500. A range left empty falls back to the unit's recommendation.
    rangechoice choice;
    std::string config;
    // The config afterwards, or the reason it was left alone.
    std::string expected;
    bool refused = false;
};

class ResetRanges : public testing::TestWithParam<resetcase> {};

TEST_P(ResetRanges, SetsTheFirstSevenNumbersInStoredUnits)
{
    const resetcase& c = GetParam();
    const scratchdir scratch;
    scratch.write("run/config", c.config);
    scratch.write("run/data", header(c.unitline));
    const std::string why = resetranges(scratch.path().string() + "/run/", c.choice).refusal;
    if (c.refused) {
        EXPECT_EQ(why, c.expected);
        // A refusal must not leave a half-changed config: the file has to match its old text byte
        // for byte.
        EXPECT_EQ(readfile(scratch.path() / "run/config"), c.config);
    } else {
        EXPECT_EQ(why, "");
        EXPECT_EQ(readfile(scratch.path() / "run/config"), c.expected);
    }
}

// Ten numbers: minimum and maximum for slope, offset and rate, the flag that holds the rate, then
// three for the start. A reset may change the first seven; the start line and its trailing remark
// have to survive. The flag is 1 here so that a reset without holdrate visibly turns it to 0.
const std::string old = "-300 300\n-20 20\n10 60 1\n1871 -2.5 0 # start\n";

// Slope and offset are multiplied by the scale, the rate is not: at scale 10 an offset of 8.5 is
// stored as 85, while a rate of 5 to 90 stays 5 90. In AlreadyThere "500.0" and "00" already equal
// 500 and 0, so even their spelling is kept. TooNarrowForTheCoarseGrid gives the offset alone; the
// other ranges come from the Hz recommendation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetRanges,
    testing::Values(
        // Tenths of a semitone: the recommended st ranges times 10.
        resetcase{"SemitoneTenths",
                  "unit: st scale: 10 reference: 187.25 Hz",
                  {},
                  old,
                  "-1500 1500\n-100 100\n1 150 0\n1871 -2.5 0 # start\n"},
        // Numbers that already read as the ranges are kept as written.
        resetcase{"AlreadyThere",
                  "unit: Hz",
                  {},
                  "-500.000000 500.0 -30 30 1 150 00 196 0 0\n",
                  "-500.000000 500.0 -30 30 1 150 00 196 0 0\n"},
        resetcase{"Hertz", "unit: Hz scale: 1", {}, old, "-500 500\n-30 30\n1 150 0\n1871 -2.5 0 # start\n"},
        resetcase{
            "OlderHertzLine", "units: Hertz", {}, old, "-500 500\n-30 30\n1 150 0\n1871 -2.5 0 # start\n"},
        resetcase{
            "GivenRangesInTheUnit",
            "unit: st scale: 10 reference: 100 Hz",
            {rangechoice::range{-50, 50}, rangechoice::range{-8.5, 8.5}, rangechoice::range{5, 90}, true},
            old,
            "-500 500\n-85 85\n5 90 1\n1871 -2.5 0 # start\n"},
        resetcase{"NoUnitNeedsEveryRange",
                  "units unknown",
                  {},
                  old,
                  "data file names no unit: give --slope, --offset and --rate",
                  true},
        resetcase{"TooNarrowForTheCoarseGrid",
                  "unit: Hz",
                  {std::nullopt, rangechoice::range{-1, 1}, std::nullopt, std::nullopt},
                  old,
                  "a search range is too narrow for the coarse grid",
                  true},
        // "1.0" for ratefixed reads as two numbers: rewriting by fields
        // would move the start, so the file is left for a person.
        resetcase{"FieldsThatAreNotNumbers",
                  "unit: Hz",
                  {},
                  "-300 300 -20 20 10 60 1.0 2 3\n",
                  "config file's numbers are not one to a word: set its ranges by hand",
                  true},
        resetcase{
            "ShortConfig", "unit: Hz", {}, "-300 300\n", "config file does not hold ten numbers", true}),
    casename{});

// The config is looked for before the data: with neither file present the config is the one named,
// and once it exists the data file is.
TEST(ResetRanges, MissingFilesAreNamed)
{
    const scratchdir scratch;
    EXPECT_EQ(resetranges(scratch.path().string() + "/none/", {}).refusal, "config file not found");
    scratch.write("run/config", old);
    EXPECT_EQ(resetranges(scratch.path().string() + "/run/", {}).refusal, "data file not found");
}

struct rangesoptioncase {
    const char* name;
    std::vector<std::string> arguments;
    rangesaction action;
    // Compared only when the action is run, so cases that refuse or ask for help or the version
    // can leave the choice and the directories out.
    rangechoice choice = {};
    std::vector<std::string> directories = {};
};

class RangesOptions : public testing::TestWithParam<rangesoptioncase> {};

// Two empty ranges are equal. The values are read only once both sides are known to be present:
// has_value() agrees and a is not empty.
bool same(const std::optional<rangechoice::range>& a, const std::optional<rangechoice::range>& b)
{
    return a.has_value() == b.has_value() && (!a || (a->min == b->min && a->max == b->max));
}

TEST_P(RangesOptions, Parse)
{
    const rangesoptioncase& c = GetParam();
    const parsedranges parsed = parserangesoptions(c.arguments);
    ASSERT_EQ(parsed.action, c.action) << parsed.error;
    if (c.action != rangesaction::run) {
        // An error text comes with a refusal and with nothing else; help and version leave it
        // empty.
        EXPECT_EQ(parsed.error.empty(), c.action != rangesaction::refuse);
        return;
    }
    EXPECT_TRUE(same(parsed.options.choice.slope, c.choice.slope));
    EXPECT_TRUE(same(parsed.options.choice.offset, c.choice.offset));
    EXPECT_TRUE(same(parsed.options.choice.rate, c.choice.rate));
    EXPECT_EQ(parsed.options.choice.holdrate, c.choice.holdrate);
    EXPECT_EQ(parsed.options.directories, c.directories);
}

// A value may begin with a dash even in a word of its own: "-10:10" after --offset is its range,
// not another option. Directories may stand between options, as "a/" does here.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangesOptions,
    testing::Values(rangesoptioncase{"Directories", {"a/", "b/"}, rangesaction::run, {}, {"a/", "b/"}},
                    rangesoptioncase{
                        "NegativeRangeWithEquals",
                        {"--slope=-100:100", "--offset", "-10:10", "a/", "--rate=1:150", "--hold-rate"},
                        rangesaction::run,
                        {rangechoice::range{-100, 100}, rangechoice::range{-10, 10},
                         rangechoice::range{1, 150}, true},
                        {"a/"}},
                    rangesoptioncase{"ReversedRange", {"--slope=100:-100"}, rangesaction::refuse},
                    rangesoptioncase{"NoColon", {"--rate=150"}, rangesaction::refuse},
                    rangesoptioncase{"NotANumber", {"--offset=-1:nan"}, rangesaction::refuse},
                    rangesoptioncase{"Unknown", {"--units=st"}, rangesaction::refuse},
                    rangesoptioncase{"Help", {"-h"}, rangesaction::help},
                    rangesoptioncase{"Version", {"--version"}, rangesaction::version}),
    casename{});

// An empty or unknown unit gives no ranges rather than a default. The help states the st ranges in
// semitones, so -150:150 here is the -1500 1500 of the SemitoneTenths case.
TEST(RecommendedRanges, PerUnitAndNoneForOthers)
{
    ASSERT_TRUE(recommendedranges("Hz"));
    ASSERT_TRUE(recommendedranges("st"));
    EXPECT_FALSE(recommendedranges(""));
    EXPECT_FALSE(recommendedranges("ERB"));
    EXPECT_NE(rangeshelp().find("st: --slope=-150:150 --offset=-10:10 --rate=1:150"), std::string::npos);
}

} // namespace
