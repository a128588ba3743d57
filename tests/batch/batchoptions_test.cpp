#include "batch/batchoptions.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "batch/batchtable.hpp"
#include "batch/listcolumns.hpp"
#include "files/configstate.hpp"
#include "inputs/pathtext.hpp"
#include "support/casename.hpp"

namespace {

struct optioncase {
    const char* name;
    std::vector<std::string> arguments;
    batchaction action;
    int jobs = 0;
    std::vector<std::string> directories = {};
    bool chain = false;
    std::optional<double> maxgap = std::nullopt;
};

constexpr batchaction run = batchaction::run;
constexpr batchaction refused = batchaction::refuse;

class BatchOptions : public testing::TestWithParam<optioncase> {};

TEST_P(BatchOptions, Parse)
{
    const optioncase& c = GetParam();
    const parsedoptions parsed = parsebatchoptions(c.arguments, 6);
    ASSERT_EQ(parsed.action, c.action) << parsed.error;
    if (c.action == refused) {
        EXPECT_FALSE(parsed.error.empty());
    }
    if (c.action != run)
        return;
    EXPECT_EQ(parsed.options.jobs, c.jobs);
    EXPECT_EQ(parsed.options.directories, c.directories);
    EXPECT_EQ(parsed.options.chain, c.chain);
    EXPECT_EQ(parsed.options.maxgap, c.maxgap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOptions,
    testing::Values(
        optioncase{"Nothing", {}, run, 6}, optioncase{"Directories", {"a/", "b/"}, run, 6, {"a/", "b/"}},
        optioncase{"JobsSeparate", {"-j", "3", "a/"}, run, 3, {"a/"}},
        optioncase{"JobsJoined", {"-j12", "a/"}, run, 12, {"a/"}},
        optioncase{"JobsLong", {"--jobs=5", "a/"}, run, 5, {"a/"}},
        optioncase{"LastJobsWins", {"-j", "2", "-j", "4"}, run, 4},
        optioncase{
            "OptionsAfterTheDirectories", {"a/", "-j", "2", "b/", "--chain"}, run, 2, {"a/", "b/"}, true},
        optioncase{"ChainWithMaxGap", {"--chain", "--max-gap", "0.25"}, run, 6, {}, true, 0.25},
        optioncase{"MaxGapJoined", {"--chain", "--max-gap=1e-2"}, run, 6, {}, true, 0.01},
        optioncase{"EmptyDirectoryIsTheWorkingDirectory", {""}, run, 6, {""}},
        optioncase{"DashAloneIsADirectory", {"-"}, run, 6, {"-"}},
        optioncase{"AfterDoubleDashAllAreDirectories", {"--", "-j", "-x"}, run, 6, {"-j", "-x"}},
        optioncase{"Help", {"a/", "--help"}, batchaction::help},
        optioncase{"ShortHelp", {"-h"}, batchaction::help},
        optioncase{"Version", {"--version"}, batchaction::version},
        optioncase{"JobsZero", {"-j", "0"}, refused}, optioncase{"JobsNegative", {"-j-2"}, refused},
        optioncase{"JobsNotANumber", {"-j", "many"}, refused},
        optioncase{"JobsWithTrailingText", {"-j", "4x"}, refused},
        optioncase{"JobsMissing", {"a/", "-j"}, refused},
        optioncase{"JobsBeyondInt", {"-j", "99999999999"}, refused},
        optioncase{"MaxGapWithoutChain", {"--max-gap", "1"}, refused},
        optioncase{"MaxGapNegative", {"--chain", "--max-gap", "-1"}, refused},
        optioncase{"MaxGapNotANumber", {"--chain", "--max-gap", "nan"}, refused},
        optioncase{"MaxGapMissing", {"--chain", "--max-gap"}, refused},
        optioncase{"UnknownOption", {"--verbose"}, refused},
        optioncase{"UnknownShortOption", {"-v"}, refused}),
    casename{});

TEST(BatchTable, RowsInTheResultFileForms)
{
    fitreport report;
    report.figures.best = {40, 188, 30};
    report.figures.finalstate = {193, 6, 4};
    report.figures.rmse = 0.5f;
    report.figures.correlation = 0.8f;
    report.samplecount = 3;
    EXPECT_EQ(
        tablerow("run1/", report),
        "run1/"
        "\tok\t40.000000\t188.000000\t30.000000\t193.000000\t6.000000\t4.000000\t0.500000\t0.800000\t3\n");

    fitreport failed;
    failed.status = failure::datashort;
    EXPECT_EQ(tablerow("run2/", failed),
              "run2/\tdata file has fewer readable records than its count\t\t\t\t\t\t\t\t\t\n");
}

TEST(BatchTable, EveryRowHasElevenFields)
{
    fitreport failed;
    failed.status = failure::configmissing;
    for (const std::string& row :
         {tableheader(), tablerow("x/", fitreport{}), tablerow("x/", failed), refusedrow("a\tb\nc")})
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 10) << row;
}

TEST(BatchTable, NamesThatWouldBreakTheTable)
{
    EXPECT_TRUE(fitsinrow("corpus/speaker 1/syllable 7/"));
    EXPECT_FALSE(fitsinrow("a\tb/"));
    EXPECT_FALSE(fitsinrow("a\nb/"));
    EXPECT_FALSE(fitsinrow("a\rb/"));
    EXPECT_FALSE(fitsinrow(std::string("a\0b/", 4)));
    EXPECT_EQ(refusedrow(std::string("a\0b/", 4)),
              "a\\0b/\tdirectory name holds a NUL byte\t\t\t\t\t\t\t\t\t\n");
    EXPECT_EQ(refusedrow("a\tb\nc\r/"),
              "a\\tb\\nc\\r/\tdirectory name holds a tab or a line break\t\t\t\t\t\t\t\t\t\n");
}

struct parentcase {
    const char* name;
    std::string directory;
    std::string parent;
};

class ChainParent : public testing::TestWithParam<parentcase> {};

TEST_P(ChainParent, LastComponentRemovedAsText)
{
    EXPECT_EQ(parentof(GetParam().directory), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainParent,
                         testing::Values(parentcase{"TrailingSlash", "runs/utt1/0001_ma/", "runs/utt1/"},
                                         parentcase{"NoTrailingSlash", "runs/utt1/0002_ma", "runs/utt1/"},
                                         parentcase{"TopLevel", "0001_ma/", ""},
                                         parentcase{"Absolute", "/0001_ma/", "/"},
                                         // Never resolved: these are different parents.
                                         parentcase{"DotsStayText", "runs/./utt1/../x/", "runs/./utt1/../"},
                                         parentcase{"Empty", "", ""}),
                         casename{});

struct statecase {
    const char* name;
    std::string config;
    std::optional<std::string> rewritten;
};

class ConfigState : public testing::TestWithParam<statecase> {};

TEST_P(ConfigState, ReplacesFieldsEightToTenOnly)
{
    EXPECT_EQ(replaceinitialstate(GetParam().config, {"193.000000", "-6.500000", "nan"}),
              GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigState,
    testing::Values(
        statecase{"FourLines", "-300 300\n-20 20\n10 60 0\n196 0 0\n",
                  "-300 300\n-20 20\n10 60 0\n193.000000 -6.500000 nan\n"},
        statecase{
            "CarriageReturnsSpacingAndTrailingText",
            "\t-300   300\r\n-20 20\r\n\r\n10 60 0\r\n  196\t0  0 # start\r\nmore\r\n",
            "\t-300   300\r\n-20 20\r\n\r\n10 60 0\r\n  193.000000\t-6.500000  nan # start\r\nmore\r\n"},
        statecase{"NoFinalLineBreak", "1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 193.000000 -6.500000 nan"},
        // Fields, not numbers: "1.0" is one field even where %d reads two.
        statecase{"FieldsAsWritten", "1 2 3 4 5 6 1.0 8 9 10 11",
                  "1 2 3 4 5 6 1.0 193.000000 -6.500000 nan 11"},
        statecase{"NineFields", "1 2 3 4 5 6 7 8 9\n", std::nullopt}, statecase{"Empty", "", std::nullopt}),
    casename{});

TEST(ListColumns, FieldsBetweenTabs)
{
    EXPECT_EQ(splitfields("a/\tx\t\ty"), (std::vector<std::string>{"a/", "x", "", "y"}));
    EXPECT_EQ(splitfields("a/"), (std::vector<std::string>{"a/"}));
    EXPECT_EQ(splitfields("a/\t"), (std::vector<std::string>{"a/", ""}));
}

TEST(ListColumns, NamesTakenByTheTableGetAPrefix)
{
    std::vector<std::string_view> own = tablecolumns();
    own.push_back("start");
    EXPECT_EQ(copiedcolumnnames({"dir", "file", "start", "rate", "end"}, own),
              (std::vector<std::string>{"file", "list_start", "list_rate", "end"}));
}

} // namespace
