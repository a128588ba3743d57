#include "model/transient.hpp"

#include <cmath>

#include "numbers.hpp"

transient transientcoefficients(const target& goal, const motionstate& initial)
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

double decayfactor(float rate, float t)
{
    const float ratet = rate * t;
    // exp(-1024) is below 2^-1477, far under half the smallest subnormal,
    // so the C library's exp returns +0 there and beyond (a test holds it
    // to that); long contours reach it at most samples, and its underflow
    // path is slower than the exponential itself.
    if (ratet >= underflowexponent)
        return 0.0;
    return std::exp(static_cast<double>(-ratet));
}
