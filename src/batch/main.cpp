// curvoro-batch: fits many run directories in one process, several at a
// time, and prints one table of all fits.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "batch/batchoptions.hpp"
#include "batch/runbatch.hpp"
#include "batch/writeshards.hpp"
#include "command/checkedwrite.hpp"
#include "command/processors.hpp"
#include "command/programtext.hpp"

namespace {

std::atomic<int> stopsignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores into it");

extern "C" void requeststop(int signal)
{
    stopsignal.store(signal);
}

// SIGINT and SIGTERM let the fits under way finish; a second one of either
// ends the process at once.
void catchstops()
{
    struct sigaction action {};
    action.sa_handler = requeststop;
    // The flag is an unsigned constant; the field an int.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

namespace {

int run(int argc, char** argv)
{
    catchclosedpipes();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int defaultjobs = availableprocessors();
    const parsedoptions parsed = parsebatchoptions(arguments, defaultjobs);
    switch (parsed.action) {
    case batchaction::help:
        return printtext("curvoro-batch", batchhelp(defaultjobs));
    case batchaction::version:
        return printtext("curvoro-batch", versionline("curvoro-batch"));
    case batchaction::refuse:
        std::fputs(usageerror("curvoro-batch", parsed.error, batchusage).c_str(), stderr);
        return usagestatus;
    case batchaction::run:
        break;
    }
    catchstops();
    std::FILE* progress = isatty(STDERR_FILENO) ? stderr : nullptr;
    if (parsed.options.shards > 0) {
        const batchoutcome outcome = writeshards(parsed.options, STDIN_FILENO);
        if (outcome.writeerror != 0)
            return writefailed(stderr, "curvoro-batch", outcome.unwritten, outcome.writeerror);
        if (!outcome.refusal.empty())
            std::fputs(programmessage("curvoro-batch", outcome.refusal).c_str(), stderr);
        return outcome.status;
    }
    startcounts chained;
    const batchoutcome outcome =
        runbatch(parsed.options, STDIN_FILENO, stdout, progress, &stopsignal, &chained);
    if (outcome.writeerror != 0)
        return writefailed(stderr, "curvoro-batch",
                           outcome.unwritten.empty() ? standardoutput : outcome.unwritten,
                           outcome.writeerror);
    if (!outcome.refusal.empty()) {
        std::fputs(programmessage("curvoro-batch", outcome.refusal).c_str(), stderr);
        return outcome.status;
    }
    if (parsed.options.chain || parsed.options.joint)
        std::fputs(programmessage("curvoro-batch", startsummary(chained)).c_str(), stderr);
    return outcome.status;
}

} // namespace

// Memory that cannot be had ends the program with its one line, as any
// other failure.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(programmessage("curvoro-batch", "out of memory").c_str(), stderr);
        return 1;
    }
}
