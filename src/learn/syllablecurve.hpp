#pragma once

#include <span>
#include <vector>

#include "records/motionstate.hpp"
#include "records/target.hpp"

// exp(-rate·t) at every sample time of a syllable (t from its first time),
// as the curve uses it.
void decaytable(std::span<const float> times, float rate, std::span<double> out);

// What one syllable's predicted curve gives: its error against the
// observed values and the state it ends in.
struct syllablefit {
    float error = 0.0f;
    motionstate finalstate;
};

// The curve of `goal` from `initial` at the sample times, into `curve`
// (as many values as times), its values those of qta; `decays` holds
// decaytable(times, goal.rate). Then its sum of squared errors (sse) and
// its final state (getfinalstate): the program's own steps.
syllablefit predictsyllable(std::span<const float> times, std::span<const float> observed, const target& goal,
                            const motionstate& initial, std::span<const double> decays,
                            std::span<float> curve);
