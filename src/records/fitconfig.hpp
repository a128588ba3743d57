#pragma once

#include "records/motionstate.hpp"

// The ten values of a configuration file, in file order: the ranges the
// search walks, whether the rate is held (exactly 1 holds it at ratemin),
// and the state every modelled curve starts in.
struct fitconfig {
    float slopemin = 0.0f;
    float slopemax = 0.0f;
    float heightmin = 0.0f;
    float heightmax = 0.0f;
    float ratemin = 0.0f;
    float ratemax = 0.0f;
    int ratefixed = 0;
    motionstate initial;
};
