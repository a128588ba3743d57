/*
 * Computes a target's curve at each sample time: the coefficients are worked out once, and each
 * sample takes its own exponential.
 */
#include "model/qta.hpp"

#include "model/transient.hpp"
#include "numbers.hpp"

std::vector<float> qta(std::span<const float> times, const target& goal, const motionstate& initial)
{
    std::vector<float> curve(times.size());
    // Returns before times[0] is read, which an empty span does not have.
    if (times.empty())
        return curve;

    const transient coefficients = transientcoefficients(goal, initial);
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float t = times[i] - origin;
        curve[i] = curvevalue(coefficients, goal.slope, goal.height, t, decayfactor(goal.rate, t));
    }
    return curve;
}
