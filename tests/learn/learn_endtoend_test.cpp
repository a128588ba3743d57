// curvoro-learn end to end: a corpus of run directories whose data is
// written from whole numbers (the same bytes on every machine), learnt,
// predicted and evaluated by the program itself; stdout, stderr, status
// and the bytes of the tables checked, against golden files where the
// numbers matter.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

const std::string program = CURVORO_LEARN_BINARY;

// Hundredths as the data file holds them: "%d.%02d".
std::string hundredths(long value)
{
    std::string text = std::to_string(value / 100) + ".";
    const long rest = value % 100;
    if (rest < 10)
        text += "0";
    return text + std::to_string(rest);
}

// Four tones of whole-number shapes, in hundredths of a Hz at frame i: a
// target line approached over five frames from where the syllable before
// ended (`from`), with a deterministic ripple of up to half a Hz.
long tonevalue(int tone, int i, long from, int u, int s)
{
    const long ripple = ((u * 7 + s * 13 + i * 29) % 11 - 5) * 10;
    const long bases[4] = {24000, 17000, 16000, 25000};
    const long slopes[4] = {-20, 300, -100, -500};
    const long base = bases[tone - 1];
    const long line = base + slopes[tone - 1] * i;
    const long approach = (from - base) * std::max(0, 5 - i) / 5;
    return line + approach + ripple;
}

const int tones[10][4] = {{1, 2, 4, 0}, {3, 4, 1, 2}, {2, 2, 3, 0}, {4, 1, 3, 2}, {1, 3, 0, 0},
                          {2, 4, 4, 1}, {3, 1, 2, 0}, {4, 3, 1, 0}, {1, 4, 2, 3}, {2, 1, 4, 0}};

// Ten utterances of two speakers, three or four syllables each, 10 ms
// frames, each syllable starting 10 ms after the one before. Returns the
// list's text; `extra` lines go after the header.
std::string writecorpus(const scratchdir& scratch)
{
    std::string list = "dir\ttone\tspeaker\n";
    for (int u = 0; u < 10; ++u) {
        int frame = 0;
        long from = 20000;
        for (int s = 0; s < 4 && tones[u][s] != 0; ++s) {
            const int samples = 12 + (u + s) % 5;
            std::string data = "h1\nh2\nh3\nh4\nh5\nh6\n" + std::to_string(samples) + "\n";
            for (int i = 0; i < samples; ++i)
                data += std::to_string(i + 1) + " x V " + hundredths(frame + i) + " " +
                        hundredths(tonevalue(tones[u][s], i, from, u, s)) + "\n";
            from = tonevalue(tones[u][s], samples - 1, from, u, s);
            frame += samples + 1;
            const std::string dir = "runs/u" + std::to_string(u) + "/s" + std::to_string(s) + "/";
            scratch.write(dir + "data", data);
            list += dir + "\t" + std::to_string(tones[u][s]) + "\t" + (u % 2 == 0 ? "A" : "B") + "\n";
        }
    }
    scratch.write("runs.tsv", list);
    return list;
}

// Every data file's header names `line` as its unit (the fourth of its
// six free lines, as the extraction writes it).
void nameunit(const scratchdir& scratch, const std::string& list, const std::string& line)
{
    for (const std::string& row : splitlines(list)) {
        const std::string dir = row.substr(0, row.find('\t'));
        if (dir == "dir")
            continue;
        std::string data;
        const std::vector<std::string> lines = splitlines(readfile(scratch.path() / dir / "data"));
        for (std::size_t k = 0; k < lines.size(); ++k)
            data += (k == 3 ? line : lines[k]) + "\n";
        scratch.write(dir + "data", data);
    }
}

std::string golden(const std::string& name)
{
    return readfile(fs::path(CURVORO_GOLDEN) / name);
}

TEST(LearnEndToEnd, TargetsAndPredictionsAsTheGoldenFilesForEveryJobs)
{
    const scratchdir scratch;
    writecorpus(scratch);
    const programrun one = runprogram(
        program, {"-j", "1", "--by", "tone", "--predictions", "p1.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(one.out, golden("learn-targets.tsv"));
    EXPECT_EQ(readfile(scratch.path() / "p1.tsv"), golden("learn-predictions.tsv"));
    const programrun four = runprogram(
        program, {"-j", "4", "--by", "tone", "--predictions", "p4.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(readfile(scratch.path() / "p4.tsv"), readfile(scratch.path() / "p1.tsv"));
}

TEST(LearnEndToEnd, PredictingFromTheTargetsGivesTheLearntPredictions)
{
    const scratchdir scratch;
    writecorpus(scratch);
    const programrun learnt =
        runprogram(program, {"--by", "tone", "--predictions", "learnt.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(learnt.status, 0) << learnt.err;
    scratch.write("targets.tsv", learnt.out);
    const programrun predicted =
        runprogram(program, {"--predict", "targets.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(predicted.status, 0) << predicted.err;
    EXPECT_EQ(predicted.err, "");
    EXPECT_EQ(predicted.out, readfile(scratch.path() / "learnt.tsv"));

    // Tone 3's target taken away: its syllables say so and the syllable
    // after one of them restarts.
    std::string edited;
    for (const std::string& line : splitlines(learnt.out))
        if (!line.starts_with("category\t3\t"))
            edited += line + "\n";
    scratch.write("edited.tsv", edited);
    const programrun without = runprogram(program, {"--predict", "edited.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.err, "curvoro-learn: no target for the category 3; its syllables are not predicted\n");
    const std::vector<std::string> rows = splitlines(without.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "dir\ttone\tspeaker\tstatus\tstart\treason\ttime\tnormtime\tobserved\tpredicted");
    bool notarget = false;
    bool restarted = false;
    for (const std::string& row : rows) {
        if (row.starts_with("runs/u1/s0/\t3\tB\tno target for its category\town\t\t0.000000\t0.000000\t"))
            notarget = row.ends_with("\t");
        if (row.starts_with("runs/u1/s1/\t4\tB\tok\trestarted\tfailed\t"))
            restarted = true;
    }
    EXPECT_TRUE(notarget);
    EXPECT_TRUE(restarted);
}

TEST(LearnEndToEnd, APauseLongerThanTheGapLimitRestartsTheChain)
{
    // Syllables begin 20 ms after the last sample of the one before.
    const scratchdir scratch;
    writecorpus(scratch);
    const programrun carried =
        runprogram(program, {"--by", "tone", "--max-gap", "0.025", "--predictions", "a.tsv", "runs.tsv"},
                   scratch.path());
    ASSERT_EQ(carried.status, 0) << carried.err;
    EXPECT_EQ(readfile(scratch.path() / "a.tsv"), golden("learn-predictions.tsv"));
    const programrun restarted =
        runprogram(program, {"--by", "tone", "--max-gap", "0.015", "--predictions", "b.tsv", "runs.tsv"},
                   scratch.path());
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    const std::string predictions = readfile(scratch.path() / "b.tsv");
    EXPECT_EQ(predictions.find("\tcarried\t"), std::string::npos);
    EXPECT_NE(predictions.find("runs/u0/s1/\t2\tA\tok\trestarted\tgap\t0.130000\t"), std::string::npos);
    const programrun refused =
        runprogram(program, {"--by", "tone", "--max-gap", "-1", "runs.tsv"}, scratch.path());
    EXPECT_EQ(refused.status, 2);
}

// A list without unit and scale columns takes its data's unit: the same
// targets, table and ranges as the list that names it.
TEST(LearnEndToEnd, TheUnitOfTheDataWhenTheListNamesNone)
{
    const scratchdir scratch;
    const std::string list = writecorpus(scratch);
    nameunit(scratch, list, "unit: st scale: 10 reference: 100 Hz floor: 75 Hz ceiling: 600 Hz");
    const programrun fromdata = runprogram(program, {"--by", "tone", "runs.tsv"}, scratch.path());
    ASSERT_EQ(fromdata.status, 0) << fromdata.err;
    std::string named;
    for (const std::string& row : splitlines(list))
        named += row + (row.starts_with("dir\t") ? "\tunit\tscale\n" : "\tst\t10\n");
    scratch.write("named.tsv", named);
    const programrun fromlist = runprogram(program, {"--by", "tone", "named.tsv"}, scratch.path());
    ASSERT_EQ(fromlist.status, 0) << fromlist.err;
    EXPECT_EQ(fromdata.out, fromlist.out);
    EXPECT_TRUE(splitlines(fromdata.out)[0].ends_with("\trmse\tunit\tscale")) << fromdata.out;
    EXPECT_NE(fromdata.out, golden("learn-targets.tsv"));

    // Data of two units in one corpus is refused.
    nameunit(scratch, "runs/u0/s0/\t1\tA\n", "unit: Hz scale: 1 floor: 75 Hz ceiling: 600 Hz");
    const programrun mixed = runprogram(program, {"--by", "tone", "runs.tsv"}, scratch.path());
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.err,
              "curvoro-learn: runs.tsv: the data files mix units (Hz at scale 1, st at scale 10)\n");
    EXPECT_EQ(mixed.out, "");
}

TEST(LearnEndToEnd, TargetsOnTheEdgeOfARangeAreNamed)
{
    // The corpus's rates lie above 100: a range up to 60 holds them all at
    // its edge.
    const scratchdir scratch;
    writecorpus(scratch);
    const programrun run =
        runprogram(program, {"--by", "tone", "--rate", "1:60", "runs.tsv"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected;
    for (const char* tone : {"1", "2", "3", "4"}) {
        // Tone 4's fall, held at that rate, is best fitted with the
        // steepest slope of its range.
        if (tone[0] == '4')
            expected +=
                "curvoro-learn: category 4: slope -500.000000 on the edge of its range -500.000000 to "
                "500.000000\n";
        expected += std::string("curvoro-learn: category ") + tone +
                    ": rate 60.000000 on the edge of its range 1.000000 to 60.000000\n";
    }
    EXPECT_EQ(run.err, expected);
}

TEST(LearnEndToEnd, SyllablesThatCannotBeUsedAreLeftOutAndListed)
{
    const scratchdir scratch;
    std::string list = writecorpus(scratch);
    // A directory without data, data with a value that is not a number, and
    // data of two samples, in the middle of utterances.
    scratch.write("runs/u0/s1/data",
                  "h1\nh2\nh3\nh4\nh5\nh6\n3\n1 x V 0.13 200\n2 x V 0.14 nan\n3 x V 0.15 201\n");
    scratch.write("runs/u1/s1/data", "h1\nh2\nh3\nh4\nh5\nh6\n2\n1 x V 0.14 200\n2 x V 0.15 201\n");
    fs::remove(scratch.path() / "runs/u2/s1/data");
    // A line without a directory never reads the working directory's data.
    scratch.write("data", "h1\nh2\nh3\nh4\nh5\nh6\n3\n1 x V 0 200\n2 x V 0.01 201\n3 x V 0.02 202\n");
    scratch.write("runs.tsv", list + "\t1\tA\n");
    const programrun run =
        runprogram(program, {"--by", "tone", "--predictions", "p.tsv", "runs.tsv"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "curvoro-learn: left out runs/u0/s1/: data holds a time or value that is not finite\n"
                       "curvoro-learn: left out runs/u1/s1/: data file needs at least 3 samples\n"
                       "curvoro-learn: left out runs/u2/s1/: data file not found\n"
                       "curvoro-learn: left out row 34: the line names no directory\n");
    const std::string predictions = readfile(scratch.path() / "p.tsv");
    EXPECT_NE(
        predictions.find("runs/u0/s1/\t2\tA\tdata holds a time or value that is not finite\t\t\t\t\t\t\n"),
        std::string::npos);
    EXPECT_NE(predictions.find("runs/u0/s2/\t4\tA\tok\trestarted\tfailed\t"), std::string::npos);
    // The totals hold no NaN: every category has a finite rmse.
    EXPECT_EQ(run.out.find("nan"), std::string::npos);
}

TEST(LearnEndToEnd, LabelsAreComparedTrimmedAndNormalised)
{
    const scratchdir scratch;
    std::string list = writecorpus(scratch);
    // Tone 1 written as "é" in one character and as e with a combining
    // accent, with white space around it; tone 2's label left empty.
    std::string relabelled;
    for (const std::string& line : splitlines(list)) {
        std::string row = line;
        const std::size_t tab = row.find('\t');
        if (row.compare(tab, 3, "\t1\t") == 0)
            row.replace(tab, 3, row[tab - 2] == '0' ? "\t\xC3\xA9 \t" : "\t e\xCC\x81\t");
        else if (row.compare(tab, 3, "\t2\t") == 0)
            row.replace(tab, 3, "\t\t");
        relabelled += row + "\n";
    }
    scratch.write("relabelled.tsv", relabelled);
    const programrun run = runprogram(program, {"--by", "tone", "relabelled.tsv"}, scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "curvoro-learn: 9 line(s) have an empty tone label; they form a category of their own\n");
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 6u) << run.out;
    EXPECT_TRUE(rows[1].starts_with("category\t\t")) << rows[1];
    EXPECT_TRUE(rows[4].starts_with("category\t\xC3\xA9\t")) << rows[4];
}

TEST(LearnEndToEnd, HeldOutEvaluation)
{
    const scratchdir scratch;
    writecorpus(scratch);
    const programrun folds =
        runprogram(program, {"--by", "tone", "--folds", "2", "runs.tsv"}, scratch.path());
    ASSERT_EQ(folds.status, 0) << folds.err;
    const std::vector<std::string> rows = splitlines(folds.out);
    ASSERT_EQ(rows.size(), 4u) << folds.out;
    EXPECT_EQ(
        rows[0],
        "scope\tfold\tutterances\tsyllables\tsamples\trmse\tcorrelation\tchainedrmse\ttrainrmse\tnotarget");
    EXPECT_TRUE(rows[1].starts_with("fold\t0\t5\t")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("fold\t1\t5\t")) << rows[2];
    EXPECT_TRUE(rows[3].starts_with("all\t\t10\t33\t")) << rows[3];
    const programrun speakers =
        runprogram(program, {"--by", "tone", "--hold-out", "speaker", "runs.tsv"}, scratch.path());
    ASSERT_EQ(speakers.status, 0) << speakers.err;
    const std::vector<std::string> byspeaker = splitlines(speakers.out);
    ASSERT_EQ(byspeaker.size(), 4u) << speakers.out;
    // Utterances 0, 2, 4, ... are speaker A: the same folds as --folds 2.
    EXPECT_EQ(byspeaker[1].substr(byspeaker[1].find('\t', 5)), rows[1].substr(rows[1].find('\t', 5)));
}

struct refusal {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(LearnEndToEnd, UsageErrorsAndRefusedInputs)
{
    const scratchdir scratch;
    writecorpus(scratch);
    scratch.write("noheader.tsv", "runs/u0/s0/\t1\n");
    const std::string targetsheader = "scope\ttone\tslope\theight\trate\tsyllables\trmse\n";
    scratch.write("twice.tsv", targetsheader + "category\t1\t0\t200\t30\t\t\ncategory\t 1\t5\t210\t30\t\t\n");
    scratch.write("notanumber.tsv", targetsheader + "category\t1\t0\tnan\t30\t\t\n");
    scratch.write("nocolumns.tsv", "scope\ttone\theight\n");
    const std::string usage = "Usage: curvoro-learn [-j N] --by COLUMN [--by COLUMN ...] [OPTION ...] LIST\n"
                              "       curvoro-learn --predict TARGETS [OPTION ...] LIST\n";
    const std::vector<refusal> usageerrors{
        {{"runs.tsv"}, "curvoro-learn: --by COLUMN names the columns whose labels make a category\n"},
        {{"--by", "tone"}, "curvoro-learn: a run list is needed (- for standard input)\n"},
        {{"--by", "tone", "-j", "0", "runs.tsv"},
         "curvoro-learn: -j needs a whole number of at least 1, not '0'\n"},
        {{"--by", "tone", "--folds", "1", "runs.tsv"},
         "curvoro-learn: --folds needs a whole number of at least 2, not '1'\n"},
        {{"--by", "tone", "--slope", "5:-5", "runs.tsv"},
         "curvoro-learn: --slope needs MIN:MAX, two numbers with MIN below MAX, not '5:-5'\n"},
        {{"--by", "tone", "--frobnicate", "runs.tsv"}, "curvoro-learn: unknown option '--frobnicate'\n"},
    };
    for (const refusal& each : usageerrors) {
        const programrun run = runprogram(program, each.arguments, scratch.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, each.message + usage);
    }
    const std::vector<refusal> inputerrors{
        {{"--by", "tone", "missing.tsv"}, "curvoro-learn: missing.tsv: cannot read the list\n"},
        {{"--by", "tone", "noheader.tsv"},
         "curvoro-learn: noheader.tsv: the list needs a header line whose first field is dir\n"},
        {{"--by", "colour", "runs.tsv"}, "curvoro-learn: the list has no column colour\n"},
        {{"--predict", "missing.tsv", "runs.tsv"}, "curvoro-learn: missing.tsv: cannot read the targets\n"},
        // The same category once more, after trimming; a height that is not
        // a number; no slope, height and rate columns.
        {{"--predict", "twice.tsv", "runs.tsv"},
         "curvoro-learn: twice.tsv: targets line 3 names a category twice\n"},
        {{"--predict", "notanumber.tsv", "runs.tsv"},
         "curvoro-learn: notanumber.tsv: targets line 2 has no finite slope, height and rate\n"},
        {{"--predict", "nocolumns.tsv", "runs.tsv"},
         "curvoro-learn: nocolumns.tsv: the targets need a header scope, the category columns, slope, "
         "height, rate\n"},
    };
    for (const refusal& each : inputerrors) {
        const programrun run = runprogram(program, each.arguments, scratch.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, each.message);
    }
    const programrun help = runprogram(program, {"--help"}, scratch.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(usage));
}

} // namespace
