// curvoro-batch --chain end to end: which syllables carry the state of the
// one before and which restart and why, the chained files written beside
// the directory's own (DIR/config, DIR/data and DIR/output untouched), and
// that every chained result is reproduced byte for byte by
// `curvoro DIR/chain-`.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/configstate.hpp"
#include "files/writeoutput.hpp"
#include "support/casename.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// Ten numbers on four lines. The last three, "190 0 0", are the initial state, which is the part a
// chained run replaces in its own copy of the config.
const std::string goodconfig = "-300 300\n-20 20\n10 60 0\n190 0 0\n";
// Twenty columns, the first eleven being those of a plain run. The tests address the rest by
// index: 11 is chain, 12 restart, 13 to 15 the start state, 16 jump and 17 to 19 unit, scale and
// reference. A column added or moved here means changing those numbers too.
const std::string chainheader = "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\t"
                                "correlation\tsamplecount\tchain\trestart\tstartlevel\tstartvelocity\t"
                                "startacceleration\tjump\tunit\tscale\treference";

// Splits on one separator and keeps empty fields. std::getline reports nothing after a final
// separator, so that last empty field is added by hand: "a\t\t" gives three parts. Without it, a
// row that ends in an empty reference column would count 19 fields, not 20. An empty line gives no
// parts.
std::vector<std::string> fields(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

// Splits on runs of any white space, carriage returns included, so it finds the same numbers in a
// config however its lines are broken.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        parts.push_back(word);
    return parts;
}

// What a syllable's config must hold after the run.
enum class written { unchanged, carried, restarted };

// One directory of a chain: its input files, and what the run has to say about it. The name is put
// straight in front of the file names, so it must end in a slash to mean a directory. The fields
// start, status and reason are compared with the row's chain, status and restart columns as text.
struct syllable {
    std::string name;
    std::string config;
    std::string data;
    std::string start;
    std::string status = "ok";
    // Selects how the expected chain-config is built. With unchanged it must equal the directory's
    // config byte for byte, which covers both the first syllable of an utterance and a config or
    // data file that no state can be put into.
    written config_after = written::unchanged;
    std::string reason = "";
};

struct chaincase {
    const char* name;
    std::vector<syllable> syllables;
    std::vector<std::string> options = {};
    // The restarts by reason in the summary on standard error, when checked.
    std::string restarts = "";
};

// A syllable of 30 samples that is expected to fit. Samples are 0.01 s apart, so one that starts
// at 0 has its last sample at 0.29 s, and a next start of 0.3 leaves a pause of 0.01 s. The fixed
// seed gives the same data on every run.
syllable good(const std::string& name, double start, const std::string& kind, unsigned seed,
              written after = written::unchanged, const std::string& reason = "")
{
    noise random(seed);
    return {name, goodconfig, syllabledata(30, random, start), kind, "ok", after, reason};
}

// The chained files' names under a directory prefix.
fs::path chainfile(const fs::path& root, const std::string& name, const char* file)
{
    // The name and "chain-" are joined as text before the path is formed. That way a prefix
    // without a slash works as well: "u/a" gives u/achain-config.
    return root / (name + "chain-" + file);
}

// Three samples from `start` seconds, one of them not a number: no fit.
std::string nandataat(double start)
{
    char records[128];
    // Starting at 0.3 this writes times 0.30, 0.31 and 0.32, with nan as the value of the middle
    // record. The first value stays an ordinary number, so a state can still be carried into the
    // config before the fit fails.
    std::snprintf(records, sizeof records, "3\n1 a v %.2f 180\n2 a v %.2f nan\n3 a v %.2f 180\n", start,
                  start + 0.01, start + 0.02);
    return header + records;
}
const std::string nandata = nandataat(0);
// The second and third samples share the time 0.01. Together with flatconfig the fit still reports
// ok, but the syllable after it is expected to restart with the reason nonfinite.
const std::string equallasttimes = header + "3\n1 a v 0 180\n2 a v 0.01 181\n3 a v 0.01 180\n";

// The value field of the first record, as written.
std::string firstvalue(const std::string& data)
{
    // The first record is the eighth line, after the header and the sample count, and its fifth
    // word is the value: "1 a v 0.30 180" gives "180". There is no bounds check, so this must not
    // be called for data without a record.
    return words(splitlines(data)[7])[4];
}

programrun batch(const std::vector<std::string>& arguments, const fs::path& workdir)
{
    return runprogram(CURVORO_BATCH_BINARY, arguments, workdir);
}

class Chain : public testing::TestWithParam<chaincase> {};

// Lays out the directories of a case, runs the batch once over all of them, and then checks the
// exit status, the summary line, and each syllable's row and files. Each chained result is also
// repeated by a separate curvoro run in an empty folder.
TEST_P(Chain, StartsFilesAndReproduction)
{
    const chaincase& c = GetParam();
    const scratchdir dir;
    std::vector<std::string> arguments{"--chain", "-j", "3"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    bool allok = true;
    for (const syllable& s : c.syllables) {
        dir.write(s.name + "config", s.config);
        dir.write(s.name + "data", s.data);
        arguments.push_back(s.name);
        // One syllable that fails is enough for exit status 1, although the table still has a row
        // for every syllable.
        allok = allok && s.status == "ok";
    }
    const programrun run = batch(arguments, dir.path());
    EXPECT_EQ(run.status, allok ? 0 : 1);
    // The one line on standard error counts the starts.
    std::map<std::string, int> starts;
    for (const syllable& s : c.syllables)
        ++starts[s.start];
    // Kinds that do not occur in the case are created by operator[] with a count of 0, and the
    // summary is expected to print those zeros as well.
    const std::string counts = "curvoro-batch: chained " + std::to_string(c.syllables.size()) +
                               " syllables: " + std::to_string(starts["own"]) + " own, " +
                               std::to_string(starts["carried"]) + " carried, " +
                               std::to_string(starts["restarted"]) + " restarted (";
    EXPECT_TRUE(run.err.starts_with(counts)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    if (!c.restarts.empty()) {
        EXPECT_TRUE(run.err.ends_with(" restarted (" + c.restarts + ")\n")) << run.err;
    }
    const std::vector<std::string> rows = splitlines(run.out);
    // The rows are indexed by syllable below, so a wrong number of them has to end the test here.
    // The extra one is the header.
    ASSERT_EQ(rows.size(), c.syllables.size() + 1) << run.out;
    EXPECT_EQ(rows[0], chainheader);

    for (std::size_t i = 0; i < c.syllables.size(); ++i) {
        const syllable& s = c.syllables[i];
        const std::vector<std::string> row = fields(rows[i + 1], '\t');
        ASSERT_EQ(row.size(), 20u) << rows[i + 1];
        EXPECT_EQ(row[0], s.name);
        EXPECT_EQ(row[1], s.status) << s.name;
        EXPECT_EQ(row[11], s.start) << s.name;
        EXPECT_EQ(row[12], s.reason) << s.name;

        std::string expected = s.config;
        if (s.config_after == written::carried) {
            // Reads the chain-output of the syllable before, so the first syllable of a case must
            // not be marked carried. The first three words of its second line are put into the
            // config as text, not as parsed numbers, because the comparison further down is by
            // bytes.
            const std::string before = readfile(chainfile(dir.path(), c.syllables[i - 1].name, "output"));
            const std::vector<std::string> state = words(splitlines(before)[1]);
            // The result is dereferenced without a check, so only a config that
            // replaceinitialstate accepts may be marked carried or restarted. The config of nine
            // fields is therefore left as unchanged.
            expected = *replaceinitialstate(s.config, {state[0], state[1], state[2]});
        } else if (s.config_after == written::restarted) {
            // A restart takes the syllable's own first value as the level, with velocity and
            // acceleration zero. For a first value of 180 the state becomes "180 0 0", whatever
            // the config held before.
            expected = *replaceinitialstate(s.config, {firstvalue(s.data), "0", "0"});
        }
        // The directory's own files stay as they were.
        EXPECT_EQ(readfile(dir.path() / s.name / "config"), s.config) << s.name;
        EXPECT_FALSE(fs::exists(dir.path() / s.name / "output")) << s.name;
        EXPECT_EQ(readfile(chainfile(dir.path(), s.name, "config")), expected) << s.name;
        // The link text is the bare relative name, so the link resolves within its own directory.
        // The folder built below for the single run has the same kind of link.
        EXPECT_EQ(fs::read_symlink(chainfile(dir.path(), s.name, "data")), "data") << s.name;

        // curvoro DIR/chain- gives the chained result, byte for byte.
        const scratchdir alone;
        // This folder gets only the chained config, the data and the link. A matching output
        // therefore shows that the result depends on those files alone and not on anything else
        // the batch knew.
        alone.write("run/chain-config", readfile(chainfile(dir.path(), s.name, "config")));
        alone.write("run/data", s.data);
        fs::create_symlink("data", alone.path() / "run/chain-data");
        const programrun single = runprogram(CURVORO_BINARY, {"run/chain-"}, alone.path());
        if (s.status == "ok") {
            EXPECT_EQ(single.status, 0) << s.name;
            EXPECT_EQ(readfile(chainfile(dir.path(), s.name, "output")),
                      readfile(alone.path() / "run/chain-output"))
                << s.name;
            // Fields 8 to 10, wherever the config's lines break.
            const std::vector<std::string> all = words(expected);
            // Counted from zero, words 7 to 9 are the start state: in "-300 300 -20 20 10 60 0 190
            // 0 0" they are 190, 0 and 0. The upper bound matters for oddconfig, whose trailing "#
            // the start" adds more words.
            const std::vector<std::string> start(all.begin() + 7, all.begin() + 10);
            // The row shows the number the program read, in the table's own format, and not the
            // config's text. The expected text therefore goes through float and resultnumber.
            EXPECT_EQ(row[13], resultnumber(std::strtof(start[0].c_str(), nullptr))) << s.name;
            EXPECT_EQ(row[14], resultnumber(std::strtof(start[1].c_str(), nullptr))) << s.name;
            EXPECT_EQ(row[15], resultnumber(std::strtof(start[2].c_str(), nullptr))) << s.name;
            char jump[64];
            // Jump is the start level minus the first data value. Both are read as float and
            // widened before the subtraction, so that the rounding matches the row. A restart
            // starts at the first value itself and gives 0.000000; an own start of 190 on a first
            // value of 180 gives 10.000000.
            std::snprintf(jump, sizeof jump, "%f",
                          static_cast<double>(std::strtof(start[0].c_str(), nullptr)) -
                              static_cast<double>(std::strtof(firstvalue(s.data).c_str(), nullptr)));
            EXPECT_EQ(row[16], jump) << s.name;
        } else {
            // For a failing syllable the single run has to print the same reason on standard
            // output that the batch puts in the status column.
            EXPECT_EQ(single.out, "ERROR: " + s.status + "\n") << s.name;
            EXPECT_FALSE(fs::exists(chainfile(dir.path(), s.name, "output"))) << s.name;
            // The three start columns and jump stay empty when there is no fit, while the chain
            // and restart columns before them are still filled.
            for (std::size_t k = 13; k < 17; ++k)
                EXPECT_EQ(row[k], "") << s.name;
        }
        // The data names no unit: its numbers as they stand, or none at
        // all when it is not there.
        const bool data = fs::exists(dir.path() / s.name / "data");
        // Joining the three columns with bars keeps their positions visible: "|1|" is an empty
        // unit, scale 1 and an empty reference, and a 1 in a neighbouring column would not match.
        EXPECT_EQ(row[17] + "|" + row[18] + "|" + row[19], data ? "|1|" : "||") << s.name;
    }
    // Nothing is left beside the files of a run.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".curvoro-new"), std::string::npos) << entry.path();
}

// Leading blanks, tabs, carriage returns, an empty line and text after the last number, all of
// which have to come through a chained run unchanged while the three state numbers are replaced.
const std::string oddconfig = "  -300\t300 \r\n-20 20\r\n\r\n10 60 0\r\n190  0\t0   # the start\r\n";

// Starts 0.3 s apart leave a pause of 0.01 s and carry. In RestartAfterAGap the second syllable
// starts at 0.5 after a last sample at 0.29, a pause of 0.21 against the limit of 0.1. The reasons
// have an order: after the failed fit that ends at 0.32 the next start is 0.6, also beyond 0.03 s,
// yet it counts as failed and not as gap. A start that goes back in time is backward even when it
// is within the limit of the earlier start, as 1.48 is of 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chain,
    testing::Values(
        chaincase{"CarryOverThreeSyllables",
                  {good("u/1_ma/", 0.0, "own", 1), good("u/2_ma/", 0.3, "carried", 2, written::carried),
                   good("u/3_ma/", 0.6, "carried", 3, written::carried)}},
        chaincase{"RestartAfterAFailure",
                  {good("u/1/", 0.0, "own", 1),
                   {"u/2/", goodconfig, nandataat(0.3), "carried", "no candidate curve has a finite error",
                    written::carried},
                   good("u/3/", 0.6, "restarted", 3, written::restarted, "failed")},
                  {},
                  "failed 1, nonfinite 0, backward 0, gap 0; gap limit 0.03 s"},
        chaincase{"RestartAfterANonFiniteState",
                  {{"u/1/", flatconfig, equallasttimes, "own"},
                   good("u/2/", 0.3, "restarted", 2, written::restarted, "nonfinite")},
                  {},
                  "failed 0, nonfinite 1, backward 0, gap 0; gap limit 0.03 s"},
        chaincase{"RestartAfterAGap",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 0.5, "restarted", 2, written::restarted, "gap"),
                   good("u/3/", 0.8, "carried", 3, written::carried)},
                  {"--max-gap", "0.1"},
                  "failed 0, nonfinite 0, backward 0, gap 1; gap limit 0.1 s"},
        chaincase{"MaxGapNone",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 5.0, "carried", 2, written::carried)},
                  {"--max-gap", "none"},
                  "failed 0, nonfinite 0, backward 0, gap 0; gap limit none"},
        // A list out of time order never carries a state backwards.
        chaincase{"RestartGoingBackInTime",
                  {good("u/0006_home/", 1.5, "own", 1),
                   good("u/0002_is/", 0.3, "restarted", 2, written::restarted, "backward"),
                   good("u/0003_it/", 0.6, "carried", 3, written::carried)},
                  {},
                  "failed 0, nonfinite 0, backward 1, gap 0; gap limit 0.03 s"},
        chaincase{"BackInTimeIsNoSmallGap",
                  {good("u/0006_home/", 1.5, "own", 1),
                   good("u/0005_is/", 1.48, "restarted", 2, written::restarted, "backward")},
                  {"--max-gap", "0.05"},
                  "failed 0, nonfinite 0, backward 1, gap 0; gap limit 0.05 s"},
        // Every list has the default limit, a --columns list without a
        // manifest's columns and a plain list alike.
        chaincase{"DefaultGapLimitWithoutMaxGap",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 5.0, "restarted", 2, written::restarted, "gap")},
                  {},
                  "failed 0, nonfinite 0, backward 0, gap 1; gap limit 0.03 s"},
        chaincase{"AnyGapWithMaxGapNone",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 5.0, "carried", 2, written::carried)},
                  {"--max-gap", "none"}},
        chaincase{"UtterancesAreConsecutiveDirectoriesOfOneParent",
                  {good("a/1/", 0.0, "own", 1), good("a/2/", 0.3, "carried", 2, written::carried),
                   good("b/1/", 0.0, "own", 3), good("a/3/", 0.6, "own", 4)}},
        chaincase{"UtteranceOfOne", {good("x/1/", 0.0, "own", 1)}},
        chaincase{"EveryOtherConfigByteSurvives",
                  {good("u/1/", 0.0, "own", 1),
                   {"u/2/", oddconfig, good("", 0.3, "", 2).data, "carried", "ok", written::carried}}},
        chaincase{"ConfigOfNineFieldsIsLeftForTheFit",
                  {good("u/1/", 0.0, "own", 1),
                   {"u/2/", "-300 300 -20 20 10 60 0 190 0\n", good("", 0.3, "", 2).data, "carried",
                    "config file does not hold ten numbers"},
                   good("u/3/", 0.6, "restarted", 3, written::restarted, "failed")}},
        chaincase{"DataWithoutAFirstRecordIsLeftForTheFit",
                  {{"u/1/", goodconfig, nandata, "own", "no candidate curve has a finite error"},
                   {"u/2/", goodconfig, header + "none\n", "restarted", "data file has no sample count",
                    written::unchanged, "failed"},
                   good("u/3/", 0.6, "restarted", 3, written::restarted, "failed")}}),
    casename{});

// A pause of more than 0.03 s restarts the chain unless --max-gap says
// otherwise, whatever the list's columns: an extraction's manifest (a
// header with the column unit) and any other list alike.
TEST(ChainGap, DefaultLimitForEveryList)
{
    struct gapcase {
        std::string header;
        std::vector<std::string> options;
        std::string second;
        // The end of the summary line without its closing bracket, which the comparison adds.
        std::string limit;
    };
    const std::vector<gapcase> cases{
        {"dir\tunit\n", {}, "restarted", "gap 1; gap limit 0.03 s"},
        // A manifest whose unit column the batch's own columns do not take.
        {"dir\tstart\tunit\n", {}, "restarted", "gap 1; gap limit 0.03 s"},
        {"dir\tunit\n", {"--max-gap", "none"}, "carried", "gap 0; gap limit none"},
        {"dir\tunit\n", {"--max-gap", "1"}, "carried", "gap 0; gap limit 1 s"},
        {"dir\tlabel\n", {}, "restarted", "gap 1; gap limit 0.03 s"},
        {"dir\tlabel\n", {"--max-gap", "none"}, "carried", "gap 0; gap limit none"},
    };
    for (const gapcase& c : cases) {
        const scratchdir dir;
        // The second syllable starts 0.05 s after the first one's last sample.
        const syllable first = good("u/1/", 0.0, "own", 1);
        const syllable second = good("u/2/", 0.34, "", 2);
        for (const syllable& s : {first, second}) {
            dir.write(s.name + "config", s.config);
            dir.write(s.name + "data", s.data);
        }
        std::vector<std::string> arguments{"--chain", "--columns"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        runoptions input;
        // Each list line needs a value for every column of its header: "dir, start, unit" takes
        // two after the directory and the other headers take one.
        const std::string fill = c.header.find("start") != std::string::npos ? "\t0.1\tx\n" : "\tx\n";
        input.input = c.header + "u/1/" + fill + "u/2/" + fill;
        const programrun run = runprogram(CURVORO_BATCH_BINARY, arguments, dir.path(), input);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> rows = splitlines(run.out);
        ASSERT_EQ(rows.size(), 3u) << run.out;
        const std::vector<std::string> row = fields(rows[2], '\t');
        // The batch's own columns come before those of the list, so indices 11 and 12 hold
        // whatever the header adds.
        EXPECT_EQ(row[11], c.second) << c.header << run.out;
        EXPECT_EQ(row[12], c.second == "restarted" ? "gap" : "") << c.header << run.out;
        EXPECT_TRUE(run.err.ends_with(c.limit + ")\n")) << run.err;
    }
}

// A pause of exactly the limit carries and one more frame restarts in
// every copy of an utterance, wherever it lies in a recording of an hour
// or more.
TEST(ChainGap, TimeShiftedCopiesChainAlike)
{
    // Pause k lies between syllables k and k + 1. With the limit 0.03, the 0.04 restarts syllable
    // 2, and 0.02 and both pauses of 0.03 carry.
    const std::vector<double> pauses{0.03, 0.04, 0.02, 0.03};
    const std::vector<std::string> expected{"own", "carried", "restarted", "carried", "carried"};
    // Most of these times have no exact binary form, so the computed pause can land just above or
    // just below 0.03 depending on the offset. A plain comparison with the limit could then treat
    // the copies differently.
    const std::vector<double> offsets{0,    0.27,    1.5,     10.01, 99.99,  500.5,
                                      1000, 2047.95, 2999.99, 3600,  4000.13};
    const scratchdir dir;
    noise random(41);
    std::string list;
    for (std::size_t u = 0; u < offsets.size(); ++u) {
        double start = offsets[u];
        for (std::size_t k = 0; k <= pauses.size(); ++k) {
            // Each copy has a parent directory of its own, which makes it a separate utterance, so
            // its first syllable is expected to be own even where the times go on from the copy
            // before.
            const std::string name = "copy" + std::to_string(u) + "/" + std::to_string(k) + "/";
            dir.write(name + "config", goodconfig);
            dir.write(name + "data", syllabledata(28, random, start));
            list += name + "\n";
            if (k < pauses.size())
                start += 0.27 + pauses[k];
        }
    }
    runoptions input;
    input.input = list;
    const programrun run =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "--max-gap", "0.03", "-j", "4"}, dir.path(), input);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 1 + offsets.size() * expected.size()) << run.out;
    for (std::size_t u = 0; u < offsets.size(); ++u)
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // Rows are in list order after the header, five to a copy: copy 2, syllable 3 is row 1
            // + 2 * 5 + 3 = 14.
            const std::vector<std::string> row = fields(rows[1 + u * expected.size() + k], '\t');
            EXPECT_EQ(row[11], expected[k]) << "at " << offsets[u] << " s, syllable " << k;
            EXPECT_EQ(row[12], k == 2 ? "gap" : "") << "at " << offsets[u] << " s, syllable " << k;
        }
}

TEST(ChainEdge, CarriedTextIsLineTwoOfTheOutputBefore)
{
    const scratchdir dir;
    noise random(5);
    dir.write("u/1/config", goodconfig);
    dir.write("u/1/data", syllabledata(30, random));
    dir.write("u/2/config", oddconfig);
    dir.write("u/2/data", syllabledata(30, random, 0.3));
    ASSERT_EQ(batch({"--chain", "u/1/", "u/2/"}, dir.path()).status, 0);
    const std::vector<std::string> state = words(splitlines(readfile(dir.path() / "u/1/chain-output"))[1]);
    // The expected bytes are spelled out here rather than built with replaceinitialstate, so this
    // also checks the replacement itself. The two spaces and the tab between the old numbers stay
    // between the new ones.
    EXPECT_EQ(readfile(dir.path() / "u/2/chain-config"), "  -300\t300 \r\n-20 20\r\n\r\n10 60 0\r\n" +
                                                             state[0] + "  " + state[1] + "\t" + state[2] +
                                                             "   # the start\r\n");
}

// Plain and chained fits live side by side: a chained run changes none of
// the plain files, a plain run none of the chained ones, and each gives the
// bytes of a run on a fresh copy.
TEST(ChainEdge, PlainAndChainedNeverMix)
{
    const scratchdir mixed;
    const scratchdir plainonly;
    const scratchdir chainedonly;
    const std::vector<std::string> list{"u/1/", "u/2/", "u/3/"};
    for (const scratchdir* dir : {&mixed, &plainonly, &chainedonly}) {
        // The generator is made anew for each folder, so all three get identical data. Shared
        // between the folders it would run on, and the comparisons of their outputs would fail.
        noise random(21);
        for (std::size_t k = 0; k < list.size(); ++k) {
            dir->write(list[k] + "config", goodconfig);
            dir->write(list[k] + "data", syllabledata(30, random, 0.3 * static_cast<double>(k)));
        }
    }
    std::vector<std::string> chained{"--chain"};
    chained.insert(chained.end(), list.begin(), list.end());
    ASSERT_EQ(batch(list, plainonly.path()).status, 0);
    ASSERT_EQ(batch(chained, chainedonly.path()).status, 0);

    ASSERT_EQ(batch(chained, mixed.path()).status, 0);
    ASSERT_EQ(batch(list, mixed.path()).status, 0);
    for (const std::string& name : list) {
        EXPECT_EQ(readfile(mixed.path() / name / "output"), readfile(plainonly.path() / name / "output"))
            << name;
        EXPECT_EQ(readfile(mixed.path() / name / "config"), goodconfig) << name;
    }
    // The second chained run finds chained files from the first one already in place, and has to
    // replace them with the same bytes as a run on a fresh copy.
    ASSERT_EQ(batch(chained, mixed.path()).status, 0);
    for (const std::string& name : list) {
        EXPECT_EQ(readfile(mixed.path() / name / "output"), readfile(plainonly.path() / name / "output"))
            << name;
        for (const char* file : {"config", "output"})
            EXPECT_EQ(readfile(chainfile(mixed.path(), name, file)),
                      readfile(chainfile(chainedonly.path(), name, file)))
                << name << file;
    }
    // The second syllable really is chained: its start is not its own.
    EXPECT_NE(readfile(mixed.path() / "u/2/chain-output"), readfile(mixed.path() / "u/2/output"));
}

// A name without a trailing slash is a prefix, as for curvoro: the chained
// files are the prefix followed by chain-config and so on, the link names
// the data beside them.
TEST(ChainEdge, PrefixWithoutASlash)
{
    const scratchdir dir;
    noise random(3);
    dir.write("u/aconfig", goodconfig);
    dir.write("u/adata", syllabledata(30, random));
    dir.write("u/bconfig", goodconfig);
    dir.write("u/bdata", syllabledata(30, random, 0.3));
    ASSERT_EQ(batch({"--chain", "u/a", "u/b"}, dir.path()).status, 0);
    EXPECT_EQ(fs::read_symlink(dir.path() / "u/achain-data"), "adata");
    EXPECT_EQ(fs::read_symlink(dir.path() / "u/bchain-data"), "bdata");
    EXPECT_TRUE(fs::exists(dir.path() / "u/bchain-output"));
    // The config of the second prefix differs from the original, so a state was written into it
    // and the two prefixes were taken as one utterance.
    EXPECT_NE(readfile(dir.path() / "u/bchain-config"), goodconfig);
}

// Runs the batch as an ordinary user when the tests run as root, for whom
// the mode bits of a file stop nothing.
programrun batchasuser(const std::vector<std::string>& arguments, const scratchdir& dir)
{
    if (geteuid() != 0)
        return batch(arguments, dir.path());
    // The build may lie where that user cannot go (a checkout in /root, mode
    // 700): it runs a copy from the scratch folder. A wrapper such as qemu
    // opens the program as that user, and would fail before it started.
    const fs::path program = dir.path() / "curvoro-batch";
    fs::copy_file(CURVORO_BATCH_BINARY, program);
    // The program creates files beside the inputs, so that user must own the folders. lchown
    // changes a link itself and not the file it points to.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (lchown(entry.path().c_str(), 65534, 65534) != 0)
            ADD_FAILURE() << "chown " << entry.path();
    // The iterator visits what is inside the folder but not the folder itself.
    if (chown(dir.path().c_str(), 65534, 65534) != 0)
        ADD_FAILURE() << "chown " << dir.path();
    // The words have to stay in this order: setpriv's own options, then the wrapper, then the
    // program and its arguments. Everything after the options then runs under the new user.
    // Clearing the groups keeps the supplementary groups of root from granting access.
    std::vector<std::string> words{"--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const std::string& word : wrapperwords())
        words.push_back(word);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    runoptions options;
    options.tool = true;
    return runprogram("setpriv", words, dir.path(), options);
}

TEST(ChainEdge, ReadOnlyConfigFailsAndTheNextRestarts)
{
    const scratchdir dir;
    noise random(9);
    dir.write("u/1/config", goodconfig);
    dir.write("u/1/data", syllabledata(30, random));
    dir.write("u/2/config", goodconfig);
    dir.write("u/2/data", syllabledata(30, random, 0.3));
    const fs::path locked = dir.path() / "u/2";
    dir.write("u/3/config", goodconfig);
    const std::string third = syllabledata(30, random, 0.6);
    dir.write("u/3/data", third);
    // A folder that takes no new files.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    const programrun run = batchasuser({"--chain", "u/1/", "u/2/", "u/3/"}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out << run.err;
    // The start was decided before the config could be written, so the row still says carried. The
    // nine figures, the start state and jump are empty, and the scale of 1 is still given.
    EXPECT_EQ(rows[2],
              "u/2/\tunable to write the chain-config file\t\t\t\t\t\t\t\t\t\tcarried\t\t\t\t\t\t\t1\t");
    EXPECT_EQ(fields(rows[3], '\t')[1], "ok");
    EXPECT_EQ(fields(rows[3], '\t')[11], "restarted");
    EXPECT_EQ(fields(rows[3], '\t')[12], "failed");
    EXPECT_EQ(readfile(locked / "config"), goodconfig);
    EXPECT_FALSE(fs::exists(locked / "chain-output"));
    // The syllable after the failure starts from its own first value, just as after a failed fit.
    EXPECT_EQ(readfile(dir.path() / "u/3/chain-config"),
              *replaceinitialstate(goodconfig, {firstvalue(third), "0", "0"}));
    // Gives the write permission back, since an ordinary user cannot delete files from a folder
    // without it.
    fs::permissions(locked, fs::perms::owner_all);
}

// A few hundred utterances of 1 to 9 syllables, some failing and some with
// gaps, in a fixed order.
std::vector<syllable> manyutterances(int count)
{
    std::vector<syllable> list;
    noise random(77);
    for (int u = 0; u < count; ++u) {
        // Lengths run from 1 to 9 and repeat. For 300 utterances that is 33 rounds of 45 syllables
        // and then 1 + 2 + 3, or 1491 in all.
        const int syllables = 1 + u % 9;
        double start = 0;
        for (int k = 0; k < syllables; ++k) {
            char name[48];
            std::snprintf(name, sizeof name, "corpus/utt%04d/%02d_syl/", u, k);
            // The expected start is left blank because the caller compares two runs with each
            // other and not with this list.
            syllable s{name, goodconfig, syllabledata(20 + (u + k) % 25, random, start), ""};
            // Spreads the failures over the list by a fixed rule. The first syllable of utterance
            // 4 is one of them, as 4 * 7 + 0 = 28 leaves 5 when divided by 23.
            if ((u * 7 + k) % 23 == 5)
                s.data = nandataat(start);
            list.push_back(s);
            // Moves past this syllable's samples, which leaves a pause of 0.01 s. After every
            // third syllable 0.4 s is added, and the pause of 0.41 is beyond the limit of 0.35
            // used with this list.
            start += 0.01 * (20 + (u + k) % 25) + (k % 3 == 2 ? 0.4 : 0.0);
        }
    }
    return list;
}

void lay(const scratchdir& dir, const std::vector<syllable>& list)
{
    for (const syllable& s : list) {
        dir.write(s.name + "config", s.config);
        dir.write(s.name + "data", s.data);
    }
}

std::string listof(const std::vector<syllable>& list)
{
    std::string text;
    for (const syllable& s : list)
        text += s.name + "\n";
    return text;
}

// Runs the same list with one job and with eight in separate folders, and demands equal tables and
// equal chained files. A syllable needs the result of the one before it, so this would show a
// state taken too early or from the wrong neighbour.
TEST(ChainJobs, SameFilesAndTableForEveryJobCount)
{
    const std::vector<syllable> list = manyutterances(300);
    const scratchdir one;
    const scratchdir eight;
    lay(one, list);
    lay(eight, list);
    runoptions options;
    options.input = listof(list);
    const programrun first =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "--max-gap", "0.35", "-j", "1"}, one.path(), options);
    const programrun second =
        runprogram(CURVORO_BATCH_BINARY, {"--chain", "--max-gap", "0.35", "-j", "8"}, eight.path(), options);
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(first.out, second.out);
    ASSERT_EQ(splitlines(first.out).size(), list.size() + 1);
    std::size_t carried = 0;
    std::size_t restarted = 0;
    for (const std::string& row : splitlines(first.out)) {
        carried += fields(row, '\t')[11] == "carried" ? 1 : 0;
        restarted += fields(row, '\t')[11] == "restarted" ? 1 : 0;
    }
    // These lower bounds make sure that the list really exercises both kinds of start; two runs
    // that chained nothing would also agree. The header row is in the loop but matches neither
    // word.
    EXPECT_GT(carried, 500u);
    EXPECT_GT(restarted, 100u);
    for (const syllable& s : list) {
        for (const char* file : {"chain-config", "chain-output"}) {
            const fs::path a = one.path() / s.name / file;
            const fs::path b = eight.path() / s.name / file;
            // Syllables that fail have no chain-output, so a file may be absent, but only if it is
            // absent from both runs.
            ASSERT_EQ(fs::exists(a), fs::exists(b)) << a;
            if (fs::exists(a)) {
                EXPECT_EQ(readfile(a), readfile(b)) << a;
            }
        }
    }
}

} // namespace
