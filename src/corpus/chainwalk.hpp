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

#include "corpus/carriedstate.hpp"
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
// are then not compared, and its step fails it. Inline, as walkchain is:
// the learner walks every syllable of every candidate.
inline chainstart startafter(const std::optional<chainlink>& before,
                             const std::optional<syllableopening>& opening, std::optional<double> maxgap)
{
    chainstart start;
    start.decision =
        decidestart(before, opening ? std::optional<float>(opening->firsttime) : std::nullopt, maxgap);
    if (start.decision.kind == startkind::carried)
        start.state = carriedstate(before->finalstate);
    else
        start.state = motionstate{opening ? opening->firstvalue : 0.0f, 0.0f, 0.0f};
    return start;
}

// What a syllable without a fit leaves: the next one restarts (failed).
inline chainlink failedlink()
{
    return chainlink{true, {}, 0.0f};
}

// Walks syllables begin .. end-1 of one utterance in order. `before` holds
// what the syllable before `begin` left (none when `begin` is the first of
// its utterance) and, after the walk, what the last walked syllable left.
// For each syllable i, `opening(i)` gives its std::optional<syllableopening>
// and then, right after it, `step(i, start, left)` gets the chainstart the
// walk decided and writes what the syllable leaves into `left`, which
// holds failedlink() when the step begins (so a step without a fit leaves
// it as it is); it returns false to stop the walk there (a score that can
// no longer win; `before` then holds what that step left in it). So an
// opening may read what its step then uses (curvoro-batch: the data's
// first record; Python: the voiced frames). True when every syllable was
// walked. The gap limit `maxgap` is in seconds, none for no limit.
template <typename Opening, typename Step>
bool walkchain(std::size_t begin, std::size_t end, std::optional<chainlink>& before,
               std::optional<double> maxgap, Opening&& opening, Step&& step)
{
    for (std::size_t i = begin; i < end; ++i) {
        const chainstart start = startafter(before, opening(i), maxgap);
        // The step writes straight into the link the next start reads: a
        // link returned and copied would go through memory once more on
        // the chain from one syllable's end to the next one's start, which
        // the learner's hot loop would feel.
        chainlink& left = before.emplace(failedlink());
        if (!step(i, start, left))
            return false;
    }
    return true;
}
