#pragma once

#include <pybind11/pybind11.h>

// The columns of curvoro-batch's table for results, for fits_frame: "names",
// the table's column names in its order (corpus/tablecolumns.hpp; the chain's
// when any result was chained, then the unit's), and by name: status, the
// figures as float64 (NaN where a fit failed), samplecount with its mask
// (samplecount_missing), and for chained results chain and restart (None for
// none) and the start state and jump, which the table gives only for a fit
// that succeeded. Slope, height, level, velocity, acceleration, rmse and the
// start state are in the unit whose stored numbers are `scale` times its
// own (a positive finite number), by inunit (records/valueunit.hpp), and the
// jump its double over the scale; rate and correlation as they are. The
// unit's own columns are the caller's. `results` is a sequence of Result, or
// fit_many's Results, read in place.
pybind11::dict resultcolumns(const pybind11::sequence& results, double scale);
