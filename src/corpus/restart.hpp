#pragma once

// How a syllable of an utterance starts when the utterance is fitted as a
// chain: one rule for every program that chains (curvoro-batch, the
// learning tools, the Python module), so that they never disagree on which
// syllable carries the state of the one before.

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/motionstate.hpp"

// What a syllable of an utterance leaves for the next one.
struct chainlink {
    // The syllable has no fit, for whatever reason.
    bool failed = false;
    motionstate finalstate;
    // Its last sample time, as its data file holds it.
    float lasttime = 0.0f;
};

enum class startkind {
    // The first syllable of its utterance: its config as it stands.
    own,
    // From the final state of the syllable before (see carriedstate.hpp).
    carried,
    // From its own first observed value, at rest.
    restarted,
};

// Why a syllable after the first restarts.
enum class restartreason {
    none,
    // The syllable before has no fit.
    failed,
    // The syllable before ended in a state that is not finite.
    nonfinite,
    // Its first sample time lies before the last one of the syllable before:
    // the list is not in time order, and a state never goes back in time.
    backward,
    // Its first sample lies more than the largest gap after the last one of
    // the syllable before.
    gap,
};

struct startdecision {
    startkind kind = startkind::own;
    restartreason reason = restartreason::none;
};

// How far a pause may exceed the gap limit and still count as within it:
// a millisecond, a tenth of a 10 ms frame. Times are floats, so a pause
// read from two of them is off by up to one unit in the last place of the
// times (both rounded to nearest): 2^-10 s below 2^14 s (4.5 hours of
// recording), 2^-12 s below an hour, 2^-20 s below 8 s. Without it a pause
// of exactly the limit would restart or carry depending on where the
// utterance lies in its recording (0.3 - 0.27 is more than 0.03 as floats,
// 1000.3 - 1000.27 is less); with it every copy of an utterance shifted in
// time chains the same, and a pause one frame beyond the limit still
// restarts.
inline constexpr double gaptolerance = 0.001;

// The start of a syllable after `before` in its utterance (none for the
// first one). `firsttime` is its first sample time as its data file holds
// it, none when that cannot be read (the fit will refuse the data; the
// times are then not compared). The gap is the first time minus the last
// one before, both as floats, subtracted in double (exactly); it restarts
// the chain when it is more than `maxgap` + gaptolerance seconds, summed
// in double; none for `maxgap` allows any gap.
// Inline, as the walk is: the learner decides for every syllable of every
// candidate, and optionals passed by value to a function of another unit
// cost it more than the rule itself.
inline startdecision decidestart(const std::optional<chainlink>& before, std::optional<float> firsttime,
                                 std::optional<double> maxgap)
{
    if (!before)
        return {};
    if (before->failed)
        return {startkind::restarted, restartreason::failed};
    const motionstate& end = before->finalstate;
    if (!std::isfinite(end.level) || !std::isfinite(end.velocity) || !std::isfinite(end.acceleration))
        return {startkind::restarted, restartreason::nonfinite};
    if (firsttime) {
        if (*firsttime < before->lasttime)
            return {startkind::restarted, restartreason::backward};
        const double gap = static_cast<double>(*firsttime) - static_cast<double>(before->lasttime);
        if (maxgap) {
            const double limit = *maxgap + gaptolerance;
            if (gap > limit)
                return {startkind::restarted, restartreason::gap};
        }
    }
    return {startkind::carried, restartreason::none};
}

// The names in the table: own, carried, restarted; and failed, nonfinite,
// backward, gap (empty for none).
std::string_view startname(startkind kind);
std::string_view reasonname(restartreason reason);

// A pause restarts the chain: with unvoiced frames filled, the extraction's
// consecutive syllables are one 10 ms frame apart, and anything more than
// three frames is a pause or a syllable left out (README: "Fitting
// utterances"). The default of every route that chains: curvoro-batch
// --chain for any list, curvoro-learn, the Python module.
inline constexpr double defaultmaxgap = 0.03;

// The largest gap of a chained run: `given` when a limit was asked for
// (none for no limit), otherwise defaultmaxgap.
std::optional<double> chainmaxgap(bool asked, std::optional<double> given);

// How the syllables of a chained run started, and the gap limit it used.
struct startcounts {
    std::size_t own = 0, carried = 0;
    std::size_t failed = 0, nonfinite = 0, backward = 0, gap = 0;
    std::optional<double> maxgap;
};

void countstart(startcounts& counts, const startdecision& start);

// One line on a chained run's starts and restarts by reason, without a line
// break: "chained 85 syllables: 5 own, 52 carried, 28 restarted (failed 0,
// nonfinite 0, backward 0, gap 28; gap limit 0.03 s)" ("gap limit none"
// without one).
std::string startsummary(const startcounts& counts);
