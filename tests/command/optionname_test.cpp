// The option a refusal names, in the form the user gave it: long or short, its value
// joined or a word of its own, abbreviated, missing, unknown, or a letter
// among others after a long option.

#include "command/optionname.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/optionwords.hpp"
#include "support/casename.hpp"

namespace {

// Values from 256 up lie outside the range of a character, so getopt_long's result for a long
// option without a letter cannot be mistaken for a short one.
constexpr int chainoption = 256;
constexpr int maxgapoption = 257;
constexpr int columnsoption = 258;

// jobs returns the letter j, so --jobs and -j look the same in getopt_long's result. Which one the
// user wrote has to be found in the words themselves. The row of zeros ends the table, as
// getopt_long requires.
const option longoptions[] = {
    {"jobs", required_argument, nullptr, 'j'},
    {"chain", no_argument, nullptr, chainoption},
    {"max-gap", required_argument, nullptr, maxgapoption},
    {"columns", no_argument, nullptr, columnsoption},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// The name the first refusal gives: every value is refused, as is a missing
// value or an unknown option; "" when nothing is refused.
std::string firstrefused(const std::vector<std::string>& arguments)
{
    optionwords words("curvoro-test", arguments);
    // The leading colon in the option string keeps getopt_long from printing its own messages and
    // makes a missing value come back as a colon, apart from the question mark of an unknown
    // option.
    for (int option;
         (option = getopt_long(words.argc(), words.argv.data(), ":j:h", longoptions, nullptr)) != -1;) {
        // Here the result is just a mark of the failure, so the option is passed on through
        // optopt. For --max-gap without a value that is 257; for an unknown long option it is 0,
        // and the name must come from the words.
        if (option == ':' || option == '?')
            return optionname(words.argv, optopt, longoptions);
        // The two options that take a value. The others pass, so in -hj0 the h is read first and
        // the j after it is the one named.
        if (option == 'j' || option == maxgapoption)
            return optionname(words.argv, option, longoptions);
    }
    return "";
}

// named is the expected result: the full long name where an abbreviation was recognised, otherwise
// the option as typed, without a value joined to it.
struct namecase {
    const char* name;
    std::vector<std::string> arguments;
    std::string named;
};

class OptionName : public testing::TestWithParam<namecase> {};

TEST_P(OptionName, AsWritten)
{
    EXPECT_EQ(firstrefused(GetParam().arguments), GetParam().named);
}

// In --jobs --chain the second word is the value of the first, although it looks like an option.
// --c fits both chain and columns, so it stays as typed. In -xh the scan is still inside that word
// when x is refused, so the word before it, --chain, must not be taken for the culprit.
INSTANTIATE_TEST_SUITE_P(Cases, OptionName,
                         testing::Values(namecase{"LongThenValue", {"--jobs", "0"}, "--jobs"},
                                         namecase{"LongWithValue", {"--jobs=0"}, "--jobs"},
                                         namecase{"LongAbbreviated", {"--jo", "0"}, "--jobs"},
                                         namecase{"LongAbbreviatedWithValue", {"--jo=x", "a/"}, "--jobs"},
                                         namecase{"LongAfterOperands", {"a/", "b/", "--jobs", "0"}, "--jobs"},
                                         namecase{"LongOnly", {"--chain", "--max-gap", "-1"}, "--max-gap"},
                                         namecase{"LongValueLikeAnOption", {"--jobs", "--chain"}, "--jobs"},
                                         namecase{"ShortThenValue", {"-j", "0"}, "-j"},
                                         namecase{"ShortWithValue", {"-j0"}, "-j"},
                                         namecase{"ShortAfterALetter", {"a/", "-hj0"}, "-j"},
                                         namecase{"ShortValueLikeALongOption", {"-j", "--jobs"}, "-j"},
                                         namecase{"LongMissingItsValue", {"a/", "--jobs"}, "--jobs"},
                                         namecase{"LongOnlyMissingItsValue", {"--max-gap"}, "--max-gap"},
                                         namecase{"ShortMissingItsValue", {"a/", "-j"}, "-j"},
                                         namecase{"UnknownLong", {"--frobnicate"}, "--frobnicate"},
                                         namecase{"UnknownLongWithValue", {"--frobnicate=3"}, "--frobnicate"},
                                         namecase{"AmbiguousAbbreviation", {"--c"}, "--c"},
                                         namecase{"ValueWhereNoneIsTaken", {"--chain=1"}, "--chain"},
                                         namecase{"UnknownShort", {"-x"}, "-x"},
                                         namecase{"UnknownShortAfterALongOption", {"--chain", "-xh"}, "-x"},
                                         namecase{"NothingRefused", {"--chain", "a/"}, ""}),
                         casename{});

} // namespace
