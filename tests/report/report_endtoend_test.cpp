// curvoro-report end to end without a browser: the page's data for a small
// table, byte for byte as stored, and the program's messages. The page in
// a real browser is report.sh's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

// The bundled examples, one of them searched on a slope range too narrow
// for its best (flagged at the edge), and a directory that is missing.
void laycorpus(const scratchdir& dir)
{
    for (const char* example : {"rising", "falling"}) {
        const fs::path from = fs::path(CURVORO_EXAMPLES) / example;
        dir.write(std::string(example) + "/config", readfile(from / "config"));
        dir.write(std::string(example) + "/data", readfile(from / "data"));
    }
    dir.write("edge/config", "0 60\n-20 20\n10 80 0\n196 0 0\n");
    dir.write("edge/data", readfile(fs::path(CURVORO_EXAMPLES) / "rising/data"));
}

// The text of the page's data element.
std::string pagedata(const std::string& page)
{
    const std::string open = "<script type=\"application/json\" id=\"data\">";
    const std::size_t start = page.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + open.size();
    return page.substr(from, page.find("</script>", from) - from);
}

TEST(ReportPage, DataAsStored)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun batch =
        runprogram(CURVORO_BATCH_BINARY, {"rising/", "falling/", "edge/", "missing/"}, dir.path());
    ASSERT_EQ(batch.status, 1) << batch.err;
    dir.write("fits.tsv", batch.out);
    const programrun report = runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(report.err, "");
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(pagedata(readfile(dir.path() / "report.html")),
              readfile(fs::path(CURVORO_GOLDEN) / "report-data.json"));
}

// What changed in a directory after the table was written is flagged, never
// drawn as if it were the table's fit: a config edited to ranges curvoro
// refuses (the report must not walk that grid), a directory refitted on
// other ranges, a chained table after a plain refit of the same directory.
TEST(ReportPage, FlagsWhatChangedSinceTheTable)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"rising/", "falling/", "edge/"}, dir.path());
    ASSERT_EQ(batch.status, 0) << batch.err;
    dir.write("fits.tsv", batch.out);
    dir.write("rising/config", "-300 300\n-1e30 1e30\n10 60 0\n190 0 0\n");
    dir.write("falling/config", "-50 50\n-20 20\n10 60 0\n190 0 0\n");
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"falling/"}, dir.path()).status, 0);

    runoptions bounded;
    // The grid of those ranges would take far more than this (the
    // sanitizers and valgrind reserve more themselves).
#if !defined(__SANITIZE_ADDRESS__)
    if (!wrapped())
        bounded.addresslimit = 1L << 30;
#endif
    const programrun report = runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path(), bounded);
    EXPECT_EQ(report.err, "");
    ASSERT_EQ(report.status, 0);
    const std::string data = pagedata(readfile(dir.path() / "report.html"));
    EXPECT_NE(
        data.find("{\"s\":\"inputs refused: config ranges must be finite and within -8388608 to 8388608\"}"),
        std::string::npos)
        << data;
    EXPECT_NE(data.find("{\"s\":\"changed since the table\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"e\":\"slope\""), std::string::npos) << "the unchanged edge row: " << data;
}

TEST(ReportPage, ChainedTableReadsTheChainedFiles)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun chained =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "rising/", "falling/"}, dir.path());
    ASSERT_EQ(chained.status, 0) << chained.err;
    dir.write("fits.tsv", chained.out);
    // A plain run afterwards writes the plain files only.
    ASSERT_EQ(runprogram(CURVORO_BATCH_BINARY, {"rising/", "falling/"}, dir.path()).status, 0);
    const programrun report = runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path());
    ASSERT_EQ(report.status, 0) << report.err;
    const std::string data = pagedata(readfile(dir.path() / "report.html"));
    EXPECT_EQ(data.find("changed since the table"), std::string::npos) << data;
    EXPECT_NE(data.find("\"chained\":true"), std::string::npos) << data;
}

// Memory that cannot be had ends the report with its line, never an abort.
TEST(ReportPage, OutOfMemoryIsOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    if (wrapped())
        GTEST_SKIP() << "valgrind needs more address space than the limit";
    const scratchdir dir;
    std::string table =
        "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount\n";
    for (int k = 0; k < 300000; ++k)
        table += "gone/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t40\n";
    dir.write("fits.tsv", table);
    runoptions bounded;
    // Far less than the table's rows take once read.
    bounded.addresslimit = 48L << 20;
    const programrun report = runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path(), bounded);
    EXPECT_EQ(report.err, "curvoro-report: out of memory\n");
    EXPECT_EQ(report.status, 1);
}

// Refusals in the form of our other programs: "curvoro-report: message".
TEST(ReportPage, RefusesWhatIsNotATable)
{
    const scratchdir dir;
    dir.write("other.tsv", "name\tvalue\nx\t1\n");
    dir.write("empty.tsv", "");
    for (const char* table : {"other.tsv", "empty.tsv"}) {
        const programrun run = runprogram(CURVORO_REPORT_BINARY, {table}, dir.path());
        EXPECT_EQ(run.err, "curvoro-report: not a curvoro-batch table\n") << table;
        EXPECT_EQ(run.status, 1) << table;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "report.html"));
    const programrun missing = runprogram(CURVORO_REPORT_BINARY, {"missing.tsv"}, dir.path());
    EXPECT_EQ(missing.err, "curvoro-report: missing.tsv: cannot read the table\n");
    EXPECT_EQ(missing.status, 1);
}

} // namespace
