#pragma once

#include <span>
#include <vector>

#include "records/fitconfig.hpp"
#include "records/motionstate.hpp"

// One candidate of the search: the offset is the target line's value at the
// last sample time minus the last observed value.
struct gridpoint {
    float slope = 0.0f;
    float offset = 0.0f;
    float rate = 0.0f;
};

// The values each coordinate takes in one phase, in scoring order. The
// candidates are every combination: slope outermost, rate innermost. A held
// coordinate has its one value.
struct searchgrid {
    std::vector<float> slopes;
    std::vector<float> offsets;
    std::vector<float> rates;
};

// What every candidate of one search shares.
struct searchframe {
    std::span<const float> times;
    std::span<const float> observed;
    motionstate initial;
    float lastobserved = 0.0f;
    float duration = 0.0f;
    bool levelslope = false;
};

// Whether the slope is held at 0: the truncated width |slopemax - slopemin|
// is below 40, or the width is not a number or too large for an int.
bool islevelslope(float slopemin, float slopemax);

// lo + step, lo + 2·step, ... by repeated float addition, while below
// step/2 + (hi - step). Never holds lo or hi; empty for narrow ranges.
std::vector<float> coarsesequence(float lo, float hi, float step);

// centre - halfwidth upward in steps of 1 while below centre + halfwidth.
std::vector<float> finesequence(float centre, float halfwidth);

searchframe makesearchframe(const fitconfig& config, std::span<const float> times,
                            std::span<const float> observed);

searchgrid coarsegrid(const fitconfig& config, bool levelslope);
searchgrid finegrid(const fitconfig& config, bool levelslope, const gridpoint& centre);

// The absolute height (target line at the first sample time) of a candidate.
float candidateheight(const searchframe& frame, float slope, float offset);
