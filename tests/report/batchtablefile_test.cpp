// What curvoro-report takes as a table of curvoro-batch, and how text of the
// user's goes into the page's data.

#include <gtest/gtest.h>

#include <string>

#include "report/batchtablefile.hpp"
#include "report/reportpage.hpp"
#include "support/casename.hpp"
#include "support/textstream.hpp"

namespace {

// The eleven columns a table must begin with, in this order. There is no newline at the end, so
// that a case can append columns or its own line ending.
const std::string own =
    "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount";

struct tablecase {
    const char* name;
    std::string text;
    bool table;
    bool chained;
    // Not compared when the text is refused; those cases put 0.
    std::size_t rows;
};

class BatchTable : public testing::TestWithParam<tablecase> {};

TEST_P(BatchTable, TakenOrRefused)
{
    const filehandle stream = textstream(GetParam().text);
    const std::optional<batchtablefile> read = readbatchtable(stream.get());
    ASSERT_EQ(read.has_value(), GetParam().table);
    if (!read)
        return;
    EXPECT_EQ(read->chained, GetParam().chained);
    ASSERT_EQ(read->rows.size(), GetParam().rows);
    // Each row must be as wide as the header, so that a cell can be looked up by its column's
    // index. FailedRowIsPadded has two fields in its line and must come back with eleven.
    for (const std::vector<std::string>& row : read->rows)
        EXPECT_EQ(row.size(), read->header.size());
}

// Eleven fields, as many as the required columns. Under the thirteen columns of ListColumns it is
// two short and gets padded.
const std::string row = "a/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\n";

// Columns after the required eleven are allowed, and the chain's six make the table a chained one;
// a lone "start" does not. A header without rows is still a table, while an empty text is not. In
// CrLfAndBlankLines the header ends in CR LF and the row in LF alone, and the blank lines must not
// count as rows.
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

struct jsoncase {
    const char* name;
    std::string text;
    // Includes the enclosing quotes, since jsonstring returns a complete JSON string.
    std::string json;
};

class PageText : public testing::TestWithParam<jsoncase> {};

// Nothing of the user's can end the data's script element, open markup or
// look like one of the page's own marks; non-ASCII text stays as written.
TEST_P(PageText, AsJson)
{
    EXPECT_EQ(jsonstring(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageText,
    testing::Values(jsoncase{"Plain", "u1/s01_ma/", "\"u1/s01_ma/\""},
                    jsoncase{"EndOfScript", "</script><script>x()</script>",
                             "\"\\u003c/script\\u003e\\u003cscript\\u003ex()\\u003c/script\\u003e\""},
                    jsoncase{"Comment", "<!-- a & b -->", "\"\\u003c!-- a \\u0026 b --\\u003e\""},
                    jsoncase{"QuotesAndBackslash", "\"q\" \\ 'a'", "\"\\\"q\\\" \\\\ 'a'\""},
                    jsoncase{"Marks", "@DATA@ /*@SCRIPT@*/",
                             "\"\\u0040DATA\\u0040 /*\\u0040SCRIPT\\u0040*/\""},
                    jsoncase{"ControlCharacters", std::string("a\tb\x01", 4), "\"a\\u0009b\\u0001\""},
                    jsoncase{"NonAscii", "妈 tā", "\"妈 tā\""}),
    casename());

} // namespace
