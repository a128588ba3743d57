#pragma once

#include <optional>
#include <vector>

#include "corpus/restart.hpp"
#include "learn/corpus.hpp"
#include "learn/units.hpp"
#include "records/motionstate.hpp"
#include "records/target.hpp"

// A syllable fitted on its own, chained: curvoro's search over the ranges,
// starting where the fitted curve before it ended (carried as its text
// reads back), as curvoro-batch --chain fits it, but in memory.
struct chainedfit {
    bool found = false;
    // How it started, and the state it started from.
    startdecision start;
    motionstate initial;
    target best;
    // Its sum of squared errors.
    float error = 0.0f;
};

// One per list row, each with the start the walk decided for it; rows
// left out are not found. Each utterance is walked by walkchain with the
// gap limit `maxgap`, as curvoro-batch --chain walks it; utterances are
// fitted `jobs` at a time, and the results do not depend on it.
std::vector<chainedfit> chainedfits(const corpus& data, const learnranges& ranges,
                                    std::optional<double> maxgap, int jobs);
