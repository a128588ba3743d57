#pragma once

#include <getopt.h>

#include <span>
#include <string>

// The option a refusal names, in the form the user gave it: "--jobs" for
// --jobs 0, --jobs=0, --jo 0 or a --jobs without its value, "-j" for -j 0,
// -j0 or a -j among other letters; an unknown option as written, without
// its "=VALUE". Call it right after getopt_long returned, with the option
// it returned (a value refused) or optopt (for ':' or '?'), and the words
// and long options getopt_long was given (`longoptions` ends with a null
// name).
std::string optionname(std::span<char* const> argv, int letter, const option* longoptions);
