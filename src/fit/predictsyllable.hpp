#pragma once

#include <span>

#include "records/motionstate.hpp"
#include "records/target.hpp"

// What one syllable's predicted curve gives: its error against the
// observed values and the state it ends in.
struct syllablefit {
    float error = 0.0f;
    motionstate finalstate;
};

// The curve of `goal` from `initial` at the sample times into `curve`
// (tabledcurve: qta's values; at least as many as times), then its sum of
// squared errors against `observed` (sse) and its final state
// (getfinalstate): the program's own steps. `decays` holds
// tabledecays(times, goal.rate); at least three samples.
syllablefit predictsyllable(std::span<const float> times, std::span<const float> observed, const target& goal,
                            const motionstate& initial, std::span<const double> decays,
                            std::span<float> curve);
