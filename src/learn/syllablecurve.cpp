/*
 * Draws one syllable's curve from a target and a starting state, with the exponentials looked up
 * instead of computed, then measures its error and final state. decaytable has to run first with
 * the same times and the target's rate; predictsyllable does not check that the two match.
 */
#include "learn/syllablecurve.hpp"

#include "fit/sse.hpp"
#include "model/getfinalstate.hpp"
#include "model/transient.hpp"
#include "numbers.hpp"

void decaytable(std::span<const float> times, float rate, std::span<double> out)
{
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        out[i] = decayfactor(rate, times[i] - origin);
}

syllablefit predictsyllable(std::span<const float> times, std::span<const float> observed, const target& goal,
                            const motionstate& initial, std::span<const double> decays,
                            std::span<float> curve)
{
    const transient coefficients = transientcoefficients(goal, initial);
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        curve[i] = curvevalue(coefficients, goal.slope, goal.height, times[i] - origin, decays[i]);
    // `curve` may be longer than the syllable. getfinalstate reads the last three values, so
    // without this cut it would take leftovers beyond the syllable's end.
    const std::span<const float> fitted = curve.first(times.size());
    return {sse(observed, fitted), getfinalstate(fitted, times)};
}
