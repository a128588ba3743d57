#include "report/startjump.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StartJump, SemitonesFromHertzOrAsTheyStand)
{
    const valueunit hz{"Hz", 1, 0, 0, 0};
    const valueunit unknown;
    const valueunit st{"st", 1, 100, 0, 0};
    // Semitones stored as tenths.
    const valueunit tenths{"st", 10, 100, 0, 0};
    // 200 Hz carried onto a syllable that begins at 100 Hz: an octave.
    EXPECT_DOUBLE_EQ(*jumpsemitones("200.000000", "100.000000", hz), 12.0);
    EXPECT_DOUBLE_EQ(*jumpsemitones("100.000000", "-100.000000", unknown), 12.0);
    EXPECT_DOUBLE_EQ(*jumpsemitones("21.500000", "-2.500000", st), 2.5);
    EXPECT_DOUBLE_EQ(*jumpsemitones("215.000000", "-25.000000", tenths), 2.5);
    EXPECT_GT(*jumpsemitones("215.000000", "-35.000000", tenths), startjumpthreshold);
    EXPECT_LT(*jumpsemitones("190.000000", "5.000000", hz), startjumpthreshold);
    // No figures, or levels that no ratio can be taken of.
    EXPECT_FALSE(jumpsemitones("", "", hz));
    EXPECT_FALSE(jumpsemitones("100.000000", "100.000000", hz));
    EXPECT_FALSE(jumpsemitones("-3.000000", "1.000000", unknown));
    EXPECT_FALSE(jumpsemitones("nan", "1.000000", st));
}

} // namespace
