#pragma once

#include <span>
#include <vector>

#include "records/motionstate.hpp"
#include "records/target.hpp"

// The target-approximation curve of `goal` at every sample time, starting in
// `initial` at times[0]. Times are measured from times[0]; they need not be
// increasing. Returns one float per time, computed in the exact float/double
// steps the result files depend on.
std::vector<float> qta(std::span<const float> times, const target& goal, const motionstate& initial);
