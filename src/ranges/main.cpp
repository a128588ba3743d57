// curvoro-ranges: sets the search ranges of existing run directories to the
// recommended ones for their unit, or to those given.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/programtext.hpp"
#include "ranges/rangesoptions.hpp"
#include "ranges/resetranges.hpp"
#include "text/linereader.hpp"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const parsedranges parsed = parserangesoptions(arguments);
    switch (parsed.action) {
    case rangesaction::help:
        std::fputs(rangeshelp().c_str(), stdout);
        return 0;
    case rangesaction::version:
        std::fputs(versionline("curvoro-ranges").c_str(), stdout);
        return 0;
    case rangesaction::refuse:
        std::fputs(usageerror("curvoro-ranges", parsed.error, rangesusage).c_str(), stderr);
        return usagestatus;
    case rangesaction::run:
        break;
    }
    std::vector<std::string> directories = parsed.options.directories;
    if (directories.empty()) {
        // The whole list first: one that cannot be read to its end changes
        // no directory.
        linereader lines(STDIN_FILENO);
        lineread got;
        for (std::string line; (got = lines.next(line)) == lineread::line;)
            directories.push_back(line);
        if (got != lineread::end) {
            const std::string why = "standard input: " + linefault(got, lines, "the list");
            std::fputs(programmessage("curvoro-ranges", why).c_str(), stderr);
            return 1;
        }
    }
    int status = 0;
    for (const std::string& directory : directories) {
        const std::string why = resetranges(directory, parsed.options.choice);
        if (!why.empty()) {
            std::fputs(programmessage("curvoro-ranges", directory + ": " + why).c_str(), stderr);
            status = 1;
        }
    }
    return status;
}
