// curvoro-report end to end without a browser: the page's data for a small
// table, byte for byte as stored, and the program's messages. The page in
// a real browser is report.sh's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/textlines.hpp"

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
    EXPECT_EQ(pagedata(readfile(dir.path() / "fits.html")),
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
    const std::string data = pagedata(readfile(dir.path() / "fits.html"));
    EXPECT_NE(
        data.find("{\"s\":\"inputs refused: config ranges must be finite and within -8388608 to 8388608\"}"),
        std::string::npos)
        << data;
    // Refitted: stale, its new fit never drawn as the row's.
    const std::size_t stale =
        data.find("{\"s\":\"stale: falling/output holds another fit than the table's\"");
    ASSERT_NE(stale, std::string::npos) << data;
    const std::string falling = data.substr(stale, data.find('}', data.find("\"o\":", stale)) - stale);
    EXPECT_EQ(falling.find("\"c\":"), std::string::npos) << falling;
    EXPECT_NE(data.find("\"x\":true", stale), std::string::npos) << data;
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
    const std::string data = pagedata(readfile(dir.path() / "fits.html"));
    EXPECT_EQ(data.find("stale"), std::string::npos) << data;
    EXPECT_NE(data.find("\"chained\":true"), std::string::npos) << data;
}

// A later chained run on other ranges and in another order writes the
// chained files of the first table's directories again: their rows are
// stale, counted apart from unreadable ones, their new fits never drawn as
// theirs, and the page says what refits the table. A chained config that
// now starts elsewhere makes its row stale too, whatever its result holds.
TEST(ReportPage, StaleRowsOfALaterChainedRun)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun first =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "rising/", "falling/", "edge/"}, dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    dir.write("fits.tsv", first.out);
    for (const char* example : {"rising", "falling"})
        dir.write(std::string(example) + "/config", "-100 100\n-30 30\n5 80 0\n200 0 0\n");
    ASSERT_EQ(runprogram(CURVORO_BATCH_BINARY, {"--chain", "falling/", "rising/"}, dir.path()).status, 0);
    // The start alone changed: the same result file, another config.
    std::string config = readfile(dir.path() / "edge/chain-config");
    config.replace(config.rfind('\n', config.size() - 2) + 1, std::string::npos, "200 0 0\n");
    dir.write("edge/chain-config", config);

    const programrun report = runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(report.err, "");
    ASSERT_EQ(report.status, 0);
    const std::string data = pagedata(readfile(dir.path() / "fits.html"));
    EXPECT_NE(data.find("\"refit\":\"curvoro-batch --chain \\u003c LIST \\u003e fits.tsv\""),
              std::string::npos)
        << data;
    for (const char* name : {"rising/", "falling/", "edge/"}) {
        const std::string state =
            std::string("{\"s\":\"stale: ") + name + "chain-output holds another fit than the table's\"";
        const std::size_t at = data.find(state);
        ASSERT_NE(at, std::string::npos) << name << data;
        const std::string figure = data.substr(at, data.find("\"x\":true", at) - at);
        EXPECT_EQ(figure.find("\"c\":"), std::string::npos) << name << figure;
        EXPECT_EQ(figure.find("\"s\":", 2), std::string::npos) << name << figure;
    }
    // The later table's own rows are all as they are.
    const programrun later = runprogram(CURVORO_BATCH_BINARY, {"--chain", "falling/", "rising/"}, dir.path());
    dir.write("later.tsv", later.out);
    ASSERT_EQ(runprogram(CURVORO_REPORT_BINARY, {"later.tsv"}, dir.path()).status, 0);
    EXPECT_EQ(pagedata(readfile(dir.path() / "later.html")).find("stale"), std::string::npos);
}

// Each row is shown in the unit its table states: its data's, or what the
// list said of data that names none; a table written before the unit's
// columns, in its data's alone.
TEST(ReportPage, RowsInTheUnitTheirTableStates)
{
    const scratchdir dir;
    laycorpus(dir);
    std::string data = readfile(dir.path() / "falling/data");
    data.replace(data.find("time in seconds"),
                 data.find('\n', data.find("time in seconds")) - data.find("time in seconds"),
                 "unit: Hz scale: 1 floor: 70 Hz ceiling: 400 Hz");
    dir.write("falling/data", data);
    runoptions list;
    list.input = "dir\tunit\tscale\treference\nrising/\tst\t10\t100\nfalling/\tst\t10\t100\n";
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"--columns"}, dir.path(), list);
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::string> lines = splitlines(batch.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("\t40\tst\t10\t100\tst\t10\t100"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\t45\tHz\t1\t\tst\t10\t100"), std::string::npos) << lines[2];
    dir.write("fits.tsv", batch.out);
    ASSERT_EQ(runprogram(CURVORO_REPORT_BINARY, {"fits.tsv"}, dir.path()).status, 0);
    std::string page = pagedata(readfile(dir.path() / "fits.html"));
    const std::size_t figures = page.find("\"figures\":");
    const std::size_t second = page.find("{\"s\":", page.find("{\"s\":", figures) + 1);
    const std::string rising = page.substr(figures, second - figures);
    EXPECT_NE(rising.find("\"u\":{\"n\":\"st\",\"s\":10,\"r\":100}"), std::string::npos) << rising;
    EXPECT_NE(page.find("\"u\":{\"n\":\"Hz\",\"s\":1,\"r\":0}", second), std::string::npos) << page;

    // The same table without its unit columns: the data's units alone.
    std::string older;
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        fields.erase(fields.begin() + 11, fields.begin() + 14);
        for (std::size_t f = 0; f < fields.size(); ++f)
            older += (f ? "\t" : "") + fields[f];
        older += "\n";
    }
    dir.write("older.tsv", older);
    ASSERT_EQ(runprogram(CURVORO_REPORT_BINARY, {"older.tsv"}, dir.path()).status, 0);
    page = pagedata(readfile(dir.path() / "older.html"));
    EXPECT_EQ(page.find("\"n\":\"st\""), std::string::npos) << page;
    EXPECT_NE(page.find("\"u\":{\"n\":\"Hz\",\"s\":1,\"r\":0}"), std::string::npos) << page;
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

// Without -o the page goes beside its table, named after it, so that two
// tables in one folder keep two pages; a page there is replaced only when
// it is the report of a table of that name, never another table's page or
// another file. A table that is no file (standard input, a pipe) or would
// be its own page needs -o.
TEST(ReportPage, NamedAfterItsTable)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"rising/", "falling/"}, dir.path());
    ASSERT_EQ(batch.status, 0) << batch.err;
    for (const char* table :
         {"tables/fits.tsv", "tables/fits.txt", "tables/chained", "tables/notes.tsv", "tables/own.html"})
        dir.write(table, batch.out);
    dir.write("tables/notes.html", "my notes\n");
    const std::string usage = "Usage: curvoro-report [-o FILE] TABLE\n";

    auto report = [&](const std::vector<std::string>& arguments) {
        return runprogram(CURVORO_REPORT_BINARY, arguments, dir.path());
    };
    programrun run = report({"tables/fits.tsv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string page = readfile(dir.path() / "tables/fits.html");
    EXPECT_NE(page.find("<title>curvoro report: tables/fits.tsv</title>"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "tables/report.html"));
    run = report({"tables/chained"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.path() / "tables/chained.html"));
    // Its own page again, named otherwise: replaced.
    dir.write("tables/fits.html", page + "an older page\n");
    run = report({"./tables/fits.tsv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        readfile(dir.path() / "tables/fits.html").find("<title>curvoro report: ./tables/fits.tsv</title>"),
        std::string::npos);

    // Another table's page and a file that is no report stay as they are.
    const std::string before = readfile(dir.path() / "tables/fits.html");
    run = report({"tables/fits.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-report: tables/fits.html is the page of fits.tsv: name the page of "
                       "tables/fits.txt with -o\n");
    EXPECT_EQ(readfile(dir.path() / "tables/fits.html"), before);
    run = report({"tables/notes.tsv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "curvoro-report: tables/notes.html exists and is not a curvoro report: name the page with -o\n");
    EXPECT_EQ(readfile(dir.path() / "tables/notes.html"), "my notes\n");
    run = report({"tables/own.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "curvoro-report: tables/own.html would be its own page: name the page with -o\n" + usage);
    EXPECT_EQ(readfile(dir.path() / "tables/own.html"), batch.out);
    // -o names any file, as ever.
    run = report({"-o", "tables/fits.html", "tables/fits.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        readfile(dir.path() / "tables/fits.html").find("<title>curvoro report: tables/fits.txt</title>"),
        std::string::npos);

    // Standard input.
    runoptions piped;
    piped.input = batch.out;
    run = runprogram(CURVORO_REPORT_BINARY, {"/dev/stdin"}, dir.path(), piped);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "curvoro-report: /dev/stdin is not a file: name the page with -o\n" + usage);
    // A folder is no table, with -o or without: a read that fails.
    run = report({"tables"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-report: tables: cannot read the table: Is a directory\n");
    EXPECT_FALSE(fs::exists(dir.path() / "tables.html"));
    run = runprogram(CURVORO_REPORT_BINARY, {"-o", "piped.html", "/dev/stdin"}, dir.path(), piped);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(pagedata(readfile(dir.path() / "piped.html")).starts_with("{\"title\":\"/dev/stdin\","));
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
    EXPECT_FALSE(fs::exists(dir.path() / "other.html"));
    EXPECT_FALSE(fs::exists(dir.path() / "empty.html"));
    const programrun missing = runprogram(CURVORO_REPORT_BINARY, {"missing.tsv"}, dir.path());
    EXPECT_EQ(missing.err, "curvoro-report: missing.tsv: cannot read the table\n");
    EXPECT_EQ(missing.status, 1);
}

} // namespace
