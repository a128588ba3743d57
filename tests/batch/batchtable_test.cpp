#include "batch/batchtable.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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

} // namespace
