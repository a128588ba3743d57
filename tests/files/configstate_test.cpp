/*
 * Checks the two functions that replace fields in a config's text: replaceinitialstate for fields
 * eight to ten, replaceranges for one to seven. Fields are counted across line breaks, and
 * spacing, carriage returns and trailing text must come back byte for byte.
 */
#include "files/configstate.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/casename.hpp"

namespace {

struct statecase {
    const char* name;
    std::string config;
    // Holds std::nullopt where the text has fewer than ten fields and no rewritten text is to be
    // returned.
    std::optional<std::string> rewritten;
};

class ConfigState : public testing::TestWithParam<statecase> {};

TEST_P(ConfigState, ReplacesFieldsEightToTenOnly)
{
    // The replacements are strings put in as given, so even "nan" goes through unchecked.
    EXPECT_EQ(replaceinitialstate(GetParam().config, {"193.000000", "-6.500000", "nan"}),
              GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigState,
    testing::Values(
        statecase{"FourLines", "-300 300\n-20 20\n10 60 0\n196 0 0\n",
                  "-300 300\n-20 20\n10 60 0\n193.000000 -6.500000 nan\n"},
        statecase{
            "CarriageReturnsSpacingAndTrailingText",
            "\t-300   300\r\n-20 20\r\n\r\n10 60 0\r\n  196\t0  0 # start\r\nmore\r\n",
            "\t-300   300\r\n-20 20\r\n\r\n10 60 0\r\n  193.000000\t-6.500000  nan # start\r\nmore\r\n"},
        statecase{"NoFinalLineBreak", "1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 193.000000 -6.500000 nan"},
        // Fields, not numbers: "1.0" is one field even where %d reads two.
        statecase{"FieldsAsWritten", "1 2 3 4 5 6 1.0 8 9 10 11",
                  "1 2 3 4 5 6 1.0 193.000000 -6.500000 nan 11"},
        statecase{"NineFields", "1 2 3 4 5 6 7 8 9\n", std::nullopt}, statecase{"Empty", "", std::nullopt}),
    casename{});

TEST(ConfigRanges, ReplacesFieldsOneToSevenOnly)
{
    const std::array<std::string, 7> ranges{"-1000", "1000", "-100", "100", "1", "150", "0"};
    // Field seven is the 1 that ends the third line, so it becomes 0, while 196 0 0 stays.
    EXPECT_EQ(replaceranges("\t-300   300\r\n-20 20\r\n10 60 1\r\n  196\t0  0 # start\r\n", ranges),
              "\t-1000   1000\r\n-100 100\r\n1 150 0\r\n  196\t0  0 # start\r\n");
    // Nine fields would cover the seven replaced, yet the text is still refused: the state's tenth
    // field is required here too.
    EXPECT_EQ(replaceranges("1 2 3 4 5 6 7 8 9", ranges), std::nullopt);
}

} // namespace
