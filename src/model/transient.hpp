#pragma once

#include "model/motionstate.hpp"
#include "model/target.hpp"

// Coefficients of the transient (c1 + c2·t + c3·t²)·exp(-rate·t) that makes
// the curve of `goal` start in `initial`. Shared by the curve and by every
// faster evaluation of it, so both round the same way.
struct transient {
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

transient transientcoefficients(const target& goal, const motionstate& initial);

// exp(-rate·t): the exponent is formed in float and only then widened, and
// the exponential is the double one.
double decayfactor(float rate, float t);
