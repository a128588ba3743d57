/*
 * Pins the text of the batch's result table: the header, a row for a fit and a row for a failure.
 * All have the same eleven fields, so a failed row carries its reason in the second and leaves
 * nine empty, and columns of the caller are added after them.
 */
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
        fittedrow("run1/", report),
        "run1/"
        "\tok\t40.000000\t188.000000\t30.000000\t193.000000\t6.000000\t4.000000\t0.500000\t0.800000\t3\n");
    EXPECT_EQ(failedrow("run2/", "data file has fewer readable records than its count"),
              "run2/\tdata file has fewer readable records than its count\t\t\t\t\t\t\t\t\t\n");
}

TEST(BatchTable, EveryRowHasElevenFields)
{
    for (const std::string& row :
         {tableheader(), fittedrow("x/", fitreport{}), failedrow("x/", "why"), failedrow("a\tb\nc", "why")})
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 10) << row;
}

TEST(BatchTable, ColumnsOfTheCallerFollow)
{
    // Cutting at the plain header's last character, its newline, shows that the extra columns
    // begin exactly where that newline stood. In the row below, the empty second value still gets
    // its tab.
    EXPECT_EQ(tableheader({"start", "tone"}).substr(tableheader().size() - 1), "\tstart\ttone\n");
    EXPECT_EQ(failedrow("x/", "why", {"own", ""}), "x/\twhy\t\t\t\t\t\t\t\t\t\town\t\n");
}

// A name that holds them stays one row, its tabs, line breaks and NUL
// bytes written out.
TEST(BatchTable, NamesThatWouldBreakTheRowAreWrittenOut)
{
    EXPECT_EQ(failedrow(std::string("a\0b/", 4), "why"), "a\\0b/\twhy\t\t\t\t\t\t\t\t\t\n");
    EXPECT_EQ(failedrow("a\tb\nc\r/", "why"), "a\\tb\\nc\\r/\twhy\t\t\t\t\t\t\t\t\t\n");
}

} // namespace
