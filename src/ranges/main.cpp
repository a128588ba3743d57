// curvoro-ranges: sets the search ranges of existing run directories to the
// recommended ones for their unit, or to those given.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/checkedwrite.hpp"
#include "command/programtext.hpp"
#include "inputs/composepath.hpp"
#include "ranges/rangesoptions.hpp"
#include "ranges/resetranges.hpp"
#include "text/linereader.hpp"

int main(int argc, char** argv)
{
    catchclosedpipes();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const parsedranges parsed = parserangesoptions(arguments);
    switch (parsed.action) {
    case rangesaction::help:
        return printtext("curvoro-ranges", rangeshelp());
    case rangesaction::version:
        return printtext("curvoro-ranges", versionline("curvoro-ranges"));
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
        // Each directory on its own: one that cannot be read or written
        // is named, and the others are still set.
        const resetoutcome done = resetranges(directory, parsed.options.choice);
        if (done.writeerror != 0)
            status = writefailed(stderr, "curvoro-ranges", composepath(directory, "config"), done.writeerror);
        if (!done.refusal.empty()) {
            std::fputs(programmessage("curvoro-ranges", directory + ": " + done.refusal).c_str(), stderr);
            status = 1;
        }
    }
    return status;
}
