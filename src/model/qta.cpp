#include "model/qta.hpp"

#include <cmath>

#include "numbers.hpp"

std::vector<float> qta(std::span<const float> times, const target& goal, const motionstate& initial)
{
    std::vector<float> curve(times.size());
    if (times.empty())
        return curve;

    const float m = goal.slope;
    const float b = goal.height;
    const float rate = goal.rate;

    // Coefficients of the transient, in float, one rounding per operation.
    // c3 multiplies c1·λ by λ again rather than c1 by λ², and halves last.
    const float c1 = initial.level - b;
    const float vm = initial.velocity - m;
    const float c1rate = c1 * rate;
    const float c2 = vm + c1rate;
    const float c1rate2 = c1rate * rate;
    const float twoc2 = 2.0f * c2;
    const float twoc2rate = twoc2 * rate;
    const float c3sum = (initial.acceleration - c1rate2) + twoc2rate;
    const float c3 = c3sum * 0.5f;

    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float t = times[i] - origin;
        // p = (c3·t)·t + (c2·t + c1): neither Horner's form nor the sum of
        // the two products first; each grouping rounds differently.
        const float c3t = c3 * t;
        const float c3tt = c3t * t;
        const float c2t = c2 * t;
        const float linear = c2t + c1;
        const float p = c3tt + linear;
        // The exponent is formed in float and only then widened, and the
        // exponential itself is the double one.
        const float ratet = rate * t;
        const double e = std::exp(static_cast<double>(-ratet));
        const float mt = m * t;
        const double transient = static_cast<double>(p) * e;
        const double sum = transient + static_cast<double>(mt);
        const double r = static_cast<double>(b) + sum;
        curve[i] = static_cast<float>(r);
    }
    return curve;
}
