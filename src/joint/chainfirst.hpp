#pragma once

// Where a joint fit starts: the chained fit of the utterance, made in
// memory exactly as curvoro-batch --chain makes it in the chained files.

#include <optional>
#include <span>
#include <vector>

#include "corpus/chainwalk.hpp"
#include "driver/fitcontour.hpp"
#include "joint/jointsyllable.hpp"

// One syllable's chained fit: how the walk started it, the state it
// started from, and the fit (its status, figures, curve and grid point).
struct chainedsyllable {
    chainstart start;
    motionstate initial;
    contourfit fit;
};

// Fits the syllables of one utterance in list order, each under its config
// with the start the walk decides (the first of its utterance from its
// config's state, a carried one from the state before as its result file's
// text reads back, a restarted one at rest), by fitcontour: the chained
// fit's targets and bytes. Sets each fitted syllable's `chained` point
// (none for the others). A syllable without samples (its data unreadable)
// is not fitted and fails with datatoofew; its caller knows why.
std::vector<chainedsyllable> fitchain(std::span<jointsyllable> syllables, std::optional<double> maxgap);
