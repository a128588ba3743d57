#pragma once

#include <cstddef>
#include <span>

#include "model/transient.hpp"
#include "records/motionstate.hpp"
#include "records/target.hpp"

// The curve of qta from exponentials taken once and looked up many times:
// a program that draws one syllable's curve for many targets of the same
// rate (the category learner) tables them per rate instead of per curve.

// exp(-rate·t) at every sample time (t from the first time), as qta takes
// it (decayfactor), into `out`: as many values as times.
void tabledecays(std::span<const float> times, float rate, std::span<double> out);

// The curve of `goal` from `initial` at the sample times into `curve` (at
// least as many values as times; the rest is left alone), bit for bit qta's
// values. `decays` holds tabledecays(times, goal.rate). Inline: the
// learner's hot loop draws one per syllable of every candidate.
inline void tabledcurve(std::span<const float> times, const target& goal, const motionstate& initial,
                        std::span<const double> decays, std::span<float> curve)
{
    // qta's steps, with the exponential looked up: the same coefficients,
    // the same time from the first sample, the same curvevalue.
    const transient coefficients = transientcoefficients(goal, initial);
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        curve[i] = curvevalue(coefficients, goal.slope, goal.height, times[i] - origin, decays[i]);
}
