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
    // Fit the directories of each utterance together (the joint fit), as
    // the chain walks them, into DIR/joint-*.
    bool joint = false;
    // With joint: the penalty's weight W (joint/jointpenalty.hpp).
    double penalty = 0.0;
    bool penaltygiven = false;
    // With chain: a syllable that starts more than this many seconds after
    // the one before ends starts afresh instead; none: no limit. When
    // --max-gap was not given, chainmaxgap() (corpus/restart.hpp) gives
    // the default of every route.
    std::optional<double> maxgap;
    // --max-gap was given (as "none" too).
    bool maxgapgiven = false;
    // The list on standard input is a tab-separated table with a header;
    // its first column names the directory, the others are copied into the
    // table after the program's own columns.
    bool columns = false;
    // --shards N: cut the list into N shard files instead of fitting it.
    int shards = 0;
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

inline constexpr const char* batchusage =
    "Usage: curvoro-batch [-j N] [--chain [--max-gap S]] [--columns] [DIR ...]\n"
    "       curvoro-batch [-j N] --joint [--penalty W] [--max-gap S] [--columns] [DIR ...]\n"
    "       curvoro-batch --shards N [--columns] < LIST";

// The usage line and what every option does, with the default job count.
std::string batchhelp(int defaultjobs);
