#pragma once

#include <optional>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/searchbox.hpp"
#include "records/target.hpp"

// Where the category search begins its moves on the program's grid: the
// whole-number targets that minimise the affine model of the chained
// predictions (fit/affinechain.hpp). For fixed rates the model's best
// slopes and heights of all categories together are one least-squares
// solve, so the search walks only the rates, each category's in turn with
// the others held, every rate scored by the solve of all slopes and
// heights at it: over curvoro's coarse rate grid (if asked), passes over
// the categories until none moves, then by steps of the fine grid (one)
// while a step lowers the total, again until no category's rate moves.
// The solution at the rates found is rounded to whole numbers in the boxes
// and moved, one or two values at a time by one step, while the model's
// total falls.
//
// The model takes a carried start as the final state before as it is, not
// as its text reads back, and the curve in real arithmetic: the program's
// own total (each syllable's float sse) differs from it by roundings, so
// these targets are where the program's own search starts, not its answer.

struct affinesettings {
    std::optional<double> maxgap;
    int jobs = 1;
    // Scan every category's coarse rates (curvoro's coarse rate grid over
    // the box) before the fine steps: for a start far from the answer, as
    // the chained fits' medians are. Without, the fine steps from the start
    // only.
    bool coarse = true;
};

// The targets of the categories of `start` that have one (none stays
// none), for the syllables of `utterances` (indices into data.utterances,
// in the order walked; repeats allowed), each within its box in `boxes`
// (one per category). A start's rate is moved into its box and rounded; its
// slope and height only serve as the point the model is expanded about.
// Deterministic: the same targets for every `jobs`.
std::vector<std::optional<target>> affinetargets(const corpus& data,
                                                 const std::vector<std::size_t>& utterances,
                                                 const std::vector<std::optional<target>>& start,
                                                 const std::vector<searchbox>& boxes,
                                                 const affinesettings& settings);
