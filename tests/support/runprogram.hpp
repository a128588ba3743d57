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
    // Standard output into this file instead of being collected: opened for
    // writing, created or cut (/dev/full, a file on a full disk).
    std::string outputfile;
    // Standard output a pipe whose reading end is closed before the program
    // starts, as `head` leaves it once it has read what it wanted.
    bool closedoutput = false;
    // The program starts with SIGPIPE at its default action, as a shell
    // starts it; otherwise ignored, as this process ignores it.
    bool defaultsigpipe = false;
    // A signal sent once every byte of `input` was taken (through a pipe of
    // one page, so that the program has read all but a page of it) and the
    // output collected so far holds `signalwhen`; standard input is closed
    // only then.
    int signal = 0;
    std::string signalwhen;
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
