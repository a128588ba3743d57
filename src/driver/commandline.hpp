#pragma once

#include <optional>
#include <string_view>

// The command line of curvoro: exactly one argument, the directory prefix.

// Writes `message` and a line break on standard output; returns the exit
// status of a failure, 1.
int failwith(std::string_view message);

// When the command line does not hold exactly one argument after the
// program's name, writes why (and `usage` when there is none) and returns
// the exit status; otherwise nothing.
std::optional<int> refusedarguments(int argc, std::string_view usage);
