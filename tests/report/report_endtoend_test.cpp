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

} // namespace
