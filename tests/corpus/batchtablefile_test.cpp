// What curvoro-report and curvoro-samples take as a table of curvoro-batch.

#include <gtest/gtest.h>

#include <string>

#include "corpus/batchtablefile.hpp"
#include "support/casename.hpp"
#include "support/textstream.hpp"

namespace {

// Eleven columns, at indices 0 to 10, so whatever a case appends begins at index 11.
const std::string own =
    "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount";

// One input text and what reading it must give. The fields after the table flag count only when
// the table is taken, the error only when it is refused.
struct tablecase {
    const char* name;
    std::string text;
    bool table;
    bool chained;
    // Data rows only: neither the header nor a blank line counts.
    std::size_t rows;
    // Where the unit's columns begin; -1: none.
    int unitat = -1;
    // Where a list's begin; -1: the header's size.
    int listat = -1;
    // Why it is refused.
    std::string error = "not a curvoro-batch table";
};

class BatchTable : public testing::TestWithParam<tablecase> {};

TEST_P(BatchTable, TakenOrRefused)
{
    // The handle owns the stream and the reader gets only its raw pointer, so the handle is kept
    // in a variable that outlives the reading.
    const filehandle stream = textstream(GetParam().text);
    linereader lines(stream.get());
    const batchtableread reading = readbatchtable(lines);
    const std::optional<batchtablefile>& read = reading.table;
    // Must be an ASSERT: going on after a mismatch would dereference an empty optional below.
    ASSERT_EQ(read.has_value(), GetParam().table);
    if (!read) {
        EXPECT_EQ(reading.error, GetParam().error);
        return;
    }
    EXPECT_EQ(read->chained, GetParam().chained);
    EXPECT_EQ(read->unitat.has_value(), GetParam().unitat >= 0);
    if (read->unitat) {
        EXPECT_EQ(*read->unitat, static_cast<std::size_t>(GetParam().unitat));
    }
    const int listat = GetParam().listat;
    // Without list columns the index is one past the last column: the Plain case has 11 + 3
    // columns, so 14.
    EXPECT_EQ(read->listat, listat < 0 ? read->header.size() : static_cast<std::size_t>(listat));
    ASSERT_EQ(read->rows.size(), GetParam().rows);
    // Holds for short rows too: the failed row of two fields must come back with eleven, so that
    // indexing by a header column stays in range.
    for (const std::vector<std::string>& row : read->rows)
        EXPECT_EQ(row.size(), read->header.size());
}

// Eleven fields to match the eleven columns, with the newline that ends a complete line.
const std::string row = "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\n";
// The same fields without the newline, so that a case can append further cells.
const std::string figures = "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40";
// Begins with a tab to follow straight on the columns before it. The order matters: with scale
// ahead of unit the three are taken as list columns.
const std::string units = "\tunit\tscale\treference";
// Six columns, which move the unit's from 11 to 17 and a list's after them to 20; a chainrmse
// column in between moves the unit's to 18.
const std::string chain = "\tchain\trestart\tstartlevel\tstartvelocity\tstartacceleration\tjump";

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchTable,
    testing::Values(
        tablecase{"Plain", own + units + "\n" + figures + "\tst\t10\t95.59\n", true, false, 1, 11},
        tablecase{"ChainedWithUnits",
                  own + chain + units + "\tlabel\n" + figures + "\town\t\t1\t0\t0\t0\tHz\t1\t\tma\n", true,
                  true, 1, 17, 20},
        tablecase{"JointWithUnits",
                  own + chain + "\tchainrmse" + units + "\n" + figures + "\town\t\t1\t0\t0\t0\t0.5\t\t1\t\n",
                  true, true, 1, 18},
        // Tables written before the unit's columns were added, one with a
        // list's columns of those names elsewhere.
        tablecase{"PlainWithoutUnits", own + "\n" + row + row, true, false, 2},
        tablecase{"ListUnitsAfterOthers", own + "\tfile" + units + "\n" + figures + "\ta.wav\tst\t10\t\n",
                  true, false, 1, -1, 11},
        tablecase{"UnitColumnsInOtherOrder", own + "\tscale\tunit\treference\n" + row, true, false, 1, -1,
                  11},
        tablecase{"Chained",
                  own + "\tchain\trestart\tstartlevel\tstartvelocity\tstartacceleration\tjump\n" +
                      "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\town\t\t1\t0\t0\t0\n",
                  true, true, 1},
        // A list column of its own is no chain.
        tablecase{"ListColumnStart", own + "\tstart\n" + "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\t0.3\n", true,
                  false, 1, -1, 11},
        tablecase{"ListColumns", own + "\tlabel\ttone\n" + row, true, false, 1, -1, 11},
        tablecase{"HeaderOnlyNoNewline", own, true, false, 0},
        tablecase{"CrLfAndBlankLines", own + "\r\n\r\n" + row + "\n", true, false, 1},
        tablecase{"FailedRowIsPadded", own + "\nb/\tconfig file not found\n", true, false, 1},
        // A row wider than the header is no row of curvoro-batch's.
        tablecase{"WiderRowRefused", own + "\n" + row + "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\tx\n", false,
                  false, 0, -1, -1, "line 3 has more fields than the header"},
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

TEST(BatchTable, TheUnitEachRowStates)
{
    // Three rows: one with a named unit, one with an empty name and scale 1, and one that failed
    // and leaves its unit cells empty.
    const filehandle stream = textstream(own + units + "\n" + figures + "\tst\t10\t95.59\n" + figures +
                                         "\t\t1\t\n" + "c/\tdata file not found\t\t\t\t\t\t\t\t\t\t\t\t\n");
    linereader lines(stream.get());
    const std::optional<batchtablefile> table = readbatchtable(lines).table;
    ASSERT_TRUE(table);
    const std::optional<valueunit> st = tablerowunit(*table, table->rows[0]);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->name, "st");
    EXPECT_EQ(st->scale, 10);
    EXPECT_EQ(st->reference, 95.59);
    for (const std::vector<std::string>& unnamed : {table->rows[1], table->rows[2]}) {
        const std::optional<valueunit> none = tablerowunit(*table, unnamed);
        // A unit without a name is still a result: the table has the columns, and an empty scale
        // cell reads as 1.
        ASSERT_TRUE(none);
        EXPECT_EQ(none->name, "");
        EXPECT_EQ(none->scale, 1);
    }
    // An older table says nothing: its rows' data files do.
    const filehandle older = textstream(own + "\n" + row);
    linereader olderlines(older.get());
    const std::optional<batchtablefile> old = readbatchtable(olderlines).table;
    ASSERT_TRUE(old);
    // Nothing at all here, unlike the nameless unit above, so a caller can tell a table that lacks
    // the columns from a row that names no unit.
    EXPECT_FALSE(tablerowunit(*old, old->rows[0]));
}

} // namespace
