#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/fitresult.hpp"
#include "records/valueunit.hpp"
#include "report/fitflags.hpp"

// What the report shows of one row's directory beside the table's figures.
struct rowfigure {
    // "ok", or why there is no figure: "directory is gone", "data file is
    // malformed", "no result file", "result file is malformed".
    std::string state = "ok";
    std::vector<float> times;
    std::vector<float> observed;
    // The unit the data file's header names (none: no name).
    valueunit unit;
    // The result file, when it holds a valid result.
    std::optional<savedresult> result;
    // What the report flags of the fit (grid edges, onset jumps, ...).
    fitflags flags;
};

// Reads `directory`'s config, data and output (the directory as named, a
// prefix as for curvoro) for a row whose status is `status`. Never fails: a
// missing or malformed file is told in `state`.
rowfigure readrowfigure(const std::string& directory, const std::string& status);
