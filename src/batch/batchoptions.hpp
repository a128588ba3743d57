#pragma once

#include <string>
#include <vector>

// The command line of curvoro-batch: [-j N] [--] [DIR ...].
struct batchoptions {
    // Directories fitted at a time.
    int jobs = 1;
    // The directories named on the command line; none means one per line
    // on standard input.
    std::vector<std::string> directories;
};

struct parsedoptions {
    bool ok = false;
    batchoptions options;
    // Why the command line was refused, when it was.
    std::string error;
};

// `defaultjobs` is used when -j is not given.
parsedoptions parsebatchoptions(const std::vector<std::string>& arguments, int defaultjobs);

inline constexpr const char* batchusage = "Usage: curvoro-batch [-j N] [DIR ...]";
