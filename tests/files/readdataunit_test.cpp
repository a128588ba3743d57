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
}

const std::string plain = "a\nb\nc\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DataUnit,
    testing::Values(
        unitcase{"Tenths",
                 plain + "unit: st scale: 10 reference: 187.25 Hz floor: 93.6 Hz ceiling: 374.5 Hz\nd\ne\n",
                 "st", 10, 187.25},
        unitcase{"Hertz", plain + "unit: Hz scale: 1 floor: 75 Hz ceiling: 600 Hz\nd\ne\n", "Hz", 1, 0},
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

} // namespace
