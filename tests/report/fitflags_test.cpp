/*
 * Checks what flagfit reports about a saved fit, given its config, samples, unit and best target.
 * Parameters on an edge of their search range go into one list, other remarks into a second. Both
 * lists are compared whole and in order, so a case with two empty lists asserts that nothing at
 * all is flagged.
 */
#include "report/fitflags.hpp"

#include <gtest/gtest.h>

#include "support/casename.hpp"

namespace {

struct flagcase {
    const char* name;
    fitconfig config;
    valueunit unit;
    std::vector<float> observed;
    // Slope, height and rate. The height is the line's value at the first sample, not at the last.
    target best;
    std::vector<std::string> edges;
    std::vector<std::string> notes;
};

class FitFlags : public testing::TestWithParam<flagcase> {};

TEST_P(FitFlags, FollowTheirRules)
{
    const flagcase& c = GetParam();
    // One time per sample, 10 ms apart: five samples end at 0.04 s.
    std::vector<float> times;
    for (std::size_t i = 0; i < c.observed.size(); ++i)
        times.push_back(0.01f * static_cast<float>(i));
    savedresult result;
    result.best = c.best;
    const fitflags flags = flagfit(c.config, times, c.observed, result, c.unit);
    EXPECT_EQ(flags.edges, c.edges);
    EXPECT_EQ(flags.notes, c.notes);
}

using texts = std::vector<std::string>;
// Speech ranges in Hz: slopes reach -400..400, offsets -30..30, rates 1..150.
const fitconfig hz{-400, 400, -30, 30, 1, 150, 0, {120, 0, 0}};
const fitconfig narrow{-400, 400, -30, 30, 10, 60, 0, {120, 0, 0}};
const valueunit male{"Hz", 1, 0, 70, 180};
// Tenths of a semitone re 100 Hz: 120 is 200 Hz.
const fitconfig st{-1000, 1000, -100, 100, 1, 150, 0, {0, 0, 0}};
const valueunit tenths{"st", 10, 100, 80, 250};
const std::vector<float> flat{120, 121, 122, 121, 120};
// 21 samples over 0.2 s.
std::vector<float> level(float value)
{
    return std::vector<float>(21, value);
}

// The offset is measured at the last sample. In SlopeAndOffsetEdges the height is 120 - 16 + 30 =
// 134, so the line reaches 134 + 400 × 0.04 = 150 there, 30 above the sample and on the offset's
// edge. The implausible targets end exactly on their last sample, as 300 × 0.2 + 60 = 120, so no
// offset edge joins the note. A rate at the top, 150, is a note and not an edge, and nothing when
// the rate is held. JustBelowTheFactor has 121 / 80.7 = 1.499, under 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitFlags,
    testing::Values(
        flagcase{"Nothing", hz, male, flat, {10, 121, 40}, {}, {}},
        flagcase{"SlopeAndOffsetEdges",
                 hz,
                 male,
                 flat,
                 {400, 120 - 400 * 0.04f + 30, 40},
                 {"slope", "offset"},
                 {}},
        flagcase{"RateOnTheLowestEdge", hz, male, flat, {10, 121, 1}, {"rate"}, {}},
        flagcase{"OnsetJump", hz, male, flat, {10, 121, 150}, {}, {"onset jump"}},
        flagcase{"RateRangeTooNarrow", narrow, male, flat, {10, 121, 59}, {}, {"rate range too narrow"}},
        flagcase{"HeldRateIsNoEdge",
                 fitconfig{-400, 400, -30, 30, 150, 150, 1, {120, 0, 0}},
                 male,
                 flat,
                 {10, 121, 150},
                 {},
                 {}},
        // From 200 Hz at the first sample, above the ceiling, to 170 at the last.
        flagcase{"TargetAboveTheCeiling", hz, male, level(170), {-150, 200, 40}, {}, {"implausible target"}},
        flagcase{"TargetBelowTheFloor", hz, male, level(120), {300, 60, 40}, {}, {"implausible target"}},
        flagcase{"NoRangeNoJudgement", hz, valueunit{"Hz", 1}, level(120), {300, 60, 40}, {}, {}},
        flagcase{"OctaveJump", hz, male, {170, 171, 85, 86, 87}, {0, 87, 40}, {}, {"octave jump or creak"}},
        flagcase{"JustBelowTheFactor", hz, male, {120, 121, 80.7f, 81, 82}, {0, 82, 40}, {}, {}},
        // 7.02 st is a factor 1.5: 7.1 st apart jumps, 6.9 does not.
        flagcase{
            "SemitoneJump", st, tenths, {120, 121, 50, 50, 50}, {0, 50, 40}, {}, {"octave jump or creak"}},
        flagcase{"SemitoneNoJump", st, tenths, {120, 121, 52, 52, 52}, {0, 52, 40}, {}, {}},
        // -120 tenths re 100 Hz is 50 Hz, below the floor of 80.
        flagcase{"SemitoneTargetBelowTheFloor",
                 st,
                 tenths,
                 level(50),
                 {850, -120, 40},
                 {},
                 {"implausible target"}},
        flagcase{"UnknownUnitJudgesNoValue", hz, valueunit{}, {120, 121, 60, 61, 62}, {0, 62, 40}, {}, {}}),
    casename{});

} // namespace
