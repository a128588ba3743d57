#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/fitresult.hpp"
#include "records/valueunit.hpp"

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
    // The parameters whose best value lies on the edge of the grid they were
    // searched on, the lowest or highest value the fine search could reach
    // ("slope", "offset", "rate"): the configured range was likely too
    // narrow.
    std::vector<std::string> edges;
};

// Reads `directory`'s config, data and output (the directory as named, a
// prefix as for curvoro) for a row whose status is `status`. Never fails: a
// missing or malformed file is told in `state`.
rowfigure readrowfigure(const std::string& directory, const std::string& status);
