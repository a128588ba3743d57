#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/units.hpp"
#include "records/target.hpp"

// Where a learning run stands, for a progress line: the pass (from 1), the
// category being searched (from 0) of `categories`, and the total error.
using learnprogress =
    std::function<void(int pass, std::size_t category, std::size_t categories, double total)>;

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
    // whole corpus's targets. Each is moved into the box its category's
    // fine grids keep to.
    std::optional<std::vector<std::optional<target>>> start;
};

struct learnoutcome {
    // One per category of the corpus; none for a category without a
    // syllable to learn from.
    std::vector<std::optional<target>> targets;
    // The total squared error at the end: the syllables' errors (each
    // sse's float) summed in double in list order.
    double total = 0.0;
    int passes = 0;
    // Each category's lowest and highest observed value.
    std::vector<float> lowest;
    std::vector<float> highest;
    // The last pass changed nothing.
    bool converged = false;
};

// One target per category, shared by all its syllables of `utterances`,
// that minimises the total squared error of their chained predictions
// (predictcorpus). Each category in turn, in category order, walks grids as
// curvoro does, the other targets held: in the first pass its coarse grid
// (slopes and rates over the ranges, heights over its observed values),
// then, in every pass, the fine grid around its target again and again
// until the target stays put. The first pass starts from the lower medians
// of the categories' chained per-syllable `fits`, rounded to whole numbers,
// or from settings.start.
// A category whose last search found nothing, with no target moved since,
// is passed over; the learning ends after a pass that moves no target.
// Then no target on the fine grid around a category's target (within the
// ranges) lowers the total error, the others held. A candidate replaces the best only with a
// strictly smaller total, so among equal totals the one first in grid
// order stays (the target searched from first of all); the result is the
// same for every `jobs`.
learnoutcome learntargets(const corpus& data, const std::vector<std::size_t>& utterances,
                          const std::vector<chainedfit>& fits, const learnsettings& settings);

// The candidates of one category's phase, in scoring order: slopes
// outermost, heights, rates innermost.
struct categorygrid {
    std::vector<float> slopes;
    std::vector<float> heights;
    std::vector<float> rates;
};

// The coarse grid of a category whose observed values lie in lo..hi: the
// slope and rate grids of curvoro over the ranges (the slope held at 0 for
// a range narrower than 40), heights in steps of 5 from floor(lo) to
// ceil(hi).
categorygrid coarsecategorygrid(const learnranges& ranges, float lo, float hi);
// The fine grid around `centre`: steps of 1, as curvoro's fine grid, but
// only the values within the ranges (slopes and rates) and from floor(lo)
// to ceil(hi) (heights), so that a target never leaves them.
categorygrid finecategorygrid(const learnranges& ranges, const target& centre, float lo, float hi);

// A starting target moved into the box the fine grids keep to: whole
// slopes and rates within the ranges, heights from floor(lo) to ceil(hi).
target startwithin(const learnranges& ranges, target start, float lo, float hi);

// The total squared error of the chained predictions of `utterances` with
// `targets`, summed as learntargets sums it.
double totalerror(const corpus& data, const std::vector<std::size_t>& utterances,
                  const std::vector<std::optional<target>>& targets, std::optional<double> maxgap);
