// curvoro-batch reading its list from a FIFO whose writer is slow and stays
// open: the rows of the directories sent so far are printed at once, in
// list order, and SIGINT stops the batch while the writer is silent,
// whatever the number of jobs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// Long enough for any machine; the test fails only when the batch hangs.
constexpr auto patience = std::chrono::seconds(60);

// Polls every 20 ms. The condition is tested before the clock, so one that already holds succeeds
// without a sleep, and false means it was still unmet after the full patience. The steady clock
// keeps a change of the system time out of it.
bool waituntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The child creates the table some time after the fork, so a missing file counts as no lines yet
// and not as an error.
std::size_t linesin(const fs::path& file)
{
    return fs::exists(file) ? splitlines(readfile(file)).size() : 0;
}

struct slowcase {
    const char* name;
    std::vector<std::string> arguments;
    // A --columns list's header.
    std::string header;
};

class BatchSlowList : public testing::TestWithParam<slowcase> {};

TEST_P(BatchSlowList, RowsPrintedAndSigintStopsWhileTheWriterWaits)
{
    if (wrapped())
        GTEST_SKIP() << "the FIFO's timing is the test's own";
    const scratchdir dir;
    noise random(5);
    // Three directories are laid but the list will name u/0/ and u/1/. The third is complete and
    // could be fitted, so its missing output at the end means something.
    for (int k = 0; k < 3; ++k) {
        const std::string name = "u/" + std::to_string(k) + "/";
        dir.write(name + "config", "-300 300\n-20 20\n10 60 0\n190 0 0\n");
        dir.write(name + "data", syllabledata(30, random, 0.3 * k));
    }
    // Made before the fork, so that the child finds the FIFO when it opens its list.
    const fs::path fifo = dir.path() / "list";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path table = dir.path() / "table";

    const pid_t child = fork();
    if (child == 0) {
        // The child leaves by _exit on failure, so it never returns into the test framework or
        // flushes the parent's buffered output a second time.
        if (chdir(dir.path().c_str()) != 0)
            _exit(126);
        // Opening a FIFO for reading blocks until someone opens it for writing. The parent's open
        // further down is the other half of this meeting.
        const int in = open("list", O_RDONLY);
        const int out = open("table", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        std::vector<std::string> words{CURVORO_BATCH_BINARY};
        words.insert(words.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        std::vector<char*> argv;
        // The loop takes references because argv points into the strings of words; pointers into
        // copies would dangle by the time of execv.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(CURVORO_BATCH_BINARY, argv.data());
        // Reached only when execv fails, since on success it does not return.
        _exit(127);
    }
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // The lines are complete but the list is not: without an end of file the program cannot know
    // whether more will follow.
    const std::string first = GetParam().header + "u/0/\nu/1/\n";
    ASSERT_EQ(write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));

    // The header and both rows, while the writer stays open.
    EXPECT_TRUE(waituntil([&] { return linesin(table) == 3; })) << readfile(table);
    // The writer is still open, so end of file cannot be what stops the program; the signal has to
    // reach it while it waits for input.
    kill(child, SIGINT);
    int status = 0;
    bool ended = false;
    // WNOHANG makes waitpid return 0 while the child runs, which keeps the wait under the time
    // limit. The lambda also stores the result in ended, which the cleanup below depends on.
    EXPECT_TRUE(waituntil([&] { return ended = waitpid(child, &status, WNOHANG) == child; }));
    // A child that hangs is killed and reaped here, before the assertion can leave the test, so it
    // does not outlive it.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    // Closed after the wait and not before, as closing would give the child the end of file that
    // the test withholds.
    close(writer);
    ASSERT_TRUE(ended);
    // A normal exit with 128 + 2 = 130 is required; a child killed outright by SIGINT would fail
    // here, though a shell reports both alike.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    const std::vector<std::string> rows = splitlines(readfile(table));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].starts_with("u/0/\tok\t")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("u/1/\tok\t")) << rows[2];
    EXPECT_FALSE(fs::exists(dir.path() / "u/2/output"));
}

// Eight jobs are more than the two directories sent, so some workers have nothing to do when the
// signal comes. The Columns case sends a header line first, and its table must still have three
// lines.
INSTANTIATE_TEST_SUITE_P(Cases, BatchSlowList,
                         testing::Values(slowcase{"OneJob", {"-j", "1"}, ""},
                                         slowcase{"TwoJobs", {"-j", "2"}, ""},
                                         slowcase{"EightJobs", {"-j", "8"}, ""},
                                         slowcase{"ChainedTwoJobs", {"--chain", "-j", "2"}, ""},
                                         slowcase{"Columns", {"--columns", "-j", "2"}, "dir\n"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
