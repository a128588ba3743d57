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

void laycorpus(const scratchdir& dir)
{
    for (const char* example : {"rising", "falling"}) {
        const fs::path from = fs::path(CURVORO_EXAMPLES) / example;
        dir.write(std::string("u/") + example + "/config", readfile(from / "config"));
        dir.write(std::string("u/") + example + "/data", readfile(from / "data"));
    }
    // Voicing flags of the extraction, and a slope range no coarse grid fits.
    dir.write("v/s/config", "-10 10\n-2 2\n10 60 0\n180 0 0\n");
    dir.write("v/s/data", "h\nh\nh\nh\nh\nh\n3\n1 a V 0.5 180\n2 a U 0.51 181\n3 a V 0.52 183\n");
    dir.write("v/t/config", "-10 10\n-20 20\n10 60 0\n180 0 0\n");
    dir.write("v/t/data", "h\nh\nh\nh\nh\nh\n3\n1 a V 0.5 180\n2 a U 0.51 181\n3 a V 0.52 183\n");
    dir.write("list.tsv", "dir\tlabel\ttime\ttone\nu/rising/\t麻\t1.5\tT2\nu/falling/\tmà\t1.9\tT4\n"
                          "v/s/\tx\t2\tT1\nv/t/\ty\t2.1\tT1\n");
}

TEST(Samples, OneRowPerSample)
{
    const scratchdir dir;
    laycorpus(dir);
    runoptions list;
    list.input = readfile(dir.path() / "list.tsv");
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"--chain", "--columns"}, dir.path(), list);
    ASSERT_EQ(batch.status, 1) << batch.err;
    dir.write("fits.tsv", batch.out);
    fs::remove_all(dir.path() / "v/t");
    const programrun run = runprogram(CURVORO_SAMPLES_BINARY, {"fits.tsv"}, dir.path());
    EXPECT_EQ(run.err, "curvoro-samples: v/t/: directory is gone\n");
    EXPECT_EQ(run.status, 1);

    const std::vector<std::string> table = splitlines(batch.out);
    const std::vector<std::string> lines = splitlines(run.out);
    ASSERT_EQ(lines.size(), 1u + 40 + 45 + 3);
    EXPECT_EQ(lines[0], table[0].substr(0, table[0].find("\ttime\t")) +
                            "\ttable_time\ttone\ttime\tnormtime\tobserved\tfitted\tflag");
    const std::size_t own = fields(table[0]).size();
    std::size_t at = 1;
    for (const char* example : {"rising", "falling"}) {
        const std::vector<std::string> output =
            splitlines(readfile(dir.path() / "u" / example / "chain-output"));
        const std::vector<std::string> data = splitlines(readfile(dir.path() / "u" / example / "data"));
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
            EXPECT_EQ(std::stof(row[own + 2]), std::stof(record.substr(record.rfind(' ') + 1))) << record;
            EXPECT_EQ(row[own + 4], "V");
        }
        EXPECT_EQ(fields(lines[at - count])[own + 1], "0.000000");
        EXPECT_EQ(fields(lines[at - 1])[own + 1], "1.000000");
    }
    // A failed fit: its samples, no fitted values, the flags as written.
    const std::string want[] = {"0.500000\t0.000000\t180.000000\t\tV", "0.510000\t0.500000\t181.000000\t\tU",
                                "0.520000\t1.000000\t183.000000\t\tV"};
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

TEST(Samples, Refusals)
{
    const scratchdir dir;
    dir.write("other.tsv", "name\tvalue\nx\t1\n");
    struct refusal {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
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
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "Usage: curvoro-samples [-o FILE] TABLE");
    EXPECT_EQ(help.status, 0);
}

} // namespace
