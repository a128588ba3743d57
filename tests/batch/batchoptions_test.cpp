/*
 * Feeds argument lists to parsebatchoptions and checks what comes back: an action, with either the
 * options read or an error text. One table walks through accepted and refused forms and compares
 * the options only when the action is run; a second table pins the full wording of refusals. Both
 * pass 6 as the second argument, which is the job count that stands when neither -j nor --jobs is
 * given.
 */
#include "batch/batchoptions.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/casename.hpp"

namespace {

struct optioncase {
    const char* name;
    std::vector<std::string> arguments;
    batchaction action;
    // The help, version and refused cases leave this at 0. It is not compared for them, because
    // Parse returns before it looks at the options.
    int jobs = 0;
    std::vector<std::string> directories = {};
    bool chain = false;
    // Empty is expected both for "--max-gap none" and when the option is not given at all, so a
    // case with an empty value does not tell these two apart.
    std::optional<double> maxgap = std::nullopt;
};

constexpr batchaction run = batchaction::run;
constexpr batchaction refused = batchaction::refuse;

class BatchOptions : public testing::TestWithParam<optioncase> {};

TEST_P(BatchOptions, Parse)
{
    const optioncase& c = GetParam();
    const parsedoptions parsed = parsebatchoptions(c.arguments, 6);
    // Stops the case here if the action differs, since the options mean nothing then; the parser's
    // error text is printed to show why.
    ASSERT_EQ(parsed.action, c.action) << parsed.error;
    if (c.action == refused) {
        EXPECT_FALSE(parsed.error.empty());
    }
    if (c.action != run)
        return;
    EXPECT_EQ(parsed.options.jobs, c.jobs);
    EXPECT_EQ(parsed.options.directories, c.directories);
    EXPECT_EQ(parsed.options.chain, c.chain);
    // Compared without a tolerance, so "1e-2" has to parse to the same double as the literal 0.01.
    EXPECT_EQ(parsed.options.maxgap, c.maxgap);
}

// The values follow the member order of optioncase, and members left off the end keep their
// defaults. In LastJobsWins "-j 2 -j 4" gives 4 jobs, with no directories and no chain. Several
// refusals are about combinations: --max-gap without --chain is refused even when its value is
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOptions,
    testing::Values(
        optioncase{"Nothing", {}, run, 6}, optioncase{"Directories", {"a/", "b/"}, run, 6, {"a/", "b/"}},
        optioncase{"JobsSeparate", {"-j", "3", "a/"}, run, 3, {"a/"}},
        optioncase{"JobsJoined", {"-j12", "a/"}, run, 12, {"a/"}},
        optioncase{"JobsLong", {"--jobs=5", "a/"}, run, 5, {"a/"}},
        optioncase{"LastJobsWins", {"-j", "2", "-j", "4"}, run, 4},
        optioncase{
            "OptionsAfterTheDirectories", {"a/", "-j", "2", "b/", "--chain"}, run, 2, {"a/", "b/"}, true},
        optioncase{"ChainWithMaxGap", {"--chain", "--max-gap", "0.25"}, run, 6, {}, true, 0.25},
        optioncase{"MaxGapJoined", {"--chain", "--max-gap=1e-2"}, run, 6, {}, true, 0.01},
        optioncase{"MaxGapNone", {"--chain", "--max-gap", "none"}, run, 6, {}, true, std::nullopt},
        optioncase{"MaxGapNoneAfterANumber",
                   {"--chain", "--max-gap", "1", "--max-gap=none"},
                   run,
                   6,
                   {},
                   true,
                   std::nullopt},
        optioncase{"EmptyDirectoryIsTheWorkingDirectory", {""}, run, 6, {""}},
        optioncase{"DashAloneIsADirectory", {"-"}, run, 6, {"-"}},
        optioncase{"AfterDoubleDashAllAreDirectories", {"--", "-j", "-x"}, run, 6, {"-j", "-x"}},
        optioncase{"Help", {"a/", "--help"}, batchaction::help},
        optioncase{"ShortHelp", {"-h"}, batchaction::help},
        optioncase{"Version", {"--version"}, batchaction::version},
        optioncase{"JobsZero", {"-j", "0"}, refused}, optioncase{"JobsNegative", {"-j-2"}, refused},
        optioncase{"JobsNotANumber", {"-j", "many"}, refused},
        optioncase{"JobsWithTrailingText", {"-j", "4x"}, refused},
        optioncase{"JobsMissing", {"a/", "-j"}, refused},
        optioncase{"JobsBeyondInt", {"-j", "99999999999"}, refused},
        optioncase{"MaxGapWithoutChain", {"--max-gap", "1"}, refused},
        optioncase{"MaxGapNoneWithoutChain", {"--max-gap", "none"}, refused},
        optioncase{"MaxGapNegative", {"--chain", "--max-gap", "-1"}, refused},
        optioncase{"MaxGapNotANumber", {"--chain", "--max-gap", "nan"}, refused},
        optioncase{"MaxGapMissing", {"--chain", "--max-gap"}, refused},
        optioncase{"ShardsZero", {"--shards", "0"}, refused},
        optioncase{"ShardsWithDirectories", {"--shards", "2", "a/"}, refused},
        optioncase{"ShardsWithChain", {"--shards", "2", "--chain"}, refused},
        optioncase{"UnknownOption", {"--verbose"}, refused},
        optioncase{"UnknownShortOption", {"-v"}, refused}),
    casename{});

struct refusalcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

// Kept apart from BatchOptions because that suite only asks that a refusal has some text, while
// this one compares the message word for word.
class BatchOptionRefusals : public testing::TestWithParam<refusalcase> {};

// A refusal names the option as the user gave it, long or short.
TEST_P(BatchOptionRefusals, NameTheOptionAsGiven)
{
    const parsedoptions parsed = parsebatchoptions(GetParam().arguments, 6);
    EXPECT_EQ(parsed.action, refused);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// An abbreviation that fits one option is reported under the full name: "--job=many" complains
// about --jobs. One that fits two is reported as typed, without its value: "--jo=many" gives
// '--jo'. In a cluster of short letters only the unknown one is named, so "-xh" gives '-x' and the
// h does not turn it into a help request.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOptionRefusals,
    testing::Values(
        refusalcase{"JobsShort", {"-j", "0"}, "-j needs a whole number of at least 1, not '0'"},
        refusalcase{"JobsShortJoined", {"-jx"}, "-j needs a whole number of at least 1, not 'x'"},
        refusalcase{"JobsLong", {"--jobs", "0"}, "--jobs needs a whole number of at least 1, not '0'"},
        refusalcase{"JobsLongJoined", {"--jobs=0"}, "--jobs needs a whole number of at least 1, not '0'"},
        refusalcase{
            "JobsAbbreviated", {"--job=many"}, "--jobs needs a whole number of at least 1, not 'many'"},
        // --jo is --jobs or --joint: getopt takes neither.
        refusalcase{"JobsOrJointAmbiguous", {"--jo=many"}, "unknown option '--jo'"},
        refusalcase{"PenaltyNotANumber",
                    {"--joint", "--penalty", "many", "a/"},
                    "--penalty needs a number of at least 0, not 'many'"},
        refusalcase{"PenaltyWithoutJoint", {"--penalty", "1", "a/"}, "--penalty applies only with --joint"},
        refusalcase{"ChainAndJoint",
                    {"--chain", "--joint", "a/"},
                    "--chain and --joint are two ways to fit an utterance: give one"},
        refusalcase{"JobsLongMissing", {"a/", "--jobs"}, "option '--jobs' needs a value"},
        refusalcase{"JobsShortMissing", {"a/", "-j"}, "option '-j' needs a value"},
        refusalcase{
            "ShardsAbbreviated", {"--shard", "0"}, "--shards needs a whole number of at least 1, not '0'"},
        refusalcase{"MaxGapAbbreviated",
                    {"--chain", "--max=-1"},
                    "--max-gap needs a number of seconds of at least 0, or none, not '-1'"},
        refusalcase{"UnknownLetterAfterALongOption", {"--chain", "-xh"}, "unknown option '-x'"},
        refusalcase{"UnknownLongWithAValue", {"--verbose=2"}, "unknown option '--verbose'"}),
    casename{});

} // namespace
