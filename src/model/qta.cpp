/*
 * Samples the curve that starts in the given state and decays towards the goal's line.
 * transientcoefficients fixes the polynomial once, then each sample adds the decaying transient to
 * the line, in an order of float and double steps that must be kept.
 */
#include "model/qta.hpp"

#include "model/transient.hpp"
#include "numbers.hpp"

std::vector<float> qta(std::span<const float> times, const target& goal, const motionstate& initial)
{
    std::vector<float> curve(times.size());
    if (times.empty())
        return curve;

    const float m = goal.slope;
    const float b = goal.height;
    const float rate = goal.rate;

    const auto [c1, c2, c3] = transientcoefficients(goal, initial);

    // At the first sample t is 0, so the decay factor is 1 and the curve starts at c1 + b, the
    // initial level up to rounding.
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
        const double e = decayfactor(rate, t);
        const float mt = m * t;
        // From here the sums are in double, and the result is rounded to float once, at the end.
        const double decay = static_cast<double>(p) * e;
        const double sum = decay + static_cast<double>(mt);
        const double r = static_cast<double>(b) + sum;
        curve[i] = static_cast<float>(r);
    }
    return curve;
}
