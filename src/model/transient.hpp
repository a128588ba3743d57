#pragma once

#include "records/motionstate.hpp"
#include "records/target.hpp"

// Coefficients of the transient (c1 + c2·t + c3·t²)·exp(-rate·t) that makes
// the curve of `goal` start in `initial`. The search's lane kernels repeat
// these steps lane by lane; the differential tests hold them to it.
struct transient {
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

transient transientcoefficients(const target& goal, const motionstate& initial);

// From this rate·t on, exp(-rate·t) is +0.
inline constexpr float underflowexponent = 1024.0f;

// exp(-rate·t): the exponent is formed in float and only then widened, and
// the exponential is the double one. The curve and the search's tables of
// exponentials both take it from here.
double decayfactor(float rate, float t);
