#pragma once

#include <vector>

#include "fit/scoregrid.hpp"
#include "fit/searchgrid.hpp"
#include "inputs/failure.hpp"
#include "records/contour.hpp"
#include "records/fitconfig.hpp"
#include "records/fitresult.hpp"

// A fit of one contour and the curve of its best target, one value per
// sample.
struct contourfit {
    failure status = failure::none;
    fitsummary figures;
    std::vector<float> curve;
    // The search's grid point of the best target (slope, offset, rate).
    gridpoint point;
};

// Fits `data` under `config` exactly as a run directory holding them is
// fitted, with the same refusals: ranges beyond the limit (configranges),
// fewer than 3 samples (datatoofew), no coarse candidate (rangetoonarrow),
// no finite error (nofiniteerror), memory running out (outofmemory). Times
// and observed values must be as many. Writes nothing and keeps no state,
// so fits may go on side by side in threads.
contourfit fitcontour(const fitconfig& config, const contour& data);

// The same fit with another scoring of each grid (see fitdirectory).
contourfit fitcontour(const fitconfig& config, const contour& data, const gridscorer& score);
