// curvoro-batch --chain killed at random moments, many times: every chained
// config and result file is at each moment either absent or as the whole
// run leaves it, never half-written, and the directory's own config never
// changes; a stopping signal finishes the fits under
// way and prints their rows; and running the same command again gives
// exactly the files and table of an uninterrupted run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// With 4 to 10 syllables each, in a cycle of seven, 500 utterances make 71 * 49 + 4 + 5 + 6 = 3494
// directories, so a full run lasts long enough for kills to land at many different points.
constexpr int utterances = 500;
// The signals repeat in fives, so 40 rounds make 24 SIGKILL, 8 SIGTERM and 8 SIGINT. Each round
// also scans the whole corpus, so raising this costs both fits and file reads.
constexpr int kills = 40;

// The pristine corpus: directory name, config and data.
struct pristine {
    std::string name;
    std::string config;
    std::string data;
};

// Built once and laid into both directories, so reference and victim start from the same bytes and
// their results can be compared exactly.
std::vector<pristine> makecorpus()
{
    std::vector<pristine> corpus;
    noise random(31);
    for (int u = 0; u < utterances; ++u) {
        const int syllables = 4 + u % 7;
        for (int k = 0; k < syllables; ++k) {
            char name[48];
            std::snprintf(name, sizeof name, "utt%04d/%02d/", u, k);
            // The first argument runs from 20 to 39: u = 3, k = 2 gives 25, with 0.6 as the last
            // argument.
            corpus.push_back({name, "-300 300\n-20 20\n10 60 0\n190 0 0\n",
                              syllabledata(20 + (u + k) % 20, random, 0.3 * k)});
        }
    }
    return corpus;
}

// Writes the list in corpus order, with the syllables of an utterance next to each other and
// ascending.
void lay(const fs::path& root, const std::vector<pristine>& corpus)
{
    std::string list;
    for (const pristine& d : corpus) {
        fs::create_directories(root / d.name);
        std::FILE* config = std::fopen((root / d.name / "config").c_str(), "w");
        std::fputs(d.config.c_str(), config);
        std::fclose(config);
        std::FILE* data = std::fopen((root / d.name / "data").c_str(), "w");
        std::fputs(d.data.c_str(), data);
        std::fclose(data);
        list += d.name + "\n";
    }
    std::FILE* out = std::fopen((root / "list").c_str(), "w");
    std::fputs(list.c_str(), out);
    std::fclose(out);
}

// Starts the chained batch in `root` with the list on standard input and
// the table into `table`.
pid_t startbatch(const fs::path& root, const std::string& table)
{
    // The child leaves through exec or _exit, so it can't run on into the test or flush the
    // parent's stdio buffers a second time.
    const pid_t child = fork();
    if (child == 0) {
        // Must come before the opens and the exec: the list, the table and the directory names in
        // the list are all relative to root.
        if (chdir(root.c_str()) != 0)
            _exit(126);
        const int in = open("list", O_RDONLY);
        // O_TRUNC drops the previous round's table, so the rows read after a stop come from this
        // run alone.
        const int out = open(table.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        // There is no shell in between, so the pid returned to the caller is the batch itself and
        // a signal sent to it hits the right process.
        execl(CURVORO_BATCH_BINARY, CURVORO_BATCH_BINARY, "--chain", "-j", "4", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Folds both endings into one number, as a shell does: a plain exit gives its code, death by
// SIGTERM (15) gives 143. Waiting also means the process has ended before its files are read.
int waitfor(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ChainInterrupted, EveryFileWholeAndARerunCompletesIt)
{
    if (wrapped())
        GTEST_SKIP() << "thousands of fits under the wrapper take too long";
    const std::vector<pristine> corpus = makecorpus();
    const scratchdir reference;
    const scratchdir victim;
    lay(reference.path(), corpus);
    lay(victim.path(), corpus);

    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(waitfor(startbatch(reference.path(), "table")), 0);
    // Measured from before the fork to the exit, this is the scale for the random delays.
    const auto whole = std::chrono::steady_clock::now() - began;
    const std::string table = readfile(reference.path() / "table");
    std::map<std::string, std::string> finalconfig;
    std::map<std::string, std::string> finaloutput;
    for (const pristine& d : corpus) {
        finalconfig[d.name] = readfile(reference.path() / d.name / "chain-config");
        finaloutput[d.name] = readfile(reference.path() / d.name / "chain-output");
    }
    const std::vector<std::string> rows = splitlines(table);

    std::mt19937 random(2026);
    std::size_t compared = 0;
    std::size_t damaged = 0;
    std::size_t leftovers = 0;
    const int signals[] = {SIGKILL, SIGKILL, SIGKILL, SIGTERM, SIGINT};
    for (int k = 0; k < kills; ++k) {
        const int signal = signals[static_cast<std::size_t>(k) % 5];
        // The factor 1.1 lets some signals fall after the expected end: if the whole run took 2 s,
        // a draw of 0.5 waits 1 s and a draw of 1.05 waits 2.1 s.
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                           std::uniform_real_distribution<double>(0.0, 1.1)(random);
        // The victim directory isn't cleaned between rounds, so each run starts on whatever the
        // earlier kills left.
        const pid_t child = startbatch(victim.path(), "table");
        std::this_thread::sleep_for(delay);
        // A child that has already finished stays a zombie until waitfor, so its pid can't have
        // passed to another process.
        kill(child, signal);
        const int status = waitfor(child);
        // SIGKILL can't be caught, so the table may then end in mid-row and isn't checked.
        if (signal != SIGKILL) {
            // Stopped or already done; either way every row printed is a
            // whole row of the uninterrupted table.
            EXPECT_TRUE(status == 128 + signal || status == 0) << status;
            const std::string partial = readfile(victim.path() / "table");
            EXPECT_TRUE(partial.empty() || partial.back() == '\n');
            // Kept across the rows, so they must appear in table order, though gaps are allowed.
            // With whole rows A B C D, a partial A C matches at 0 and 2, while C A fails because
            // the search for A starts at C.
            std::size_t at = 0;
            for (const std::string& row : splitlines(partial)) {
                while (at < rows.size() && rows[at] != row)
                    ++at;
                EXPECT_LT(at, rows.size()) << "a row not in the whole table, or out of order: " << row;
            }
        }
        for (const pristine& d : corpus) {
            const fs::path folder = victim.path() / d.name;
            damaged += readfile(folder / "config") == d.config ? 0 : 1;
            // A chained run writes chain-output, so a plain output file counts as damage.
            damaged += fs::exists(folder / "output") ? 1 : 0;
            const bool hasconfig = fs::exists(folder / "chain-config");
            // The condition groups as (absent or equal) ? 0 : 1, so a file not yet written is no
            // damage.
            damaged += !hasconfig || readfile(folder / "chain-config") == finalconfig[d.name] ? 0 : 1;
            const bool hasoutput = fs::exists(folder / "chain-output");
            damaged += !hasoutput || readfile(folder / "chain-output") == finaloutput[d.name] ? 0 : 1;
            compared += hasoutput ? 2 : 1;
            // Leftovers are reported but don't fail the test, and one that survives several rounds
            // is counted in each.
            for (const auto& entry : fs::directory_iterator(folder))
                leftovers += entry.path().filename().string().ends_with(".curvoro-new") ? 1 : 0;
        }
    }
    EXPECT_EQ(damaged, 0u);

    // Runs over the remains of all the kills, without cleaning first. The comparisons below need a
    // completed run, hence ASSERT.
    ASSERT_EQ(waitfor(startbatch(victim.path(), "table")), 0);
    EXPECT_EQ(readfile(victim.path() / "table"), table);
    std::size_t different = 0;
    for (const pristine& d : corpus) {
        const fs::path folder = victim.path() / d.name;
        different += readfile(folder / "config") == d.config ? 0 : 1;
        different += readfile(folder / "chain-config") == finalconfig[d.name] ? 0 : 1;
        different += readfile(folder / "chain-output") == finaloutput[d.name] ? 0 : 1;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            // A leftover temporary file fails here, since its name isn't one of these five.
            EXPECT_TRUE(file == "config" || file == "data" || file == "chain-config" ||
                        file == "chain-data" || file == "chain-output")
                << entry.path();
        }
    }
    EXPECT_EQ(different, 0u);
    std::printf("%d runs killed, %zu files compared, %zu damaged, %zu temporary files left by kills "
                "(all gone after the rerun)\n",
                kills, compared, damaged, leftovers);
}

} // namespace
