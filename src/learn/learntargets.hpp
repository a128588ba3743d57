#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/searchbox.hpp"
#include "learn/units.hpp"
#include "records/target.hpp"

// Where a learning run stands, for a progress line: the pass (from 1), the
// category being searched (from 0) of `categories`, and the total error.
using learnprogress =
    std::function<void(int pass, std::size_t category, std::size_t categories, double total)>;

// How the search finds the targets its moves on the program's grid begin
// from, and the box it keeps them in.
enum class learnsearch {
    // All categories together: the affine model's best targets
    // (affinesearch.hpp), in boxes that hold every height the fit of one of
    // a category's syllables could return (searchbox.hpp).
    joint,
    // One category at a time: its coarse grid in the first pass, the others
    // held, heights only between the lowest and highest values its
    // syllables reach. curvoro-learn's search before the joint one, kept to
    // compare with.
    categorywise,
};

struct learnsettings {
    learnranges ranges;
    std::optional<double> maxgap;
    int jobs = 1;
    // Passes after which the search stops even if the last one changed a
    // target.
    int maxpasses = 100;
    // Moves of one category in a row after which its search goes on to
    // the next category.
    int maxmoves = 1000;
    learnprogress progress;
    // Targets to start from, one per category, instead of the lower medians
    // of its syllables' chained fits (a category with none, or beyond the
    // vector, starts from those): a bootstrap's replicates start from the
    // whole corpus's targets. Each is moved into its category's box; a joint
    // search then walks the rates only by steps of one from there.
    std::optional<std::vector<std::optional<target>>> start;
    learnsearch search = learnsearch::joint;
};

struct learnoutcome {
    // One per category of the corpus; none for a category without a
    // syllable to learn from.
    std::vector<std::optional<target>> targets;
    // The total squared error at the end: the syllables' errors (each
    // sse's float) summed in double in list order.
    double total = 0.0;
    int passes = 0;
    // Each category's box: the lowest and highest whole slope, height and
    // rate its target could take (all zeros for a category without a
    // syllable), so that a target on an edge can be named.
    std::vector<searchbox> searched;
    // The last pass changed nothing.
    bool converged = false;
};

// One target per category, shared by all its syllables of `utterances`
// (indices into data.utterances, in the order walked; repeats allowed),
// that minimises the total squared error of their chained predictions
// (predictcorpus). The search starts from the lower medians of the
// categories' chained per-syllable `fits`, rounded to whole numbers (or
// from settings.start), inside each category's box. A joint search moves
// them to the affine model's best targets; a categorywise one walks each
// category's coarse grid in the first pass. Then each category in turn, in
// category order, walks the fine grid around its target, as curvoro does,
// the others held, again and again until the target stays put; a category
// whose last search found nothing, with no target moved since, is passed
// over, and the learning ends after a pass that moves no target. Then no
// target on the fine grid around a category's target (within its box)
// lowers the total error, the others held. Every candidate is scored with
// the program's own float error and carried text, or skipped only where a
// lower bound proves it cannot win (docs/errorbound.md, section 9). A
// candidate replaces the best only with a strictly smaller total, so among
// equal totals the one first in grid order stays (the target searched from
// first of all); the result is the same for every `jobs`.
learnoutcome learntargets(const corpus& data, const std::vector<std::size_t>& utterances,
                          const std::vector<chainedfit>& fits, const learnsettings& settings);

// The candidates of one category's phase, in scoring order: slopes
// outermost, heights, rates innermost.
struct categorygrid {
    std::vector<float> slopes;
    std::vector<float> heights;
    std::vector<float> rates;
};

// The coarse grid of a category: the slope and rate grids of curvoro over
// the ranges (the slope held at 0 for a range narrower than 40), heights
// in steps of 5 over the box's.
categorygrid coarsecategorygrid(const learnranges& ranges, const searchbox& box);
// The fine grid around `centre`: steps of 1, as curvoro's fine grid, but
// only the values within the box, so that a target never leaves it.
categorygrid finecategorygrid(const searchbox& box, const target& centre);

// A starting target moved into the box.
target startwithin(const searchbox& box, target start);

// The total squared error of the chained predictions of `utterances` with
// `targets`, summed as learntargets sums it.
double totalerror(const corpus& data, const std::vector<std::size_t>& utterances,
                  const std::vector<std::optional<target>>& targets, std::optional<double> maxgap);
