// The walk along an utterance: how each syllable starts and from which
// state, what it hands on, where a step stops it, and that a copy of an
// utterance shifted in time is walked the same.

#include "corpus/chainwalk.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "corpus/carriedstate.hpp"
#include "support/bits.hpp"

namespace {

// A syllable as a step sees it: its first and last sample time, its first
// value, whether it has a fit and the final state it leaves.
struct syllable {
    float first = 0.0f;
    float last = 0.0f;
    float value = 0.0f;
    bool fits = true;
    motionstate finalstate{190.123456789f, -12.5000004f, 3000.0000001f};
    // Its data cannot be read: no opening.
    bool unreadable = false;
};

// What the walk decided for each syllable and the state it started from.
struct walked {
    std::vector<startdecision> decisions;
    std::vector<motionstate> states;
    bool complete = false;
};

walked walk(const std::vector<syllable>& syllables, std::optional<double> maxgap,
            std::optional<chainlink> before = std::nullopt, std::size_t begin = 0,
            std::size_t stopat = std::numeric_limits<std::size_t>::max())
{
    walked out;
    out.complete = walkchain(
        begin, syllables.size(), before, maxgap,
        [&](std::size_t i) -> std::optional<syllableopening> {
            if (syllables[i].unreadable)
                return std::nullopt;
            return syllableopening{syllables[i].first, syllables[i].value};
        },
        [&](std::size_t i, const chainstart& start, chainlink& left) {
            out.decisions.push_back(start.decision);
            out.states.push_back(start.state);
            if (i == stopat)
                return false;
            if (syllables[i].fits && !syllables[i].unreadable)
                left = chainlink{false, syllables[i].finalstate, syllables[i].last};
            return true;
        });
    return out;
}

void expectstate(const motionstate& got, const motionstate& expected, std::size_t i)
{
    EXPECT_EQ(bits(got.level), bits(expected.level)) << "syllable " << i;
    EXPECT_EQ(bits(got.velocity), bits(expected.velocity)) << "syllable " << i;
    EXPECT_EQ(bits(got.acceleration), bits(expected.acceleration)) << "syllable " << i;
}

TEST(ChainWalk, EveryStartAndItsState)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<syllable> syllables(8);
    // 0 own; 1 carried; 2 fails; 3 restarts (failed); 4 ends in a state
    // that is not finite; 5 restarts (nonfinite); 6 begins before 5 ends
    // (backward); 7 begins 0.5 s after 6 ends (gap).
    const float firsts[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.6f, 2.4f};
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        syllables[i].first = firsts[i];
        syllables[i].last = firsts[i] + 0.29f;
        syllables[i].value = 150.0f + static_cast<float>(i);
    }
    syllables[0].finalstate = {191.23456789f, -0.0000004f, 1234.5678f};
    syllables[2].fits = false;
    syllables[4].finalstate.velocity = nan;
    const walked out = walk(syllables, 0.1);
    ASSERT_TRUE(out.complete);
    const std::vector<startdecision> expected{
        {startkind::own, restartreason::none},           {startkind::carried, restartreason::none},
        {startkind::carried, restartreason::none},       {startkind::restarted, restartreason::failed},
        {startkind::carried, restartreason::none},       {startkind::restarted, restartreason::nonfinite},
        {startkind::restarted, restartreason::backward}, {startkind::restarted, restartreason::gap},
    };
    ASSERT_EQ(out.decisions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out.decisions[i].kind, expected[i].kind) << "syllable " << i;
        EXPECT_EQ(out.decisions[i].reason, expected[i].reason) << "syllable " << i;
        // A carried start is the state before as its text reads back; every
        // other one the syllable's first value at rest.
        const motionstate state = expected[i].kind == startkind::carried
                                      ? readcarried(carriedtext(syllables[i - 1].finalstate))
                                      : motionstate{syllables[i].value, 0.0f, 0.0f};
        expectstate(out.states[i], state, i);
    }
}

TEST(ChainWalk, UnreadableSyllableIsNotTimedAndTheNextRestarts)
{
    std::vector<syllable> syllables(3);
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        syllables[i].first = 0.3f * static_cast<float>(i);
        syllables[i].last = syllables[i].first + 0.29f;
    }
    syllables[1].unreadable = true;
    const walked out = walk(syllables, 0.0);
    ASSERT_EQ(out.decisions.size(), 3u);
    EXPECT_EQ(out.decisions[1].kind, startkind::carried);
    EXPECT_EQ(out.decisions[2].reason, restartreason::failed);
}

TEST(ChainWalk, BeforeInAndOutAndAStepThatStops)
{
    std::vector<syllable> syllables(4);
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        syllables[i].first = 0.3f * static_cast<float>(i);
        syllables[i].last = syllables[i].first + 0.29f;
        syllables[i].finalstate.level = 200.0f + static_cast<float>(i);
    }
    // From the middle of an utterance: the syllable before has left a
    // state, so the first walked one carries it.
    std::optional<chainlink> before = chainlink{false, {180.0f, 1.0f, 2.0f}, 0.29f};
    std::optional<chainlink> held = before;
    walked out;
    out.complete = walkchain(
        1, 4, held, std::nullopt,
        [&](std::size_t i) {
            return std::optional<syllableopening>({syllables[i].first, syllables[i].value});
        },
        [&](std::size_t i, const chainstart& start, chainlink& left) {
            out.decisions.push_back(start.decision);
            out.states.push_back(start.state);
            left = chainlink{false, syllables[i].finalstate, syllables[i].last};
            return true;
        });
    EXPECT_TRUE(out.complete);
    ASSERT_EQ(out.decisions.size(), 3u);
    EXPECT_EQ(out.decisions[0].kind, startkind::carried);
    expectstate(out.states[0], carriedstate(before->finalstate), 0);
    // After the walk, what the last syllable left.
    ASSERT_TRUE(held);
    EXPECT_EQ(held->finalstate.level, 203.0f);

    // A step that returns false stops the walk there: nothing after it is
    // walked.
    const walked stopped = walk(syllables, std::nullopt, std::nullopt, 0, 2);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.decisions.size(), 3u);
}

// The times of a syllable as a data file holds them: decimal text read as
// the data reader reads it.
float timeat(double seconds, const char* form)
{
    char text[64];
    std::snprintf(text, sizeof text, form, seconds);
    return std::strtof(text, nullptr);
}

// One utterance from `offset` seconds on: syllables of 28 frames at 10 ms,
// the pauses between them from last frame to first frame as given; each
// syllable's times as "%.2f" or "%.4f" text.
std::vector<syllable> shifted(double offset, const std::vector<double>& pauses, const char* form)
{
    std::vector<syllable> syllables;
    double first = offset;
    for (std::size_t k = 0; k <= pauses.size(); ++k) {
        syllable s;
        s.first = timeat(first, form);
        s.last = timeat(first + 0.27, form);
        s.value = 150.0f;
        syllables.push_back(s);
        if (k < pauses.size())
            first += 0.27 + pauses[k];
    }
    return syllables;
}

// A pause of exactly the limit carries and one frame more restarts,
// wherever the utterance lies in a recording of more than an hour: the
// times' float resolution there is far below the tolerance.
TEST(ChainWalk, TimeShiftedCopiesChainAlike)
{
    const std::vector<double> pauses{0.03, 0.04, 0.02, 0.03, 0.01, 0.03};
    const std::vector<startkind> expected{startkind::own,     startkind::carried, startkind::restarted,
                                          startkind::carried, startkind::carried, startkind::carried,
                                          startkind::carried};
    // Copies on the 10 ms grid, written with two decimals, and copies off
    // it (frames where a pitch analysis may place them) with four.
    std::vector<std::pair<double, const char*>> copies;
    for (int k = 0; k < 1000; ++k)
        copies.emplace_back(0.01 * k, "%.2f");
    for (int k = 0; k < 3000; ++k)
        copies.emplace_back(10.0 + 1.37 * k, "%.2f");
    for (int k = 0; k < 1000; ++k)
        copies.emplace_back(0.0037 + 4.1213 * k, "%.4f");
    for (const auto& [offset, form] : copies) {
        const walked out = walk(shifted(offset, pauses, form), defaultmaxgap);
        ASSERT_EQ(out.decisions.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out.decisions[i].kind, expected[i])
                << "at " << offset << " s (" << form << "), syllable " << i;
    }
}

} // namespace
