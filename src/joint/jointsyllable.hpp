#pragma once

// What a joint fit of one utterance is given and what it gives back. The
// syllables are those of one utterance in list order, as curvoro-batch
// --chain walks them (corpus/chainwalk.hpp); the joint fit chooses all their
// targets together, starting from the targets the chained fit found.

#include <optional>
#include <span>
#include <vector>

#include "corpus/chainwalk.hpp"
#include "fit/searchgrid.hpp"
#include "records/fitconfig.hpp"
#include "records/motionstate.hpp"
#include "records/target.hpp"

// One syllable: its samples (empty when its data could not be read), its
// config (the ranges and, for the first syllable of its utterance, the
// start) and the grid point its chained fit found; none when the chained
// fit failed, and the joint fit then fails it too (the next one restarts).
// A fitted syllable has at least three samples.
struct jointsyllable {
    std::span<const float> times;
    std::span<const float> observed;
    fitconfig config;
    std::optional<gridpoint> chained;
    // Without samples: its first time and value where the data's first
    // record can still be read (the walk compares its times), else none.
    std::optional<syllableopening> opening;
};

// How the utterance is walked and what is minimised: the restart limit of
// the walk (seconds; none: any pause carries), and the penalty's weight W
// (0: the total squared error alone; see jointpenalty.hpp).
struct jointsettings {
    std::optional<double> maxgap;
    double penalty = 0.0;
};

// One syllable of a joint fit: how it starts and from which state (as the
// walk decided with the joint targets before it), its grid point and
// target (the height as curvoro derives it from slope and offset), its
// error (the program's float sse) and its term of the objective (the error
// in double plus its weighted penalty). Without a fit: `fitted` false.
struct jointpart {
    bool fitted = false;
    chainstart start;
    motionstate initial;
    gridpoint point;
    target goal;
    float error = 0.0f;
    double term = 0.0;
    // The state its curve ends in (getfinalstate).
    motionstate finalstate;
};

// The joint fit of an utterance: every syllable's part, the objective of
// the joint targets and of the chained ones (each the syllables' terms
// summed in list order in double), and how many single-syllable moves and
// sweeps over the utterance the search made.
struct jointoutcome {
    std::vector<jointpart> parts;
    double total = 0.0;
    double chainedtotal = 0.0;
    std::size_t moves = 0;
    std::size_t sweeps = 0;
};
