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
