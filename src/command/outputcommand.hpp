#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The command line shared by curvoro-plot and curvoro-report:
// [-o FILE] OPERAND..., -h/--help and --version.
struct outputcommand {
    // Empty when -o was not given.
    std::string output;
    std::vector<std::string> operands;
};

struct toolinfo {
    const char* name;  // "curvoro-plot"
    const char* usage; // "Usage: curvoro-plot [-o FILE] DIR..."
    const char* help;  // what follows the usage line in --help
    const char* version;
};

// The options of argv, or the exit status when the program is done: 0 after
// --help or --version (printed on standard output), 2 after a usage error
// ("NAME: why" and the usage line on standard error).
struct parsedcommand {
    std::optional<outputcommand> command;
    int status = 0;
};

parsedcommand parseoutputcommand(int argc, char** argv, const toolinfo& tool);

// A usage error found after parsing: the same two lines, status 2.
int refuseusage(const toolinfo& tool, const std::string& why);
