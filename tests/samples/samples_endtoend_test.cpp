// curvoro-samples end to end: the long table of a chained table with list
// columns, a failed fit and a directory gone since; its numbers against the
// result files' own lines, and the program's messages.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// Splits at each tab and keeps empty fields, so n tabs give n + 1 fields: "a\t\tV" gives "a", ""
// and "V". Starting with one empty string makes an empty line a single empty field. The tests
// depend on this, because columns are found by position and a field may be empty.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Lays out four run directories and a list naming them. The two examples are copied because the
// programs write their result files beside config and data, and later steps overwrite the configs.
// v/s and v/t hold the same three samples and differ only in slope range, -2 to 2 against -20 to
// 20: the first fails to fit, the second succeeds.
void laycorpus(const scratchdir& dir)
{
    for (const char* example : {"rising", "falling"}) {
        const fs::path from = fs::path(CURVORO_EXAMPLES) / example;
        dir.write(std::string("u/") + example + "/config", readfile(from / "config"));
        dir.write(std::string("u/") + example + "/data", readfile(from / "data"));
    }
    // Voicing flags of the extraction, and a slope range no coarse grid fits.
    dir.write("v/s/config", "-10 10\n-2 2\n10 60 0\n180 0 0\n");
    // Six heading lines, the sample count, then one record per sample with the flag in its third
    // field and the observed value last. Records therefore start at line index 7 once the file is
    // split.
    dir.write("v/s/data", "h\nh\nh\nh\nh\nh\n3\n1 a V 0.5 180\n2 a U 0.51 181\n3 a V 0.52 183\n");
    dir.write("v/t/config", "-10 10\n-20 20\n10 60 0\n180 0 0\n");
    dir.write("v/t/data", "h\nh\nh\nh\nh\nh\n3\n1 a V 0.5 180\n2 a U 0.51 181\n3 a V 0.52 183\n");
    // The list has a time column of its own, which collides with the sample time that
    // curvoro-samples adds. The labels outside ASCII have to come through unchanged.
    dir.write("list.tsv", "dir\tlabel\ttime\ttone\nu/rising/\t麻\t1.5\tT2\nu/falling/\tmà\t1.9\tT4\n"
                          "v/s/\tx\t2\tT1\nv/t/\ty\t2.1\tT1\n");
}

TEST(Samples, OneRowPerSample)
{
    const scratchdir dir;
    laycorpus(dir);
    runoptions list;
    list.input = readfile(dir.path() / "list.tsv");
    // The list goes in on standard input, and its relative directories resolve against the scratch
    // directory.
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"--chain", "--columns"}, dir.path(), list);
    // Status 1 comes from v/s, whose fit fails; the table is still written, with a row for it.
    ASSERT_EQ(batch.status, 1) << batch.err;
    dir.write("fits.tsv", batch.out);
    // Removed only after the batch run, so the table still has a row for a directory that no
    // longer exists. That row costs a message and status 1, but the other rows are still expanded.
    fs::remove_all(dir.path() / "v/t");
    const programrun run = runprogram(CURVORO_SAMPLES_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(run.err, "curvoro-samples: v/t/: directory is gone\n");
    EXPECT_EQ(run.status, 1);

    const std::vector<std::string> table = splitlines(batch.out);
    const std::vector<std::string> lines = splitlines(run.out);
    // The header, 40 samples of u/rising/, 45 of u/falling/ and 3 of v/s/; v/t/ adds none. This is
    // an assertion because the code below indexes lines up to that count.
    ASSERT_EQ(lines.size(), 1u + 40 + 45 + 3);
    // The list's own time column is renamed table_time, leaving the name time to the sample's
    // column.
    EXPECT_EQ(lines[0], table[0].substr(0, table[0].find("\ttime\t")) +
                            "\ttable_time\ttone\ttime\tnormtime\tobserved\tfitted\tflag");
    // Width of the batch table. In a sample row, the time is at own, then come normalised time,
    // observed value, fitted value and flag at own + 1 to own + 4.
    const std::size_t own = fields(table[0]).size();
    // Runs on through both examples and the failed fit, so it also checks that samples keep the
    // order of the table's rows.
    std::size_t at = 1;
    for (const char* example : {"rising", "falling"}) {
        const std::vector<std::string> output =
            splitlines(readfile(dir.path() / "u" / example / "chain-output"));
        const std::vector<std::string> data = splitlines(readfile(dir.path() / "u" / example / "data"));
        // In a result file the sample count is the fourth line, and the time and fitted value
        // pairs start at the fifth.
        const std::size_t count = std::stoul(output[3]);
        for (std::size_t i = 0; i < count; ++i, ++at) {
            const std::vector<std::string> row = fields(lines[at]);
            ASSERT_EQ(row.size(), own + 5) << lines[at];
            EXPECT_EQ(lines[at].substr(0, lines[at].size() - 1),
                      table[at <= 40 ? 1 : 2] + "\t" + row[own] + "\t" + row[own + 1] + "\t" + row[own + 2] +
                          "\t" + row[own + 3] + "\t");
            // The result file's time and fitted value, to the byte.
            EXPECT_EQ(row[own] + " " + row[own + 3], output[4 + i]);
            const std::string& record = data[7 + i];
            // Compared as floats, not text, since the data file may write the same value with
            // other digits than the table.
            EXPECT_EQ(std::stof(row[own + 2]), std::stof(record.substr(record.rfind(' ') + 1))) << record;
            EXPECT_EQ(row[own + 4], "V");
        }
        // Here at is one past the example's last sample, so at - count is its first: normalised
        // time runs from exactly 0 to exactly 1.
        EXPECT_EQ(fields(lines[at - count])[own + 1], "0.000000");
        EXPECT_EQ(fields(lines[at - 1])[own + 1], "1.000000");
    }
    // A failed fit: its samples, no fitted values, the flags as written.
    const std::string want[] = {"0.500000\t0.000000\t180.000000\t\tV", "0.510000\t0.500000\t181.000000\t\tU",
                                "0.520000\t1.000000\t183.000000\t\tV"};
    // Only the start and end of each line are compared, which skips the batch columns between. The
    // middle sample is at (0.51 - 0.50) / (0.52 - 0.50) = 0.5, and the two tabs in a row are the
    // empty fitted value.
    for (const std::string& sample : want) {
        EXPECT_EQ(lines[at].substr(0, 5), "v/s/\t");
        EXPECT_EQ(lines[at].substr(lines[at].size() - sample.size()), sample);
        ++at;
    }

    const programrun tofile =
        runprogram(CURVORO_SAMPLES_BINARY, {"-o", "samples.tsv", "fits.tsv"}, dir.path());
    EXPECT_EQ(tofile.out, "");
    EXPECT_EQ(readfile(dir.path() / "samples.tsv"), run.out);
}

// A later chained run over some of the same directories, on other ranges
// and in another order, writes their chained files again: the first
// table's rows for them are stale and left out, each named with its cause,
// the others written as ever; the later table's own rows are all there.
TEST(Samples, RowsAnotherRunReplacedAreLeftOut)
{
    const scratchdir dir;
    laycorpus(dir);
    // v/s/ is left out so that the batch run ends with status 0.
    const programrun first =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "u/rising/", "u/falling/", "v/t/"}, dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    dir.write("fits.tsv", first.out);
    // The same table read before anything is refitted: it must give no complaint, and its lines
    // are the reference for what survives later.
    const programrun before = runprogram(CURVORO_SAMPLES_BINARY, {"fits.tsv"}, dir.path());
    ASSERT_EQ(before.status, 0) << before.err;

    for (const char* example : {"rising", "falling"})
        dir.write(std::string("u/") + example + "/config", "-100 100\n-30 30\n5 80 0\n200 0 0\n");
    // v/t/ is not in this run, so its chained file still matches the first table.
    const programrun second =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "u/falling/", "u/rising/"}, dir.path());
    ASSERT_EQ(second.status, 0) << second.err;
    dir.write("later.tsv", second.out);

    const programrun run = runprogram(CURVORO_SAMPLES_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "curvoro-samples: u/rising/: stale: u/rising/chain-output holds another fit than the "
              "table's: its row is left out\n"
              "curvoro-samples: u/falling/: stale: u/falling/chain-output holds another fit than the "
              "table's: its row is left out\n"
              "curvoro-samples: 2 rows left out as stale: fit the table's list again to make it right: "
              "curvoro-batch --chain < LIST > fits.tsv\n");
    // The header and v/t/'s three samples, as before the later run.
    const std::vector<std::string> lines = splitlines(before.out);
    ASSERT_EQ(lines.size(), 1u + 40 + 45 + 3);
    // The samples of v/t/ follow the header and 40 + 45 others, so they stand at 86 to 88.
    EXPECT_EQ(splitlines(run.out), std::vector<std::string>({lines[0], lines[86], lines[87], lines[88]}));

    const programrun later = runprogram(CURVORO_SAMPLES_BINARY, {"later.tsv"}, dir.path());
    EXPECT_EQ(later.err, "");
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(splitlines(later.out).size(), 1u + 45 + 40);

    // A plain table whose directory curvoro fits again on another config.
    const programrun plain = runprogram(CURVORO_BATCH_BINARY, {"u/rising/", "v/t/"}, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    dir.write("plain.tsv", plain.out);
    dir.write("u/rising/config", "-300 300\n-20 20\n10 80 0\n196 0 0\n");
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"u/rising/"}, dir.path()).status, 0);
    const programrun refitted =
        runprogram(CURVORO_SAMPLES_BINARY, {"-o", "samples.tsv", "plain.tsv"}, dir.path());
    EXPECT_EQ(refitted.err,
              "curvoro-samples: u/rising/: stale: u/rising/output holds another fit than the table's: "
              "its row is left out\n"
              "curvoro-samples: 1 row left out as stale: fit the table's list again to make it right: "
              "curvoro-batch < LIST > plain.tsv\n");
    EXPECT_EQ(refitted.status, 1);
    // The file named by -o is still written when rows are left out: the header and the three
    // samples of v/t/.
    EXPECT_EQ(splitlines(readfile(dir.path() / "samples.tsv")).size(), 1u + 3);
}

// The same for a joint table: a later joint run on other ranges writes the
// joint files again.
TEST(Samples, JointRowsAnotherRunReplacedAreLeftOut)
{
    const scratchdir dir;
    laycorpus(dir);
    const programrun first =
        runprogram(CURVORO_BATCH_BINARY, {"--joint", "u/rising/", "u/falling/"}, dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    dir.write("fits.tsv", first.out);
    dir.write("u/falling/config", "-100 100\n-30 30\n5 80 0\n200 0 0\n");
    // Run only for the joint files it overwrites; its table is not kept, and fits.tsv still
    // describes the first run.
    ASSERT_EQ(runprogram(CURVORO_BATCH_BINARY, {"--joint", "u/rising/", "u/falling/"}, dir.path()).status, 0);
    const programrun run = runprogram(CURVORO_SAMPLES_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // Only the row of u/falling/, whose config changed, is pinned. Whether u/rising/ is stale too
    // is left open, so the message is searched for and the closing line is matched without its
    // count.
    EXPECT_NE(
        run.err.find("curvoro-samples: u/falling/: stale: u/falling/joint-output holds another fit than the "
                     "table's: its row is left out\n"),
        std::string::npos)
        << run.err;
    EXPECT_TRUE(run.err.ends_with(" left out as stale: fit the table's list again to make it right: "
                                  "curvoro-batch --joint < LIST > fits.tsv\n"))
        << run.err;
    EXPECT_EQ(run.out.find("u/falling/\t"), std::string::npos) << run.out;
}

TEST(Samples, Refusals)
{
    const scratchdir dir;
    dir.write("other.tsv", "name\tvalue\nx\t1\n");
    struct refusal {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    // Status 1 is for a table that cannot be used, status 2 for a wrong command line, which also
    // prints the usage line. In each case nothing goes to standard output.
    const refusal cases[] = {
        {{"other.tsv"}, "curvoro-samples: not a curvoro-batch table\n", 1},
        {{"missing.tsv"}, "curvoro-samples: missing.tsv: cannot read the table\n", 1},
        {{}, "curvoro-samples: a table is required\nUsage: curvoro-samples [-o FILE] TABLE\n", 2},
        {{"a", "b"}, "curvoro-samples: one table at a time\nUsage: curvoro-samples [-o FILE] TABLE\n", 2},
        {{"--bogus"},
         "curvoro-samples: unknown option '--bogus'\nUsage: curvoro-samples [-o FILE] TABLE\n",
         2},
    };
    for (const refusal& c : cases) {
        const programrun run = runprogram(CURVORO_SAMPLES_BINARY, c.arguments, dir.path());
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
    const programrun help = runprogram(CURVORO_SAMPLES_BINARY, {"--help"}, dir.path());
    // Help goes to standard output with status 0; only its first line is fixed here, so the text
    // below it can change freely.
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "Usage: curvoro-samples [-o FILE] TABLE");
    EXPECT_EQ(help.status, 0);
}

} // namespace
