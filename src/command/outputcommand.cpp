#include "command/outputcommand.hpp"

#include <getopt.h>

int refuseusage(const toolinfo& tool, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n%s\n", tool.name, why.c_str(), tool.usage);
    return 2;
}

parsedcommand parseoutputcommand(int argc, char** argv, const toolinfo& tool)
{
    static const option options[] = {{"output", required_argument, nullptr, 'o'},
                                     {"help", no_argument, nullptr, 'h'},
                                     {"version", no_argument, nullptr, 'V'},
                                     {nullptr, 0, nullptr, 0}};
    outputcommand command;
    // Messages are the program's own; the leading ':' tells a missing
    // value from an unknown option.
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, ":o:h", options, nullptr)) != -1;) {
        switch (option) {
        case 'o':
            command.output = optarg;
            if (command.output.empty())
                return {std::nullopt, refuseusage(tool, "-o needs a file name")};
            break;
        case 'h':
            std::printf("%s\n%s", tool.usage, tool.help);
            return {std::nullopt, 0};
        case 'V':
            std::printf("%s %s\n", tool.name, tool.version);
            return {std::nullopt, 0};
        case ':':
            return {std::nullopt,
                    refuseusage(tool, std::string("option '") + argv[optind - 1] + "' needs a value")};
        default:
            return {std::nullopt,
                    refuseusage(tool, std::string("unknown option '") + argv[optind - 1] + "'")};
        }
    }
    command.operands.assign(argv + optind, argv + argc);
    return {command, 0};
}
