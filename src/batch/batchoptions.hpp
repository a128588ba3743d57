#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of curvoro-batch.
struct batchoptions {
    // Directories fitted at a time.
    int jobs = 1;
    // Fit the directories of each utterance in sequence, each from the
    // final state of the one before.
    bool chain = false;
    // With chain: a syllable that starts more than this many seconds after
    // the one before ends starts afresh instead; none: no limit. When
    // --max-gap was not given (maxgapgiven false), a list whose header has
    // the extraction's unit column (its times are in seconds) gets
    // defaultmaxgap.
    std::optional<double> maxgap;
    bool maxgapgiven = false;
    // The list on standard input is a tab-separated table with a header;
    // its first column names the directory, the others are copied into the
    // table after the program's own columns.
    bool columns = false;
    // The directories named on the command line; none means one per line
    // on standard input.
    std::vector<std::string> directories;
};

enum class batchaction { run, help, version, refuse };

struct parsedoptions {
    batchaction action = batchaction::refuse;
    batchoptions options;
    // Why the command line was refused, when it was.
    std::string error;
};

// `defaultjobs` is used when -j is not given. Options may stand before or
// after the directories; "--" ends them.
parsedoptions parsebatchoptions(const std::vector<std::string>& arguments, int defaultjobs);

// A pause restarts the chain: with unvoiced frames filled, the extraction's
// consecutive syllables are one 10 ms frame apart, and anything more than
// three frames is a pause or a syllable left out (README: "Fitting
// utterances").
inline constexpr double defaultmaxgap = 0.03;

inline constexpr const char* batchusage =
    "Usage: curvoro-batch [-j N] [--chain [--max-gap S]] [--columns] [DIR ...]";

// The usage line and what every option does, with the default job count.
std::string batchhelp(int defaultjobs);
