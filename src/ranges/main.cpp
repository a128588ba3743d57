// curvoro-ranges: sets the search ranges of existing run directories to the
// recommended ones for their unit, or to those given.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command/programtext.hpp"
#include "ranges/rangesoptions.hpp"
#include "ranges/resetranges.hpp"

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
    if (directories.empty())
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                directories.push_back(line);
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
