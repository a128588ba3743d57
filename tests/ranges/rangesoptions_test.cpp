// curvoro-ranges' refusals name the option as the user gave it, whether its
// value follows in a word of its own or after "=".

#include "ranges/rangesoptions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"

namespace {

// The parser must return the whole message, compared exactly, so a change to its wording has to be
// made here too.
struct refusalcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

class RangesOptionRefusals : public testing::TestWithParam<refusalcase> {};

TEST_P(RangesOptionRefusals, NameTheOption)
{
    const parsedranges parsed = parserangesoptions(GetParam().arguments);
    EXPECT_EQ(parsed.action, rangesaction::refuse);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// "--off 1" is refused under the full name --offset, and "1" fails for want of a colon. "5:1" has
// its colon and two numbers but MIN above MAX. --slope as the last word finds no word left to take
// as its value. --hold-rate takes none, so "--hold-rate=1" is reported as unknown, with "=1"
// dropped from the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangesOptionRefusals,
    testing::Values(refusalcase{"ValueInAWordOfItsOwn",
                                {"--slope", "bad", "run/"},
                                "--slope needs MIN:MAX, two numbers with MIN below MAX, not 'bad'"},
                    refusalcase{"ValueAfterEquals",
                                {"--rate=5:1", "run/"},
                                "--rate needs MIN:MAX, two numbers with MIN below MAX, not '5:1'"},
                    refusalcase{"Abbreviated",
                                {"run/", "--off", "1"},
                                "--offset needs MIN:MAX, two numbers with MIN below MAX, not '1'"},
                    refusalcase{"Missing", {"run/", "--slope"}, "option '--slope' needs a value"},
                    refusalcase{"ValueWhereNoneIsTaken", {"--hold-rate=1"}, "unknown option '--hold-rate'"}),
    casename{});

} // namespace
