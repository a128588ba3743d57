#include "batch/batchoptions.hpp"

#include <gtest/gtest.h>

#include "batch/batchtable.hpp"
#include "support/casename.hpp"

namespace {

struct optioncase {
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
    int jobs;
    std::vector<std::string> directories;
};

class BatchOptions : public testing::TestWithParam<optioncase> {};

TEST_P(BatchOptions, Parse)
{
    const optioncase& c = GetParam();
    const parsedoptions parsed = parsebatchoptions(c.arguments, 6);
    ASSERT_EQ(parsed.ok, c.ok) << parsed.error;
    if (!c.ok) {
        EXPECT_FALSE(parsed.error.empty());
        return;
    }
    EXPECT_EQ(parsed.options.jobs, c.jobs);
    EXPECT_EQ(parsed.options.directories, c.directories);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOptions,
    testing::Values(optioncase{"Nothing", {}, true, 6, {}},
                    optioncase{"Directories", {"a/", "b/"}, true, 6, {"a/", "b/"}},
                    optioncase{"JobsSeparate", {"-j", "3", "a/"}, true, 3, {"a/"}},
                    optioncase{"JobsJoined", {"-j12", "a/"}, true, 12, {"a/"}},
                    optioncase{"LastJobsWins", {"-j", "2", "-j", "4"}, true, 4, {}},
                    optioncase{"EmptyDirectoryIsTheWorkingDirectory", {""}, true, 6, {""}},
                    optioncase{"DashAloneIsADirectory", {"-"}, true, 6, {"-"}},
                    optioncase{"AfterDoubleDashAllAreDirectories", {"--", "-j", "-x"}, true, 6, {"-j", "-x"}},
                    optioncase{"JobsZero", {"-j", "0"}, false, 0, {}},
                    optioncase{"JobsNegative", {"-j-2"}, false, 0, {}},
                    optioncase{"JobsNotANumber", {"-j", "many"}, false, 0, {}},
                    optioncase{"JobsWithTrailingText", {"-j", "4x"}, false, 0, {}},
                    optioncase{"JobsMissing", {"a/", "-j"}, false, 0, {}},
                    optioncase{"JobsBeyondInt", {"-j", "99999999999"}, false, 0, {}},
                    optioncase{"UnknownOption", {"--verbose"}, false, 0, {}}),
    casename{});

TEST(BatchTable, RowsInTheResultFileForms)
{
    fitreport report;
    report.best = {40, 188, 30};
    report.finalstate = {193, 6, 4};
    report.rmse = 0.5f;
    report.correlation = 0.8f;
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

} // namespace
