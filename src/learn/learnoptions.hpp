#pragma once

#include <optional>
#include <string>
#include <vector>

#include "learn/units.hpp"

// The command line of curvoro-learn.
struct learnoptions {
    int jobs = 1;
    // The columns whose labels make a category.
    std::vector<std::string> by;
    // Ranges given on the command line; the unit's defaults otherwise.
    std::optional<std::pair<float, float>> slopes;
    std::optional<std::pair<float, float>> offsets;
    std::optional<std::pair<float, float>> rates;
    // The gap limit when given ("none": no limit); without it, the
    // default of every route (chainmaxgap).
    bool maxgapgiven = false;
    std::optional<double> maxgap;
    // Where the long table of predictions goes.
    std::optional<std::string> predictions;
    // Predict the list from the targets of this file instead of learning.
    std::optional<std::string> predict;
    // Evaluation: utterance u in fold u mod folds, or one fold per value of
    // a column.
    int folds = 0;
    std::optional<std::string> holdout;
    // The run list; "-" for standard input.
    std::string list;
};

enum class learnaction { run, help, version, refuse };

struct parsedlearn {
    learnaction action = learnaction::refuse;
    learnoptions options;
    std::string error;
};

parsedlearn parselearnoptions(const std::vector<std::string>& arguments, int defaultjobs);

inline constexpr const char* learnusage =
    "Usage: curvoro-learn [-j N] --by COLUMN [--by COLUMN ...] [OPTION ...] LIST\n"
    "       curvoro-learn --predict TARGETS [OPTION ...] LIST";

std::string learnhelp(int defaultjobs);

// The ranges of a run: the options where given, the unit's defaults else.
learnranges chosenranges(const learnoptions& options, const listunit& unit);
