/*
 * Computes one syllable's curve into the caller's buffer, then derives both the error and the
 * final state from those same values.
 */
#include "fit/predictsyllable.hpp"

#include "fit/sse.hpp"
#include "model/getfinalstate.hpp"
#include "model/tabledcurve.hpp"
#include "numbers.hpp"

syllablefit predictsyllable(std::span<const float> times, std::span<const float> observed, const target& goal,
                            const motionstate& initial, std::span<const double> decays,
                            std::span<float> curve)
{
    tabledcurve(times, goal, initial, decays, curve);
    // With 5 samples and room for 8, the last 3 values stay out of both results.
    const std::span<const float> fitted = curve.first(times.size());
    return {sse(observed, fitted), getfinalstate(fitted, times)};
}
