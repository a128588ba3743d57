#pragma once

// What the tests of the lane kernel and of the error bound set up alike:
// a kernel input over a whole contour, the lanes left to the caller.

#include <vector>

#include "fit/decaytable.hpp"
#include "fit/lanekernel.hpp"
#include "records/contour.hpp"
#include "records/motionstate.hpp"

// Candidates of one slope starting in `initial`, over every sample;
// `elapsed` from elapsedtimes.
inline laneinput laneinputfor(const contour& data, const std::vector<float>& elapsed, float slope,
                              const motionstate& initial)
{
    laneinput input;
    input.elapsed = elapsed.data();
    input.observed = data.observed.data();
    input.last = elapsed.size();
    input.slope = slope;
    input.level = initial.level;
    input.velocity = initial.velocity;
    input.acceleration = initial.acceleration;
    return input;
}
