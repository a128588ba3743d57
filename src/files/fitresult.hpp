#pragma once

#include <span>

#include "model/motionstate.hpp"
#include "model/target.hpp"

// What a result file receives. times and curve are borrowed from the run
// and hold samplecount values each.
struct fitresult {
    target best;
    motionstate finalstate;
    float rmse = 0.0f;
    float correlation = 0.0f;
    int samplecount = 0;
    std::span<const float> times;
    std::span<const float> curve;
};
