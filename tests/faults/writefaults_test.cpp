// Every write of our tools, end to end, against each fault a user meets:
// standard output on a full device (/dev/full), a pipe its reader closed
// (SIGPIPE at its default, as a shell starts a program, and ignored, as
// some supervisors do), a full disk (a small tmpfs filled to its last
// byte), and each file a tool writes on a full device, a full disk, a
// read-only disk, or with a directory in its place. Each case checks the
// status, the one message, and that no file, whole or partial, is left
// where one was to be written. Then a batch whose table's disk fills in
// mid-run, and the long runs stopped by a signal.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/requiretools.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/smalldisk.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

enum class fault { fulldevice, closedpipe, ignoredpipe, fulldisk, readonly, directory };

// One output of one program. "FILE" among the arguments stands for the
// path of the file written; without one the output is standard output.
struct writer {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    // The file's name, put on the fault's disk or in its place; empty for
    // standard output.
    std::string file{};
    std::string input{};
    // The file is written into the working folder under its own name
    // (curvoro-batch --shards): the program runs on the fault's disk.
    bool inworkdir = false;
    // The file is DIR/config of the run directory that is the last
    // argument (curvoro-ranges): the directory is laid on the fault's disk.
    bool inrundir = false;
};

struct faultcase {
    std::string name;
    writer output;
    fault what;
};

std::string programname(const std::string& path)
{
    return fs::path(path).filename().string();
}

// The help and the version of every program, and what each program writes.
std::vector<writer> writers()
{
    std::vector<writer> all;
    const std::vector<std::pair<std::string, std::string>> programs = {
        {"Batch", CURVORO_BATCH_BINARY},     {"Learn", CURVORO_LEARN_BINARY},
        {"Samples", CURVORO_SAMPLES_BINARY}, {"Report", CURVORO_REPORT_BINARY},
        {"Plot", CURVORO_PLOT_BINARY},       {"Ranges", CURVORO_RANGES_BINARY}};
    for (const auto& [name, program] : programs) {
        all.push_back({name + "Help", program, {"--help"}});
        all.push_back({name + "Version", program, {"--version"}});
    }
    all.push_back({"BatchTable", CURVORO_BATCH_BINARY, {"rising/", "falling/"}});
    all.push_back(
        {"BatchShards", CURVORO_BATCH_BINARY, {"--shards", "2"}, "shard.000", "rising/\nfalling/\n", true});
    all.push_back({"LearnTable", CURVORO_LEARN_BINARY, {"--by", "tone", "list.tsv"}});
    all.push_back({"LearnPredictions",
                   CURVORO_LEARN_BINARY,
                   {"--by", "tone", "--predictions", "FILE", "list.tsv"},
                   "predictions.tsv"});
    all.push_back({"SamplesTable", CURVORO_SAMPLES_BINARY, {"fits.tsv"}});
    all.push_back({"SamplesFile", CURVORO_SAMPLES_BINARY, {"-o", "FILE", "fits.tsv"}, "samples.tsv"});
    all.push_back({"ReportPage", CURVORO_REPORT_BINARY, {"-o", "FILE", "fits.tsv"}, "report.html"});
    all.push_back({"PlotFigure", CURVORO_PLOT_BINARY, {"-o", "FILE", "rising/", "falling/"}, "figure.svg"});
    all.push_back({"RangesConfig",
                   CURVORO_RANGES_BINARY,
                   {"--slope", "-200:200", "--offset", "-20:20", "--rate", "5:70", "rising/"},
                   "config",
                   "",
                   false,
                   true});
    return all;
}

// The faults each output meets: standard output every one but a read-only
// disk or a directory (which only a file has); a file every one but a pipe,
// which a file of ours is not; a file of a fixed name or place only those
// of its disk and folder.
std::vector<faultcase> faultcases()
{
    const std::vector<std::pair<fault, std::string>> faults = {
        {fault::fulldevice, "FullDevice"},
        {fault::closedpipe, "ClosedPipe"},
        {fault::ignoredpipe, "ClosedPipeSignalIgnored"},
        {fault::fulldisk, "FullDisk"},
        {fault::readonly, "ReadOnlyDisk"},
        {fault::directory, "DirectoryInTheWay"}};
    std::vector<faultcase> cases;
    for (const writer& output : writers())
        for (const auto& [what, name] : faults) {
            const bool onstdout = output.file.empty();
            const bool pipe = what == fault::closedpipe || what == fault::ignoredpipe;
            const bool fileonly = what == fault::readonly || what == fault::directory;
            const bool placed = output.inworkdir || output.inrundir;
            if ((onstdout && fileonly) || (!onstdout && pipe) || (placed && what == fault::fulldevice) ||
                (output.inrundir && what == fault::directory))
                continue;
            cases.push_back({name + output.name, output, what});
        }
    return cases;
}

// Whether a line is one of valgrind's: "==PID== ...".
bool isvalgrindline(const std::string& line)
{
    const std::size_t end = line.find("==", 2);
    return line.rfind("==", 0) == 0 && end != std::string::npos && end > 2 &&
           std::all_of(line.begin() + 2, line.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// What a program wrote on standard error, without the lines of valgrind
// ("==PID== ...").
std::string withoutwrapperlines(const std::string& text)
{
    std::string kept;
    for (const std::string& line : splitlines(text))
        if (!isvalgrindline(line))
            kept += line + "\n";
    return kept;
}

// The names in a folder, the disk's filler left out.
std::set<std::string> namesin(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != ".filler")
            names.insert(entry.path().filename().string());
    return names;
}

// The examples rising and falling as run directories in `folder`.
void layexamples(const fs::path& folder)
{
    for (const char* example : {"rising", "falling"}) {
        fs::create_directories(folder / example);
        for (const char* file : {"config", "data"})
            fs::copy_file(fs::path(CURVORO_EXAMPLES) / example / file, folder / example / file);
    }
}

// What the programs read: the two examples fitted, their table and a list
// with a category for the learner.
void layinputs(const scratchdir& dir)
{
    layexamples(dir.path());
    const programrun batch = runprogram(CURVORO_BATCH_BINARY, {"rising/", "falling/"}, dir.path());
    ASSERT_EQ(batch.status, 0) << batch.err;
    dir.write("fits.tsv", batch.out);
    dir.write("list.tsv", "dir\ttone\nrising/\t2\nfalling/\t4\n");
}

class WriteFault : public testing::TestWithParam<faultcase> {};

TEST_P(WriteFault, SaysSoOnceLeavesNoPartialFileAndFails)
{
    const faultcase& c = GetParam();
    const writer& output = c.output;
    const scratchdir dir;
    layinputs(dir);
    if (HasFatalFailure())
        return;
    const bool ondisk = c.what == fault::fulldisk || c.what == fault::readonly;
    std::optional<smalldisk> disk;
    if (ondisk) {
        disk.emplace(dir.path() / "disk", 64 * 1024);
        CURVORO_REQUIRE(disk->refusal());
    }

    fs::path workdir = dir.path();
    // The path the program is given, and the one this test looks at.
    std::string given;
    if (output.inworkdir && ondisk)
        workdir = disk->path();
    if (output.inrundir) {
        const std::string rundir = ondisk ? "disk/" + output.arguments.back() : output.arguments.back();
        if (ondisk)
            fs::copy(dir.path() / output.arguments.back(), dir.path() / rundir);
        given = rundir + output.file;
    } else if (!output.file.empty()) {
        given = c.what == fault::fulldevice ? "/dev/full"
                : output.inworkdir          ? output.file
                : ondisk                    ? "disk/" + output.file
                                            : output.file;
    }
    const fs::path looked = given.empty() || given == "/dev/full" ? fs::path() : workdir / given;
    if (c.what == fault::directory)
        fs::create_directories(looked);
    const std::string before = output.inrundir ? readfile(looked) : std::string();

    std::vector<std::string> arguments = output.arguments;
    for (std::string& argument : arguments)
        if (argument == "FILE")
            argument = given;
    if (output.inrundir)
        arguments.back() = fs::path(given).parent_path().string() + "/";

    runoptions options;
    options.input = output.input;
    if (output.file.empty()) {
        options.closedoutput = c.what == fault::closedpipe || c.what == fault::ignoredpipe;
        options.defaultsigpipe = c.what == fault::closedpipe;
        options.outputfile = c.what == fault::fulldevice ? "/dev/full"
                             : c.what == fault::fulldisk ? (disk->path() / "stdout").string()
                                                         : std::string();
    }
    const fs::path folder = looked.empty() ? fs::path() : looked.parent_path();
    if (disk && c.what == fault::fulldisk)
        disk->fill();
    if (disk && c.what == fault::readonly)
        disk->makereadonly();
    const std::set<std::string> held = folder.empty() ? std::set<std::string>() : namesin(folder);

    const programrun run = runprogram(output.program, arguments, workdir, options);

    if (c.what == fault::closedpipe || c.what == fault::ignoredpipe) {
        // Quietly, as a filter whose reader has gone: killed by SIGPIPE.
        // A program killed by a signal never runs the C library's last
        // clean-up, so that valgrind counts the stacks it keeps for threads
        // as possibly lost: its own lines are not the program's.
        EXPECT_EQ(wrapped() ? withoutwrapperlines(run.err) : run.err, "");
        EXPECT_EQ(run.status, 128 + SIGPIPE);
        return;
    }
    const int error = c.what == fault::readonly ? EROFS : c.what == fault::directory ? EISDIR : ENOSPC;
    const std::string name = output.file.empty() ? "standard output" : given;
    EXPECT_EQ(run.err,
              programname(output.program) + ": cannot write " + name + ": " + std::strerror(error) + "\n");
    EXPECT_EQ(run.status, 1);
    if (!folder.empty()) {
        // Nothing new beside it, not even the temporary file.
        EXPECT_EQ(namesin(folder), held);
        if (output.inrundir)
            EXPECT_EQ(readfile(looked), before);
        else if (c.what == fault::directory)
            EXPECT_TRUE(fs::is_directory(looked));
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(looked)));
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFault, testing::ValuesIn(faultcases()), casename());

// The name of run directory i of many.
std::string runname(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "r%04d/", i);
    return name;
}

// Three hundred directories of three samples each, fitted one at a time.
// The table's disk has room for one page, so that its write fails in
// mid-run: the run stops there, with the message and status 1, and starts
// no fit after it.
TEST(WriteFaultMidRun, AFullDiskStopsTheBatch)
{
    const scratchdir dir;
    smalldisk disk(dir.path() / "disk", 4096);
    CURVORO_REQUIRE(disk.refusal());
    constexpr int count = 300;
    std::string list;
    for (int i = 0; i < count; ++i) {
        const std::string name = runname(i);
        dir.write(name + "config", flatconfig);
        dir.write(name + "data", flatdata);
        list += name + "\n";
    }
    runoptions options;
    options.input = list;
    options.outputfile = (disk.path() / "fits.tsv").string();
    const programrun run = runprogram(CURVORO_BATCH_BINARY, {"-j", "1"}, dir.path(), options);
    EXPECT_EQ(run.err, "curvoro-batch: cannot write standard output: No space left on device\n");
    EXPECT_EQ(run.status, 1);

    const std::string table = readfile(disk.path() / "fits.tsv");
    EXPECT_EQ(table.size(), 4096u);
    int fitted = 0;
    for (int i = 0; i < count; ++i)
        fitted += fs::exists(dir.path() / runname(i) / "output") ? 1 : 0;
    // Each row whole or cut by the full disk, and the fits stopped with the
    // row that did not fit: one fit for each line begun.
    const auto lines = static_cast<int>(std::count(table.begin(), table.end(), '\n'));
    EXPECT_EQ(fitted, lines);
    EXPECT_LT(fitted, count);
}

// The programs that run long, stopped by a signal while they run (their
// list held open by the test): a batch finishes the fits under way and
// prints their rows, status 128 + the signal; curvoro-learn and
// curvoro-ranges, which read all of their list first, end at once by the
// signal, having written nothing.
struct signalcase {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    int signal;
    // The list: a line for a batch, whose reading stays a window ahead of
    // its fits; more lines than a pipe holds for the others, so that they
    // are reading it when the signal comes.
    std::string line;
    bool longlist;
    // What standard output holds when the signal is sent, and at the end.
    std::string shown;
    // The file that must not be there afterwards, and the config that must
    // be as it was.
    std::string absent;
};

class StoppedBySignal : public testing::TestWithParam<signalcase> {};

TEST_P(StoppedBySignal, EndsWithTheSignalAndWritesNothingHalf)
{
    const signalcase& c = GetParam();
    const scratchdir dir;
    layexamples(dir.path());
    const std::string config = readfile(dir.path() / "rising/config");
    std::string list = c.program == CURVORO_LEARN_BINARY ? "dir\ttone\n" + c.line : c.line;
    while (c.longlist && list.size() < 64 * 1024)
        list += c.line;
    runoptions options;
    options.input = list;
    options.signal = c.signal;
    options.signalwhen = c.shown;
    const programrun run = runprogram(c.program, c.arguments, dir.path(), options);
    EXPECT_EQ(run.status, 128 + c.signal) << run.err;
    EXPECT_EQ(run.err, "");
    if (c.program == CURVORO_BATCH_BINARY)
        EXPECT_EQ(run.out.substr(0, c.shown.size()), c.shown);
    else
        EXPECT_EQ(run.out, "");
    if (!c.absent.empty()) {
        EXPECT_FALSE(fs::exists(dir.path() / c.absent));
        EXPECT_FALSE(fs::exists(dir.path() / ("." + c.absent + ".curvoro-new")));
    }
    EXPECT_EQ(readfile(dir.path() / "rising/config"), config);
}

const std::string tablehead = "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\t"
                              "correlation\tsamplecount\tunit\tscale\treference\n";

INSTANTIATE_TEST_SUITE_P(LongRuns, StoppedBySignal,
                         testing::Values(signalcase{"InterruptedBatch",
                                                    CURVORO_BATCH_BINARY,
                                                    {"-j", "2"},
                                                    SIGINT,
                                                    "rising/\nfalling/\n",
                                                    false,
                                                    tablehead,
                                                    ""},
                                         signalcase{"TerminatedBatch",
                                                    CURVORO_BATCH_BINARY,
                                                    {"-j", "2"},
                                                    SIGTERM,
                                                    "rising/\nfalling/\n",
                                                    false,
                                                    tablehead,
                                                    ""},
                                         signalcase{"InterruptedLearn",
                                                    CURVORO_LEARN_BINARY,
                                                    {"--by", "tone", "--predictions", "predictions.tsv", "-"},
                                                    SIGINT,
                                                    "rising/\t2\nfalling/\t4\n",
                                                    true,
                                                    "",
                                                    "predictions.tsv"},
                                         signalcase{"TerminatedLearn",
                                                    CURVORO_LEARN_BINARY,
                                                    {"--by", "tone", "--predictions", "predictions.tsv", "-"},
                                                    SIGTERM,
                                                    "rising/\t2\nfalling/\t4\n",
                                                    true,
                                                    "",
                                                    "predictions.tsv"},
                                         signalcase{"InterruptedRanges",
                                                    CURVORO_RANGES_BINARY,
                                                    {"--rate", "5:70"},
                                                    SIGINT,
                                                    "rising/\nfalling/\n",
                                                    true,
                                                    "",
                                                    ""}),
                         casename());

} // namespace
