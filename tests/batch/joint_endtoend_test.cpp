// curvoro-batch --joint end to end: the table (the chained table's columns
// and chainrmse), the joint files beside the directory's own (DIR/config,
// DIR/data, DIR/output and DIR/chain-* untouched), every joint result file
// byte for byte what the program's writer makes of the joint fit in memory,
// the same bytes for every -j, and the refusals of its options.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/configstate.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"
#include "joint/chainfirst.hpp"
#include "joint/jointresult.hpp"
#include "joint/jointsearch.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

const std::string config = "-500 500\n-30 30\n1 150 0\n190 0 0\n";
const std::string jointheader = "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\t"
                                "correlation\tsamplecount\tchain\trestart\tstartlevel\tstartvelocity\t"
                                "startacceleration\tjump\tchainrmse\tunit\tscale\treference";

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    if (!line.empty() && line.back() == '\t')
        parts.emplace_back();
    return parts;
}

// Two utterances of four syllables 10 ms apart, the third of the second
// without a config; and the names in list order.
std::vector<std::string> makecorpus(const scratchdir& dir)
{
    std::vector<std::string> names;
    noise random(17);
    for (int u = 0; u < 2; ++u)
        for (int s = 0; s < 4; ++s) {
            std::ostringstream named;
            named << "u" << u << "/s" << s << "/";
            const std::string name = named.str();
            dir.write(name + "data", syllabledata(20, random, 0.2 * s));
            if (u == 0 || s != 2)
                dir.write(name + "config", config);
            else
                dir.makedir(name);
            names.push_back(name);
        }
    return names;
}

// The names as a list on standard input, one a line.
runoptions listof(const std::vector<std::string>& names)
{
    runoptions options;
    for (const std::string& name : names) {
        options.input.append(name);
        options.input.push_back('\n');
    }
    return options;
}

// Fields joined by one blank, as a result file's line holds them.
std::string line(std::initializer_list<std::string> parts)
{
    std::ostringstream text;
    for (const std::string& part : parts)
        text << (text.tellp() > 0 ? " " : "") << part;
    return text.str();
}

// Every file under the folder and its bytes (a link as its target),
// without the joint files when `joint` is false.
std::string snapshot(const fs::path& root, bool joint = true)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (!joint && entry.path().filename().string().starts_with("joint-"))
            continue;
        std::ostringstream text;
        if (entry.is_symlink())
            text << name << " -> " << fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            text << name << ": " << readfile(entry.path());
        else
            continue;
        lines.push_back(text.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(JointBatch, TableFilesAndBytesForEveryJobCount)
{
    const scratchdir one;
    const scratchdir three;
    const std::vector<std::string> names = makecorpus(one);
    makecorpus(three);
    const std::string before = snapshot(one.path());
    const programrun single =
        runprogram(CURVORO_BATCH_BINARY, {"--joint", "-j", "1"}, one.path(), listof(names));
    const programrun parallel =
        runprogram(CURVORO_BATCH_BINARY, {"--joint", "-j", "3"}, three.path(), listof(names));
    EXPECT_EQ(single.status, 1) << single.err;
    EXPECT_EQ(single.out, parallel.out);
    EXPECT_EQ(snapshot(one.path()), snapshot(three.path()));
    EXPECT_EQ(single.err, "curvoro-batch: chained 8 syllables: 2 own, 5 carried, 1 restarted (failed 1, "
                          "nonfinite 0, backward 0, gap 0; gap limit 0.03 s)\n");

    const std::vector<std::string> rows = splitlines(single.out);
    ASSERT_EQ(rows.size(), names.size() + 1);
    EXPECT_EQ(rows[0], jointheader);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::vector<std::string> row = fields(rows[i + 1]);
        ASSERT_EQ(row.size(), 21u) << rows[i + 1];
        EXPECT_EQ(row[0], names[i]);
        const fs::path directory = one.path() / names[i];
        // The directory's own files, and no chained or own result.
        EXPECT_FALSE(fs::exists(directory / "output"));
        EXPECT_FALSE(fs::exists(directory / "chain-config"));
        if (i == 6) {
            EXPECT_EQ(row[1], "config file not found");
            EXPECT_EQ(row[11], "carried");
            EXPECT_FALSE(fs::exists(directory / "joint-output"));
            continue;
        }
        EXPECT_EQ(row[1], "ok");
        EXPECT_EQ(row[11], i % 4 == 0 ? "own" : i == 7 ? "restarted" : "carried") << i;
        EXPECT_EQ(fs::read_symlink(directory / "joint-data"), "data");
        const std::string output = readfile(directory / "joint-output");
        const std::vector<std::string> lines = splitlines(output);
        EXPECT_EQ(lines[0], line({row[2], row[3], row[4]}));
        EXPECT_EQ(lines[1], line({row[5], row[6], row[7]}));
        EXPECT_EQ(lines[2], line({row[8], row[9]}));
        EXPECT_FALSE(row[17].empty());
        // A carried start is the state the syllable before ended in, as its
        // joint result file writes it.
        const std::string jointconfig = readfile(directory / "joint-config");
        if (row[11] == "carried") {
            const std::vector<std::string> previous = fields(rows[i]);
            EXPECT_EQ(row[13], previous[5]);
            EXPECT_EQ(jointconfig, *replaceinitialstate(config, {previous[5], previous[6], previous[7]}));
        } else if (row[11] == "own") {
            EXPECT_EQ(jointconfig, config);
        }
    }
    // Nothing of the directories' own files changed.
    EXPECT_EQ(snapshot(one.path(), false), before);

    // The result files are the program's writer on the joint fit in memory.
    for (int u = 0; u < 2; ++u) {
        std::vector<runinputs> inputs;
        std::vector<jointsyllable> syllables;
        for (int s = 0; s < 4; ++s)
            inputs.push_back(readinputs((one.path() / names[static_cast<std::size_t>(4 * u + s)]).string()));
        for (const runinputs& read : inputs)
            syllables.push_back(
                {read.data.times, read.data.observed, read.config, std::nullopt, std::nullopt});
        if (u == 1)
            syllables[2].times = {};
        fitchain(syllables, std::nullopt);
        const jointoutcome joint = fitjoint(syllables, {std::nullopt, 0.0});
        EXPECT_LE(joint.total, joint.chainedtotal);
        for (std::size_t s = 0; s < 4; ++s) {
            if (!joint.parts[s].fitted)
                continue;
            const contourfit fit = jointresult(syllables[s], joint.parts[s]);
            const scratchdir written;
            ASSERT_TRUE(writeoutput((written.path() / "output").string(),
                                    {fit.figures, syllables[s].times, fit.curve}));
            EXPECT_EQ(readfile(one.path() / names[4 * static_cast<std::size_t>(u) + s] / "joint-output"),
                      readfile(written.path() / "output"));
        }
    }
}

TEST(JointBatch, RefusesOptionsThatDoNotGoTogether)
{
    const scratchdir dir;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--chain", "--joint", "a/"},
                                                      {"--penalty", "1", "a/"},
                                                      {"--joint", "--penalty", "-1", "a/"},
                                                      {"--joint", "--penalty", "x", "a/"},
                                                      {"--joint", "--shards", "2"}}) {
        const programrun run = runprogram(CURVORO_BATCH_BINARY, arguments, dir.path());
        EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments[1];
        EXPECT_TRUE(run.err.starts_with("curvoro-batch: ")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(JointBatch, ThePenaltyChangesTheTargetsAndNeverTheChainedColumns)
{
    const scratchdir plain;
    const scratchdir penalised;
    const std::vector<std::string> names = makecorpus(plain);
    makecorpus(penalised);
    const programrun free = runprogram(CURVORO_BATCH_BINARY, {"--joint"}, plain.path(), listof(names));
    const programrun held =
        runprogram(CURVORO_BATCH_BINARY, {"--joint", "--penalty", "0.5"}, penalised.path(), listof(names));
    const std::vector<std::string> a = splitlines(free.out);
    const std::vector<std::string> b = splitlines(held.out);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(free.out, held.out);
    for (std::size_t i = 1; i < a.size(); ++i)
        EXPECT_EQ(fields(a[i])[17], fields(b[i])[17]) << i;
}

} // namespace
