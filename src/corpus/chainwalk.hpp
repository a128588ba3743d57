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
// and then, right after it, `step(i, start)`, with the chainstart the walk
// decided, gives what it leaves as a std::optional<chainlink>: failedlink()
// when it has no fit, none to stop the walk there (a score that can no
// longer win; `before` then keeps what the syllable before it left). So an
// opening may read what its step then uses (curvoro-batch: the data's
// first record; Python: the voiced frames). True when every syllable was
// walked. The gap limit `maxgap` is in seconds, none for no limit.
template <typename Opening, typename Step>
bool walkchain(std::size_t begin, std::size_t end, std::optional<chainlink>& before,
               std::optional<double> maxgap, Opening&& opening, Step&& step)
{
    for (std::size_t i = begin; i < end; ++i) {
        const chainstart start = startafter(before, opening(i), maxgap);
        const std::optional<chainlink> left = step(i, start);
        if (!left)
            return false;
        // Field by field: the step has just written the link piece by
        // piece, and a copy of the whole would wait for those stores to
        // land in memory before it could read them back.
        before.emplace();
        before->failed = left->failed;
        before->finalstate = left->finalstate;
        before->lasttime = left->lasttime;
    }
    return true;
}
