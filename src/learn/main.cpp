// curvoro-learn: one target per category, learnt over a whole corpus with
// carry-over from syllable to syllable; prediction of new utterances from
// the targets, and held-out evaluation.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/checkedwrite.hpp"
#include "command/processors.hpp"
#include "command/programtext.hpp"
#include "learn/learnoptions.hpp"
#include "learn/runlearn.hpp"

int main(int argc, char** argv)
{
    catchclosedpipes();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int defaultjobs = availableprocessors();
    const parsedlearn parsed = parselearnoptions(arguments, defaultjobs);
    switch (parsed.action) {
    case learnaction::help:
        return printtext("curvoro-learn", learnhelp(defaultjobs));
    case learnaction::version:
        return printtext("curvoro-learn", versionline("curvoro-learn"));
    case learnaction::refuse:
        std::fputs(usageerror("curvoro-learn", parsed.error, learnusage).c_str(), stderr);
        return usagestatus;
    case learnaction::run:
        break;
    }
    std::FILE* progress = isatty(STDERR_FILENO) ? stderr : nullptr;
    return runlearn(parsed.options, stdout, stderr, progress);
}
