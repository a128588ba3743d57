#pragma once

#include <pybind11/pybind11.h>

// The columns of a table of results, for fits_frame: status, the numbers
// as float64 (NaN where a fit failed), samplecount with its mask
// (samplecount_missing), "chained", and for chained results chain,
// restart, the start state and jump. `results` is a sequence of Result, or
// fit_many's Results, read in place.
pybind11::dict tablecolumns(const pybind11::sequence& results);
