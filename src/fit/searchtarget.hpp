#pragma once

#include "fit/scoregrid.hpp"
#include "fit/searchgrid.hpp"
#include "records/contour.hpp"
#include "records/fitconfig.hpp"
#include "records/target.hpp"

enum class searchstatus {
    found,
    // A coarse sequence that the search walks holds no value.
    rangetoonarrow,
    // Candidates were scored, but none had an error below the starting error.
    nofiniteerror,
};

struct searchoutcome {
    searchstatus status = searchstatus::found;
    // With `found`: the best slope and rate, and the absolute height its
    // curve was generated with; besterror is that curve's sum of squares.
    target best;
    float besterror = 0.0f;
    // The grid point of the best target: its slope, offset and rate.
    gridpoint point;
};

// Two-phase grid search for the target whose curve is closest to the
// observed values: a coarse grid inside the configured ranges, then a grid
// of step 1 around the coarse best. Needs at least one sample, and ranges
// whose values advance under float addition (see rangeswithinlimits).
searchoutcome searchtarget(const fitconfig& config, const contour& data);

// The same search with another scoring of each grid.
searchoutcome searchtarget(const fitconfig& config, const contour& data, const gridscorer& score);
