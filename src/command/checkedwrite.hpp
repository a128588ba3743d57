#pragma once

#include <cstdio>
#include <string_view>

// Every write of our tools (not curvoro itself) checked and every failure
// said in one form. Only a program's main, or the run it hands its streams
// to, calls these.

// What a failed write of standard output names.
inline constexpr std::string_view standardoutput = "standard output";

// Call first in main: from then on a closed pipe shows as a failed write
// (EPIPE) at the write that meets it, in whichever thread, instead of
// ending the process wherever it is, so that the program stops where its
// files are whole and writefailed() ends it.
void catchclosedpipes();

// Writes `text` to `stream`, buffered: a failure may show only at a later
// write or at the flush. 0 when the bytes were taken, else the errno value
// of the failure (ENOSPC: a full disk, EPIPE: a closed pipe).
int writetext(std::FILE* stream, std::string_view text);

// Flushes `stream`: 0 when everything written to it went out, else the
// errno value of the failure.
int flushtext(std::FILE* stream);

// What a program does once a write of `name` (a file's name, or
// standardoutput) failed with the errno value `error`. A closed pipe ends
// the process here, quietly, killed by SIGPIPE as cat or grep are when
// their reader has gone (status 141 in a shell). Any other failure is said
// on `messages` as "prog: cannot write NAME: reason" and 1 is returned,
// the status to end with.
int writefailed(std::FILE* messages, std::string_view program, std::string_view name, int error);

// Prints `text` (the help or the version) on standard output and flushes
// it: 0, or what writefailed() gives.
int printtext(std::string_view program, std::string_view text);
