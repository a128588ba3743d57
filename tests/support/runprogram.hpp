#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct programrun {
    std::string out;
    std::string err;
    int status = -1;
    // Largest resident set of the process, in KiB.
    long maxrss = 0;
};

struct runoptions {
    // Given on the program's standard input.
    std::string input;
    // "NAME=value" settings added to its environment.
    std::vector<std::string> environment;
    // Limit of its address space in bytes, 0 for none.
    long addresslimit = 0;
    // A tool of the system rather than one of the project's programs: never
    // run under CURVORO_WRAPPER.
    bool tool = false;
};

// Runs `program` with `arguments` in `workdir` and collects both output
// streams and the exit status. When CURVORO_WRAPPER is set, its words go in
// front of the command (a valgrind run of the suite).
programrun runprogram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workdir, const runoptions& options = {});

// Whether the programs run under CURVORO_WRAPPER.
bool wrapped();

// The words of CURVORO_WRAPPER, for a command that starts a program of the
// project through another tool.
std::vector<std::string> wrapperwords();
