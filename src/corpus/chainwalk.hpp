#pragma once

// The walk along an utterance, its one home: every program that chains
// (curvoro-batch --chain and --joint, curvoro-learn's fits, predictions and
// scores, the Python module) walks its syllables through walkchain and
// supplies only what it does with each one. The walk decides how each
// syllable starts (decidestart: own, carried or restarted, and why) and
// the state it starts from (carriedstate for a carried one); the step fits,
// predicts or scores the syllable from there and says what it leaves.

#include <cstddef>
#include <optional>

#include "corpus/restart.hpp"
#include "records/motionstate.hpp"

// A syllable as the walk needs to see it before its step: its first sample
// time and first observed value, as its data holds them (floats read as the
// data reader reads them).
struct syllableopening {
    float firsttime = 0.0f;
    float firstvalue = 0.0f;
};

// How a syllable starts and from which state: a carried one from the state
// before as its result file's text reads back (carriedstate), a restarted
// one and the first of its utterance from its first observed value at rest.
// A program with a start of its own for the first syllable (curvoro-batch:
// the directory's config) uses that instead of `state` when `decision.kind`
// is own.
struct chainstart {
    startdecision decision;
    motionstate state;
};

// The start of the syllable after `before` (none for the first of its
// utterance). `opening` is none when its data cannot be read: its times
// are then not compared, and its step fails it.
chainstart startafter(const std::optional<chainlink>& before, const std::optional<syllableopening>& opening,
                      std::optional<double> maxgap);

// What a syllable without a fit leaves: the next one restarts (failed).
inline chainlink failedlink()
{
    return chainlink{true, {}, 0.0f};
}

// Walks syllables begin .. end-1 of one utterance in order. `before` holds
// what the syllable before `begin` left (none when `begin` is the first of
// its utterance) and, after the walk, what the last walked syllable left.
// For each syllable i, `opening(i)` gives its std::optional<syllableopening>
// and `step(i, start)`, with the chainstart the walk decided, gives what it
// leaves as a std::optional<chainlink>: failedlink() when it has no fit,
// none to stop the walk there (a score that can no longer win). True when
// every syllable was walked.
template <typename Opening, typename Step>
bool walkchain(std::size_t begin, std::size_t end, std::optional<chainlink>& before,
               std::optional<double> maxgap, Opening&& opening, Step&& step)
{
    for (std::size_t i = begin; i < end; ++i) {
        const chainstart start = startafter(before, opening(i), maxgap);
        const std::optional<chainlink> left = step(i, start);
        if (!left)
            return false;
        before = *left;
    }
    return true;
}
