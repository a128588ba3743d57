#pragma once

#include <string>
#include <vector>

#include "ranges/resetranges.hpp"

// The command line of curvoro-ranges.
struct rangesoptions {
    rangechoice choice;
    // The directories named; none means one per line of standard input.
    std::vector<std::string> directories;
};

enum class rangesaction { run, help, version, refuse };

struct parsedranges {
    rangesaction action = rangesaction::refuse;
    rangesoptions options;
    // Why the command line was refused, when it was.
    std::string error;
};

// Options may stand before or after the directories; "--" ends them. A
// range is MIN:MAX in the unit itself (--slope=-100:100 for a negative
// start), as command/rangeoption.hpp reads it.
parsedranges parserangesoptions(const std::vector<std::string>& arguments);

inline constexpr const char* rangesusage =
    "Usage: curvoro-ranges [--slope MIN:MAX] [--offset MIN:MAX] [--rate MIN:MAX] [--hold-rate] [DIR ...]";

// The usage line, what every option does and the recommended ranges.
std::string rangeshelp();
