/*
 * Turns a tool's command line into options to run with, or into the text and status to end with.
 * The option table and the letters are fitted to what the tool takes, so an option it lacks is
 * refused as unknown. The first help, version or error met ends the parse at once: what stands
 * after it is not looked at.
 */
#include "command/outputcommand.hpp"

#include <getopt.h>

#include <span>
#include <vector>

#include "command/optionname.hpp"
#include "command/programtext.hpp"

parsedcommand parseoutputcommand(int argc, char** argv, const toolinfo& tool)
{
    std::vector<option> options = {{"output", required_argument, nullptr, 'o'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'}};
    if (tool.takestable)
        options.push_back({"table", required_argument, nullptr, 't'});
    // A long option alone: no letter stands for it.
    constexpr int chainoption = 256;
    constexpr int jointoption = 257;
    if (tool.takeschain) {
        options.push_back({"chain", no_argument, nullptr, chainoption});
        options.push_back({"joint", no_argument, nullptr, jointoption});
    }
    // getopt_long finds the end of the table by this null entry, so it comes after every optional
    // one.
    options.push_back({nullptr, 0, nullptr, 0});
    auto refuse = [&](const std::string& why) {
        return parsedcommand{std::nullopt, {}, usageerror(tool.name, why, tool.usage), usagestatus};
    };
    const std::span<char* const> words(argv, static_cast<std::size_t>(argc));
    outputcommand command;
    // getopt keeps its place in globals; 0 starts it afresh. Messages are
    // the program's own; the leading ':' tells a missing value from an
    // unknown option.
    optind = 0;
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, tool.takestable ? ":o:t:h" : ":o:h", options.data(),
                                           nullptr)) != -1;) {
        switch (option) {
        case 'o':
            command.output = optarg;
            // An empty name is refused because an empty `output` means that -o was not given.
            if (command.output.empty())
                return refuse(optionname(words, option, options.data()) + " needs a file name");
            break;
        case 't':
            command.table = optarg;
            if (command.table.empty())
                return refuse(optionname(words, option, options.data()) + " needs a file name");
            break;
        case chainoption:
            command.chain = true;
            break;
        case jointoption:
            command.joint = true;
            break;
        case 'h':
            return {std::nullopt, std::string(tool.usage) + "\n" + tool.help, {}, 0};
        // 'V' is missing from the letters above, so only --version leads here and -V is unknown.
        case 'V':
            return {std::nullopt, versionline(tool.name), {}, 0};
        case ':':
            return refuse("option '" + optionname(words, optopt, options.data()) + "' needs a value");
        default:
            return refuse("unknown option '" + optionname(words, optopt, options.data()) + "'");
        }
    }
    // Checked after the loop, so the order of the two does not matter.
    if (command.chain && command.joint)
        return refuse("--chain and --joint name two runs: give one");
    // By default GNU getopt_long moves the operands behind the options in `argv` itself: "a -o f
    // b" leaves a and b from optind on.
    command.operands.assign(argv + optind, argv + argc);
    return {std::move(command), {}, {}, 0};
}
