#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line shared by curvoro-plot, curvoro-report and
// curvoro-samples: [-o FILE] OPERAND..., -h/--help and --version, and for
// a tool that takes them, -t/--table FILE and --chain or --joint.
struct outputcommand {
    // Empty when -o was not given.
    std::string output;
    // Empty when -t was not given.
    std::string table;
    // --chain: the operands' chained runs (DIR/chain-) instead of their own.
    bool chain = false;
    // --joint: the operands' joint runs (DIR/joint-).
    bool joint = false;
    std::vector<std::string> operands;
};

struct toolinfo {
    const char* name;  // "curvoro-plot"
    const char* usage; // "Usage: curvoro-plot [-o FILE] DIR..."
    const char* help;  // what follows the usage line in --help
    bool takestable = false;
    bool takeschain = false;
};

// The options to run with, or what the command line alone decides: the
// help or the version for standard output and status 0, or a usage error
// (programtext.hpp) for standard error and status 2. Prints nothing.
struct parsedcommand {
    std::optional<outputcommand> command;
    std::string out;
    std::string err;
    int status = 0;
};

parsedcommand parseoutputcommand(int argc, char** argv, const toolinfo& tool);
