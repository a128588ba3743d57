/*
 * Checks how the unit of a data file is read from its header and how values are converted with it.
 * Each table case joins a header to a count line and three records, passes the text to
 * readdataunit and compares all five fields of the result. A unit line that cannot be used must
 * give the same result as none: an empty name, scale 1 and zeros elsewhere. The plain tests
 * further down build their units by hand and check inunit and inhertz.
 */
#include "files/readdataunit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/textstream.hpp"

namespace {

struct unitcase {
    const char* name;
    std::string header;
    std::string unit;
    double scale;
    double reference;
    double floor = 0;
    double ceiling = 0;
};

class DataUnit : public testing::TestWithParam<unitcase> {};

TEST_P(DataUnit, IsTheOneTheHeaderNames)
{
    const unitcase& c = GetParam();
    const valueunit unit =
        readdataunit(textstream(c.header + "3\n1 a V 0 1\n2 a V 0.01 1\n3 a V 0.02 1\n").get());
    EXPECT_EQ(unit.name, c.unit);
    EXPECT_EQ(unit.scale, c.scale);
    EXPECT_EQ(unit.reference, c.reference);
    EXPECT_EQ(unit.floor, c.floor);
    EXPECT_EQ(unit.ceiling, c.ceiling);
}

// Three lines of filler; with a unit line, d and e they make up the six header lines.
const std::string plain = "a\nb\nc\n";

// One bad entry discards the whole unit line: BadFloor has a readable ceiling of 600 Hz, yet both
// limits are expected to be 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataUnit,
    testing::Values(
        unitcase{"Tenths",
                 plain + "unit: st scale: 10 reference: 187.25 Hz floor: 93.6 Hz ceiling: 374.5 Hz\nd\ne\n",
                 "st", 10, 187.25, 93.6, 374.5},
        unitcase{"Hertz", plain + "unit: Hz scale: 1 floor: 75 Hz ceiling: 600 Hz\nd\ne\n", "Hz", 1, 0, 75,
                 600},
        unitcase{"AnyOrder", plain + "unit: st ceiling: 300 Hz reference: 150 Hz scale: 10\nd\ne\n", "st", 10,
                 150, 0, 300},
        unitcase{"BadFloor", plain + "unit: Hz scale: 1 floor: low ceiling: 600 Hz\nd\ne\n", "", 1, 0},
        unitcase{"FirstLine", "unit: st scale: 10 reference: 100 Hz\n" + plain + "d\ne\n", "st", 10, 100},
        unitcase{"OlderHertz", plain + "units: Hertz\nd\ne\n", "Hz", 1, 0},
        unitcase{"OlderSemitones", plain + "units: semitones re 100 Hz\nd\ne\n", "st", 1, 100},
        unitcase{"NoUnitLine", plain + "d\ne\nf\n", "", 1, 0},
        // Only the six header lines are the header.
        unitcase{"AfterTheHeader", plain + "d\ne\nf\nunit: st scale: 10\n", "", 1, 0},
        unitcase{"UnknownUnit", plain + "unit: mel scale: 1\nd\ne\n", "", 1, 0},
        unitcase{"ZeroScale", plain + "unit: st scale: 0 reference: 100 Hz\nd\ne\n", "", 1, 0},
        unitcase{"NegativeReference", plain + "unit: st scale: 10 reference: -100 Hz\nd\ne\n", "", 1, 0},
        unitcase{"InfiniteScale", plain + "unit: st scale: inf\nd\ne\n", "", 1, 0},
        unitcase{"CommaScale", plain + "unit: st scale: 2,5 reference: 100 Hz\nd\ne\n", "", 1, 0}),
    casename{});

TEST(DataUnit, InUnitIsTheQuotientRoundedToFloat)
{
    const valueunit tenths{"st", 10, 100};
    EXPECT_EQ(inunit(181.0f, tenths), 18.1f);
    EXPECT_EQ(inunit(-32.667995f, tenths), static_cast<float>(static_cast<double>(-32.667995f) / 10.0));
    EXPECT_EQ(inunit(240.0f, valueunit{}), 240.0f);
}

TEST(DataUnit, InHertz)
{
    EXPECT_EQ(inhertz(181.5, valueunit{"Hz", 1}), 181.5);
    // 120 / 10 = 12 semitones, an octave, so 100 Hz doubles to 200; on the next line -12 semitones
    // halve 200 Hz to 100.
    EXPECT_EQ(inhertz(120.0, valueunit{"st", 10, 100}), 200.0);
    EXPECT_EQ(inhertz(-120.0, valueunit{"st", 10, 200}), 100.0);
    // NaN is the answer for a unit without a name and for semitones with reference 0. It equals
    // nothing, itself included, hence isnan.
    EXPECT_TRUE(std::isnan(inhertz(5.0, valueunit{})));
    EXPECT_TRUE(std::isnan(inhertz(5.0, valueunit{"st", 10, 0})));
}

} // namespace
