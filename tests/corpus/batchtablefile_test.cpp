// What curvoro-report and curvoro-samples take as a table of curvoro-batch.

#include <gtest/gtest.h>

#include <string>

#include "corpus/batchtablefile.hpp"
#include "support/casename.hpp"
#include "support/textstream.hpp"

namespace {

const std::string own =
    "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount";

struct tablecase {
    const char* name;
    std::string text;
    bool table;
    bool chained;
    std::size_t rows;
    // Why it is refused.
    std::string error = "not a curvoro-batch table";
};

class BatchTable : public testing::TestWithParam<tablecase> {};

TEST_P(BatchTable, TakenOrRefused)
{
    const filehandle stream = textstream(GetParam().text);
    linereader lines(stream.get());
    const batchtableread reading = readbatchtable(lines);
    const std::optional<batchtablefile>& read = reading.table;
    ASSERT_EQ(read.has_value(), GetParam().table);
    if (!read) {
        EXPECT_EQ(reading.error, GetParam().error);
        return;
    }
    EXPECT_EQ(read->chained, GetParam().chained);
    ASSERT_EQ(read->rows.size(), GetParam().rows);
    for (const std::vector<std::string>& row : read->rows)
        EXPECT_EQ(row.size(), read->header.size());
}

const std::string row = "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchTable,
    testing::Values(
        tablecase{"Plain", own + "\n" + row + row, true, false, 2},
        tablecase{"Chained",
                  own + "\tchain\trestart\tstartlevel\tstartvelocity\tstartacceleration\tjump\n" +
                      "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\town\t\t1\t0\t0\t0\n",
                  true, true, 1},
        // A list column of its own is no chain.
        tablecase{"ListColumnStart", own + "\tstart\n" + "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\t0.3\n", true,
                  false, 1},
        tablecase{"ListColumns", own + "\tlabel\ttone\n" + row, true, false, 1},
        tablecase{"HeaderOnlyNoNewline", own, true, false, 0},
        tablecase{"CrLfAndBlankLines", own + "\r\n\r\n" + row + "\n", true, false, 1},
        tablecase{"FailedRowIsPadded", own + "\nb/\tconfig file not found\n", true, false, 1},
        // A row wider than the header is no row of curvoro-batch's.
        tablecase{"WiderRowRefused", own + "\n" + row + "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\tx\n", false,
                  false, 0, "line 3 has more fields than the header"},
        tablecase{"Empty", "", false, false, 0},
        tablecase{"OtherTable", "name\tvalue\nx\t1\n", false, false, 0},
        tablecase{"ColumnsOutOfOrder",
                  "status\tdir\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsample"
                  "count\n",
                  false, false, 0},
        tablecase{"TooFewColumns", "dir\tstatus\tslope\n", false, false, 0},
        tablecase{"SpacesNotTabs",
                  "dir status slope height rate level velocity acceleration rmse correlation samplecount\n",
                  false, false, 0}),
    casename());

} // namespace
