// curvoro-batch: fits many run directories in one process, several at a
// time, and prints one table of all fits.

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "batch/batchoptions.hpp"
#include "batch/runbatch.hpp"

namespace {

// The processors this process may run on.
int processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const parsedoptions parsed = parsebatchoptions(arguments, processors());
    if (!parsed.ok) {
        std::fprintf(stderr, "curvoro-batch: %s\n%s\n", parsed.error.c_str(), batchusage);
        return 2;
    }
    std::FILE* progress = isatty(STDERR_FILENO) ? stderr : nullptr;
    return runbatch(parsed.options, stdin, stdout, progress);
}
