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

// One value of the curve at time t (from the first sample): the transient
// p = (c3·t)·t + (c2·t + c1), neither Horner's form nor the sum of the two
// products first, times `decay` (decayfactor(rate, t)) in double, plus m·t
// formed in float, plus the height last, narrowed to float. qta and the
// category learner both take their values from here.
inline float curvevalue(const transient& c, float slope, float height, float t, double decay)
{
    const float c3t = c.c3 * t;
    const float c3tt = c3t * t;
    const float c2t = c.c2 * t;
    const float linear = c2t + c.c1;
    const float p = c3tt + linear;
    const float mt = slope * t;
    const double product = static_cast<double>(p) * decay;
    const double sum = product + static_cast<double>(mt);
    const double r = static_cast<double>(height) + sum;
    return static_cast<float>(r);
}

// exp(-rate·t): the exponent is formed in float and only then widened, and
// the exponential is the double one. The curve and the search's tables of
// exponentials both take it from here.
double decayfactor(float rate, float t);
