#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/units.hpp"
#include "records/target.hpp"

// The table of learnt targets: `scope` (category, or all for the row of
// every syllable), the --by columns, slope, height, rate, syllables (those
// predicted) and rmse (of their samples), then unit and scale when the list
// names them. Numbers as the result files write them ("%f"); values in the
// list's stored units.
std::string targetstable(const corpus& data, const std::vector<std::optional<target>>& targets,
                         const std::vector<predictedsyllable>& predictions, const listunit& unit);

// A target as the table writes it and reads it back: predictions are made
// from these values, so that a table read again predicts the same curves.
target printedtarget(const target& goal);

struct targetsreading {
    std::string error;
    std::vector<std::string> bycolumns;
    // The labels of each category and its target.
    std::vector<std::pair<std::vector<std::string>, target>> targets;
};

// Reads a table that targetstable wrote (or one edited by hand with the
// same columns) by the one table reader (text/tablereader.hpp): the rows
// whose scope is category, their labels as categorylabel keys them.
targetsreading readtargets(std::FILE* stream);

// The targets of the corpus's categories from a reading: none for a
// category the table does not name.
std::vector<std::optional<target>> targetsfor(const corpus& data, const targetsreading& reading);
