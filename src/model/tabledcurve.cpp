#include "model/tabledcurve.hpp"

#include "model/transient.hpp"
#include "numbers.hpp"

void tabledecays(std::span<const float> times, float rate, std::span<double> out)
{
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        out[i] = decayfactor(rate, times[i] - origin);
}

void tabledcurve(std::span<const float> times, const target& goal, const motionstate& initial,
                 std::span<const double> decays, std::span<float> curve)
{
    // qta's steps, with the exponential looked up: the same coefficients,
    // the same time from the first sample, the same curvevalue.
    const transient coefficients = transientcoefficients(goal, initial);
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        curve[i] = curvevalue(coefficients, goal.slope, goal.height, times[i] - origin, decays[i]);
}
