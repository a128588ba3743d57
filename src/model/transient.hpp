#pragma once

#include "model/motionstate.hpp"
#include "model/target.hpp"
#include "numbers.hpp"

// Coefficients of the transient (c1 + c2·t + c3·t²)·exp(-rate·t) that makes
// the curve of `goal` start in `initial`. Shared by the curve and by every
// faster evaluation of it, so both round the same way.
struct transient {
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

// Inline because the search forms it for every candidate.
inline transient transientcoefficients(const target& goal, const motionstate& initial)
{
    // One rounding per operation. c3 multiplies c1·λ by λ again rather than
    // c1 by λ², and halves last.
    const float rate = goal.rate;
    const float c1 = initial.level - goal.height;
    const float vm = initial.velocity - goal.slope;
    const float c1rate = c1 * rate;
    const float c2 = vm + c1rate;
    const float c1rate2 = c1rate * rate;
    const float twoc2 = 2.0f * c2;
    const float twoc2rate = twoc2 * rate;
    const float c3sum = (initial.acceleration - c1rate2) + twoc2rate;
    return {c1, c2, c3sum * 0.5f};
}

// exp(-rate·t): the exponent is formed in float and only then widened, and
// the exponential is the double one.
double decayfactor(float rate, float t);
