// curvoro-batch --chain end to end: which syllables carry the state of the
// one before and which restart, what is written into their configs (and
// nothing else), and that every chained directory is reproduced byte for
// byte by curvoro alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/configstate.hpp"
#include "support/casename.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

const std::string goodconfig = "-300 300\n-20 20\n10 60 0\n190 0 0\n";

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

struct syllable {
    std::string name;
    std::string config;
    std::string data;
    std::string start;
    std::string status = "ok";
    written config_after = written::unchanged;
};

struct chaincase {
    const char* name;
    std::vector<syllable> syllables;
    std::vector<std::string> options = {};
    // The restarts by reason in the summary on standard error, when checked.
    std::string restarts = "";
};

syllable good(const std::string& name, double start, const std::string& kind, unsigned seed,
              written after = written::unchanged)
{
    noise random(seed);
    return {name, goodconfig, syllabledata(30, random, start), kind, "ok", after};
}

const std::string nandata = header + "3\n1 a v 0 180\n2 a v 0.01 nan\n3 a v 0.02 180\n";
const std::string equallasttimes = header + "3\n1 a v 0 180\n2 a v 0.01 181\n3 a v 0.01 180\n";

// The value field of the first record, as written.
std::string firstvalue(const std::string& data)
{
    return words(splitlines(data)[7])[4];
}

programrun batch(const std::vector<std::string>& arguments, const fs::path& workdir)
{
    return runprogram(CURVORO_BATCH_BINARY, arguments, workdir);
}

class Chain : public testing::TestWithParam<chaincase> {};

TEST_P(Chain, StartsConfigsAndReproduction)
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
        allok = allok && s.status == "ok";
    }
    const programrun run = batch(arguments, dir.path());
    EXPECT_EQ(run.status, allok ? 0 : 1);
    // The one line on standard error counts the starts.
    std::map<std::string, int> starts;
    for (const syllable& s : c.syllables)
        ++starts[s.start];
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
    ASSERT_EQ(rows.size(), c.syllables.size() + 1) << run.out;
    EXPECT_EQ(fields(rows[0], '\t').back(), "start");

    for (std::size_t i = 0; i < c.syllables.size(); ++i) {
        const syllable& s = c.syllables[i];
        const std::vector<std::string> row = fields(rows[i + 1], '\t');
        ASSERT_EQ(row.size(), 12u) << rows[i + 1];
        EXPECT_EQ(row[0], s.name);
        EXPECT_EQ(row[1], s.status) << s.name;
        EXPECT_EQ(row[11], s.start) << s.name;

        std::string expected = s.config;
        if (s.config_after == written::carried) {
            const std::string before = readfile(dir.path() / c.syllables[i - 1].name / "output");
            const std::vector<std::string> state = words(splitlines(before)[1]);
            expected = *replaceinitialstate(s.config, {state[0], state[1], state[2]});
        } else if (s.config_after == written::restarted) {
            expected = *replaceinitialstate(s.config, {firstvalue(s.data), "0", "0"});
        }
        EXPECT_EQ(readfile(dir.path() / s.name / "config"), expected) << s.name;

        // The directory as it stands is curvoro's own run, byte for byte.
        const scratchdir alone;
        alone.write("run/config", readfile(dir.path() / s.name / "config"));
        alone.write("run/data", s.data);
        const programrun single = runprogram(CURVORO_BINARY, {"run/"}, alone.path());
        if (s.status == "ok") {
            EXPECT_EQ(single.status, 0) << s.name;
            EXPECT_EQ(readfile(dir.path() / s.name / "output"), readfile(alone.path() / "run/output"))
                << s.name;
        } else {
            EXPECT_EQ(single.out, "ERROR: " + s.status + "\n") << s.name;
            EXPECT_FALSE(fs::exists(dir.path() / s.name / "output")) << s.name;
        }
    }
    // Nothing is left beside the files of a run.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".curvoro-new"), std::string::npos) << entry.path();
}

const std::string oddconfig = "  -300\t300 \r\n-20 20\r\n\r\n10 60 0\r\n190  0\t0   # the start\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Chain,
    testing::Values(
        chaincase{"CarryOverThreeSyllables",
                  {good("u/1_ma/", 0.0, "own", 1), good("u/2_ma/", 0.3, "carried", 2, written::carried),
                   good("u/3_ma/", 0.6, "carried", 3, written::carried)}},
        chaincase{"RestartAfterAFailure",
                  {good("u/1/", 0.0, "own", 1),
                   {"u/2/", goodconfig, nandata, "carried", "no candidate curve has a finite error",
                    written::carried},
                   good("u/3/", 0.6, "restarted", 3, written::restarted)},
                  {},
                  "failed 1, nonfinite 0, gap 0; gap limit none"},
        chaincase{"RestartAfterANonFiniteState",
                  {{"u/1/", flatconfig, equallasttimes, "own"},
                   good("u/2/", 0.3, "restarted", 2, written::restarted)},
                  {},
                  "failed 0, nonfinite 1, gap 0; gap limit none"},
        chaincase{"RestartAfterAGap",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 0.5, "restarted", 2, written::restarted),
                   good("u/3/", 0.8, "carried", 3, written::carried)},
                  {"--max-gap", "0.1"},
                  "failed 0, nonfinite 0, gap 1; gap limit 0.1 s"},
        chaincase{"MaxGapNone",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 5.0, "carried", 2, written::carried)},
                  {"--max-gap", "none"},
                  "failed 0, nonfinite 0, gap 0; gap limit none"},
        chaincase{"AnyGapWithoutMaxGap",
                  {good("u/1/", 0.0, "own", 1), good("u/2/", 5.0, "carried", 2, written::carried)}},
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
                   good("u/3/", 0.6, "restarted", 3, written::restarted)}},
        chaincase{"DataWithoutAFirstRecordIsLeftForTheFit",
                  {{"u/1/", goodconfig, nandata, "own", "no candidate curve has a finite error"},
                   {"u/2/", goodconfig, header + "none\n", "restarted", "data file has no sample count"},
                   good("u/3/", 0.6, "restarted", 3, written::restarted)}}),
    casename{});

// An extraction's manifest (a header with the column unit) has its times in
// seconds: a pause of more than 0.03 s restarts the chain unless --max-gap
// says otherwise; another list carries across any gap.
TEST(ChainGap, DefaultLimitForAnExtractionsManifest)
{
    struct gapcase {
        std::string header;
        std::vector<std::string> options;
        std::string second;
        std::string limit;
    };
    const std::vector<gapcase> cases{
        {"dir\tunit\n", {}, "restarted", "gap 1; gap limit 0.03 s"},
        {"dir\tunit\n", {"--max-gap", "none"}, "carried", "gap 0; gap limit none"},
        {"dir\tunit\n", {"--max-gap", "1"}, "carried", "gap 0; gap limit 1 s"},
        {"dir\tlabel\n", {}, "carried", "gap 0; gap limit none"},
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
        input.input = c.header + "u/1/\tx\nu/2/\tx\n";
        const programrun run = runprogram(CURVORO_BATCH_BINARY, arguments, dir.path(), input);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> rows = splitlines(run.out);
        ASSERT_EQ(rows.size(), 3u) << run.out;
        const std::vector<std::string> row = fields(rows[2], '\t');
        EXPECT_EQ(row[row.size() - 2], c.second) << c.header << run.out;
        EXPECT_TRUE(run.err.ends_with(c.limit + ")\n")) << run.err;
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
    const std::vector<std::string> state = words(splitlines(readfile(dir.path() / "u/1/output"))[1]);
    EXPECT_EQ(readfile(dir.path() / "u/2/config"), "  -300\t300 \r\n-20 20\r\n\r\n10 60 0\r\n" + state[0] +
                                                       "  " + state[1] + "\t" + state[2] +
                                                       "   # the start\r\n");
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
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (lchown(entry.path().c_str(), 65534, 65534) != 0)
            ADD_FAILURE() << "chown " << entry.path();
    if (chown(dir.path().c_str(), 65534, 65534) != 0)
        ADD_FAILURE() << "chown " << dir.path();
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
    const fs::path locked = dir.write("u/2/config", goodconfig);
    dir.write("u/2/data", syllabledata(30, random, 0.3));
    dir.write("u/3/config", goodconfig);
    const std::string third = syllabledata(30, random, 0.6);
    dir.write("u/3/data", third);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const programrun run = batchasuser({"--chain", "u/1/", "u/2/", "u/3/"}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out << run.err;
    EXPECT_EQ(rows[2], "u/2/\tunable to write the config file\t\t\t\t\t\t\t\t\t\tcarried");
    EXPECT_EQ(fields(rows[3], '\t')[1], "ok");
    EXPECT_EQ(fields(rows[3], '\t')[11], "restarted");
    EXPECT_EQ(readfile(locked), goodconfig);
    EXPECT_FALSE(fs::exists(dir.path() / "u/2/output"));
    EXPECT_EQ(readfile(dir.path() / "u/3/config"),
              *replaceinitialstate(goodconfig, {firstvalue(third), "0", "0"}));
}

// A few hundred utterances of 1 to 9 syllables, some failing and some with
// gaps, in a fixed order.
std::vector<syllable> manyutterances(int count)
{
    std::vector<syllable> list;
    noise random(77);
    for (int u = 0; u < count; ++u) {
        const int syllables = 1 + u % 9;
        double start = 0;
        for (int k = 0; k < syllables; ++k) {
            char name[48];
            std::snprintf(name, sizeof name, "corpus/utt%04d/%02d_syl/", u, k);
            syllable s{name, goodconfig, syllabledata(20 + (u + k) % 25, random, start), ""};
            if ((u * 7 + k) % 23 == 5)
                s.data = nandata;
            list.push_back(s);
            start += 0.3 + (k % 3 == 2 ? 0.4 : 0.0);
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
        carried += row.ends_with("\tcarried") ? 1 : 0;
        restarted += row.ends_with("\trestarted") ? 1 : 0;
    }
    EXPECT_GT(carried, 500u);
    EXPECT_GT(restarted, 100u);
    for (const syllable& s : list) {
        for (const char* file : {"config", "output"}) {
            const fs::path a = one.path() / s.name / file;
            const fs::path b = eight.path() / s.name / file;
            ASSERT_EQ(fs::exists(a), fs::exists(b)) << a;
            if (fs::exists(a)) {
                EXPECT_EQ(readfile(a), readfile(b)) << a;
            }
        }
    }
}

} // namespace
