#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/fitresult.hpp"
#include "records/valueunit.hpp"
#include "report/fitflags.hpp"

// What the report shows of one row's directory beside the table's figures.
struct rowfigure {
    // "ok", or why the row's figure cannot be trusted, one of the report's
    // flags: "directory is gone", "data file is malformed", "inputs refused:
    // " and curvoro's message, "no result file", "result file is
    // malformed", "changed since the table" (the result file was written
    // again after the table).
    std::string state = "ok";
    std::vector<float> times;
    std::vector<float> observed;
    // The unit the data file's header names (none: no name).
    valueunit unit;
    // The result file, when it holds a valid result.
    std::optional<savedresult> result;
    // What the report flags of the fit (grid edges, onset jumps, ...).
    fitflags flags;
    // A chained row's carried start, this many semitones from the first
    // observed value, when more than startjumpthreshold.
    std::optional<double> jump;
};

// Reads `directory`'s config, data and output (the directory as named, a
// prefix as for curvoro) for a table row (its fields, dir to samplecount
// first). The inputs are read and refused as curvoro reads them. Never
// fails: a missing, malformed or refused file, or a result file that no
// longer holds the row's numbers, is told in `state`.
rowfigure readrowfigure(const std::string& directory, const std::vector<std::string>& row);
