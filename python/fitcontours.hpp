#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "fitted.hpp"
#include "records/fitconfig.hpp"
#include "voicedcontour.hpp"

// What every contour of one call is fitted with.
struct fitsettings {
    // The ranges and whether the rate is held; the initial state is set per
    // contour.
    fitconfig config;
    // The start of every contour (of an utterance, of its first syllable);
    // none starts each from its first fitted value at rest.
    std::optional<motionstate> start;
    unvoicedrule unvoiced;
};

// One contour's frames, borrowed from the caller: as many times as values.
struct framespan {
    std::span<const float> times;
    std::span<const float> values;
};

// One contour fitted as curvoro fits a run directory holding its voiced
// frames.
fitted fitframes(const framespan& frames, const fitsettings& settings);

// The syllables of one utterance in time order, walked by walkchain
// (corpus/chainwalk.hpp) as curvoro-batch --chain walks them: the first
// from the settings' start, a carried one from the final state before it as
// its result file's text reads back, a restarted one at rest from its own
// first value; a gap of more than `maxgap` seconds restarts (none: any gap).
std::vector<fitted> fitutterance(std::span<const framespan> syllables, const fitsettings& settings,
                                 std::optional<double> maxgap);

// Contours chained as utterances: utterance k is contours bounds[k] up to
// bounds[k + 1] (bounds rise from 0 to the number of contours), fitted by
// fitutterance with the gap limit `maxgap`.
struct utterancebounds {
    std::vector<std::size_t> bounds;
    std::optional<double> maxgap;
};

// Every contour fitted on `threads` threads, each fit on one, so the
// results (in input order) are the same for any number. With `chained`,
// one utterance at a time per thread, its syllables in order; otherwise
// each contour alone (fitframes). The calling thread only waits, asking
// `interrupted` every 100 ms whether to stop: then the fits under way
// finish and false is returned.
bool fitmany(std::span<const framespan> contours, const fitsettings& settings,
             const std::optional<utterancebounds>& chained, int threads, std::vector<fitted>& results,
             const std::function<bool()>& interrupted);
