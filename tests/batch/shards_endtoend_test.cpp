// curvoro-batch --shards: the list reader's rule for lines (a CRLF list,
// blank lines, a byte-order mark), a manifest's header in every shard, the
// refusals, and that the tables of the shards, merged in name order as the
// README says, are byte for byte the table of one run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the batch program in workdir with input as its list. Relative directory names in the list
// therefore resolve against workdir, and that is also where the shards land.
programrun batch(const std::vector<std::string>& arguments, const fs::path& workdir, const std::string& input)
{
    runoptions options;
    options.input = input;
    return runprogram(CURVORO_BATCH_BINARY, arguments, workdir, options);
}

// Utterances of one to four syllables, in time order.
std::vector<std::string> laycorpus(const scratchdir& dir)
{
    std::vector<std::string> names;
    // The seed is fixed, so two scratch directories laid by this function hold the same data. The
    // byte comparison of the merged tables with the whole run's rests on that.
    noise random(11);
    // The folder u<n> is the utterance. Its syllable count is u % 4 + 1, so the nine utterances
    // have 1, 2, 3, 4, 1, 2, 3, 4 and 1 syllables, 21 directories in all. Uneven lengths make an
    // equal division of the lines likely to fall inside an utterance.
    for (int u = 0; u < 9; ++u)
        for (int s = 0; s <= u % 4; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "u%d/s%d/", u, s);
            dir.write(std::string(name) + "config", "-300 300\n-20 20\n10 60 0\n190 0 0\n");
            dir.write(std::string(name) + "data", syllabledata(25, random, 0.3 * s));
            // The trailing slash stays in the name; the list, the shards and the expected text
            // carry it as written here.
            names.push_back(name);
        }
    return names;
}

constexpr std::string_view byteordermark = "\xEF\xBB\xBF";

// One way of sharding and fitting. The options go whole to the fitting runs, while the sharding
// run is given --columns from them and nothing else; count is the number of shards asked for.
struct shardcase {
    const char* name;
    std::vector<std::string> options;
    int count;
};

class BatchShardsMerge : public testing::TestWithParam<shardcase> {};

TEST_P(BatchShardsMerge, MergedTablesAreOneRunsTable)
{
    const shardcase& c = GetParam();
    const scratchdir dir;
    const std::vector<std::string> names = laycorpus(dir);
    const bool columns = std::find(c.options.begin(), c.options.end(), "--columns") != c.options.end();
    // A list as an editor on another system leaves it: CRLF, blank lines,
    // a byte-order mark.
    std::string list(byteordermark);
    // Grows beside list with the same entries, but with bare newlines and neither the mark nor the
    // blank lines. It is the text the shards must add up to.
    std::string clean;
    if (columns) {
        list += "dir\tlabel\r\n";
        clean += "dir\tlabel\n";
    }
    // With columns the entry for k = 0 reads u0/s0/, a tab, syl0. After k = 2, 7, 12 and 17 come
    // two blank lines, one ended by CRLF and one by a bare newline, so both forms are tried in the
    // middle of the list.
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string line = columns ? names[k] + "\tsyl" + std::to_string(k) : names[k];
        list.append(line).append("\r\n");
        if (k % 5 == 2)
            list.append("\r\n\n");
        clean.append(line).append("\n");
    }
    dir.write("list", list);

    std::vector<std::string> sharding{"--shards", std::to_string(c.count)};
    if (columns)
        sharding.push_back("--columns");
    // This run cuts the list and fits nothing, so both output streams must stay empty.
    const programrun cut = batch(sharding, dir.path(), list);
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err, "");

    // Every shard is there; each begins with the header; together they are
    // the list, cleaned, with no utterance cut.
    std::string joined = columns ? "dir\tlabel\n" : "";
    // The last directory of the latest shard that held one. It outlives empty shards, so the
    // comparison below spans them.
    std::string previouslast;
    for (int k = 0; k < c.count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "shard.%03d", k);
        // Asserted, since the shard is read on the next line. The number is padded to three
        // digits, which makes name order the same as number order for the counts used here.
        ASSERT_TRUE(fs::exists(dir.path() / name)) << name;
        std::string shard = readfile(dir.path() / name);
        if (columns) {
            ASSERT_TRUE(shard.starts_with("dir\tlabel\n")) << name;
            // The header is 10 bytes: three letters, a tab, five letters and a newline. It is
            // removed from each shard because joined already starts with it once.
            shard.erase(0, 10);
        }
        // Neighbouring shards must not share an utterance: if one ends with u2/s2/ and the next
        // begins with u3/s0/, u2 and u3 are compared. A shard without entries has no first line
        // and is passed over.
        if (!shard.empty() && !previouslast.empty()) {
            const std::string first = shard.substr(0, shard.find_first_of("\t\n"));
            EXPECT_NE(first.substr(0, first.find('/')), previouslast.substr(0, previouslast.find('/')))
                << name << " cuts an utterance";
        }
        if (!shard.empty()) {
            const std::vector<std::string> lines = splitlines(shard);
            // In a plain list there is no tab, find gives npos and substr keeps the whole line.
            previouslast = lines.back().substr(0, lines.back().find('\t'));
        }
        joined += shard;
    }
    // One comparison covers several rules: no entry lost, doubled or moved, other columns kept,
    // and the mark, carriage returns and blank lines gone.
    EXPECT_EQ(joined, clean);

    // Each shard fitted on its own, the tables merged in name order.
    std::vector<std::string> fitting = c.options;
    std::string merged;
    for (int k = 0; k < c.count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "shard.%03d", k);
        // Run in the directory that holds the corpus, since the shard names directories relative
        // to it. A shard may hold no entry, as some must with 12 shards for nine uncut utterances,
        // and has to end with status 0 all the same.
        const programrun part = batch(fitting, dir.path(), readfile(dir.path() / name));
        ASSERT_EQ(part.status, 0) << part.err;
        // The first table keeps its header line; from the others everything up to and including
        // the first newline is dropped.
        merged += k == 0 ? part.out : part.out.substr(part.out.find('\n') + 1);
    }
    // The single run gets a corpus of its own, so nothing the shard runs left beside their data
    // can affect it.
    const scratchdir alone;
    laycorpus(alone);
    // The list goes in uncleaned, so an ordinary run has to read past the mark, the CRLF ends and
    // the blank lines as the sharding run did.
    const programrun whole = batch(fitting, alone.path(), list);
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(merged, whole.out);
}

// Twelve shards are more than the nine utterances, so that case includes shards with a header and
// no entry. One shard is the other extreme, where nothing is divided.
INSTANTIATE_TEST_SUITE_P(Cases, BatchShardsMerge,
                         testing::Values(shardcase{"Plain", {}, 3}, shardcase{"Chained", {"--chain"}, 4},
                                         shardcase{"ChainedManifest", {"--chain", "--columns"}, 12},
                                         shardcase{"OneShard", {"--chain"}, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// The message is stored without the program's name in front and without the newline; the test adds
// both.
struct refusalcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string list;
    int status;
    std::string message;
};

class BatchShardsRefuse : public testing::TestWithParam<refusalcase> {};

TEST_P(BatchShardsRefuse, WithAMessageAndNoShard)
{
    const refusalcase& c = GetParam();
    const scratchdir dir;
    const programrun run = batch(c.arguments, dir.path(), c.list);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    // Compared as a beginning, so further text may follow the message's line. The newline in the
    // comparison still pins where the message ends.
    EXPECT_TRUE(run.err.starts_with("curvoro-batch: " + c.message + "\n")) << run.err;
    // The scratch directory is the run's working directory and the test puts nothing in it, so
    // whatever is found there came from the program.
    EXPECT_TRUE(fs::is_empty(dir.path())) << "a shard was written";
}

// Status 1 goes with a list that names no directory, status 2 with a wrong command line or a
// header that does not fit it. A header alone counts as an empty list when --columns is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchShardsRefuse,
    testing::Values(
        refusalcase{"EmptyList", {"--shards", "3"}, "", 1, "the list names no directory: no shard written"},
        refusalcase{"BlankLinesOnly",
                    {"--shards", "3"},
                    "\r\n\n",
                    1,
                    "the list names no directory: no shard written"},
        refusalcase{"HeaderOnly",
                    {"--shards", "3", "--columns"},
                    "dir\tlabel\n",
                    1,
                    "the list names no directory: no shard written"},
        refusalcase{"CountZero",
                    {"--shards", "0"},
                    "a/\n",
                    2,
                    "--shards needs a whole number of at least 1, not '0'"},
        refusalcase{"CountNegative",
                    {"--shards", "-1"},
                    "a/\n",
                    2,
                    "--shards needs a whole number of at least 1, not '-1'"},
        refusalcase{"NoHeader",
                    {"--shards", "2", "--columns"},
                    "a/\nb/\n",
                    2,
                    "--columns needs a header line whose first field is dir"},
        refusalcase{"ManifestWithoutColumns",
                    {"--shards", "2"},
                    "dir\tlabel\na/\tma\nb/\tma\n",
                    2,
                    "the list's first line is a header (its first field dir): give --columns to read the "
                    "list as a table"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
