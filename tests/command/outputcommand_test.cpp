// The command line of curvoro-plot and curvoro-report, parsed without a
// word printed: what each command line runs with, or the text and status
// it ends with.

#include "command/outputcommand.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"

namespace {

// The two flags left out here belong to --chain and -t; this tool accepts neither, which the last
// test relies on.
const toolinfo tool{"curvoro-test", "Usage: curvoro-test [-o FILE] DIR...", "  what it does\n"};

// Takes the arguments by value because getopt wants pointers to writable characters, which then
// point into this copy. The program's name goes in front as argv[0], and the closing null pointer
// is not counted in the argument count.
parsedcommand parse(std::vector<std::string> arguments, const toolinfo& with = tool)
{
    arguments.insert(arguments.begin(), "curvoro-test");
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return parseoutputcommand(static_cast<int>(arguments.size()), argv.data(), with);
}

// A command line that is accepted. An empty output stands for no -o given.
struct commandcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
    std::vector<std::string> operands;
};

class OutputCommand : public testing::TestWithParam<commandcase> {};

TEST_P(OutputCommand, RunsWith)
{
    const commandcase& c = GetParam();
    const parsedcommand parsed = parse(c.arguments);
    // An assertion, because the lines below reach through the optional, which is undefined when it
    // is empty. The error text is shown to tell why the parse was refused.
    ASSERT_TRUE(parsed.command.has_value()) << parsed.err;
    EXPECT_EQ(parsed.command->output, c.output);
    EXPECT_EQ(parsed.command->operands, c.operands);
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err, "");
}

// The file name may be a word of its own, joined to the letter or joined to the long name, with
// the same result. Options may stand between operands, whose order is kept; after a double dash
// even -o is an operand.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputCommand,
    testing::Values(commandcase{"OperandsOnly", {"a/", "b/"}, "", {"a/", "b/"}},
                    commandcase{"Nothing", {}, "", {}},
                    commandcase{"OutputSeparate", {"-o", "u.svg", "a/"}, "u.svg", {"a/"}},
                    commandcase{"OutputJoined", {"-ou.svg", "a/"}, "u.svg", {"a/"}},
                    commandcase{"OutputLong", {"--output=u.svg", "a/"}, "u.svg", {"a/"}},
                    commandcase{
                        "OptionsAmongTheOperands", {"a/", "-o", "u.svg", "b/"}, "u.svg", {"a/", "b/"}},
                    commandcase{"AfterDoubleDashAllAreOperands", {"--", "-o", "x"}, "", {"-o", "x"}}),
    casename{});

// A command line that ends the program before any work: the texts for the two output streams and
// the exit status.
struct endcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
};

class OutputCommandEnds : public testing::TestWithParam<endcase> {};

TEST_P(OutputCommandEnds, WithItsTextAndStatus)
{
    const endcase& c = GetParam();
    const parsedcommand parsed = parse(c.arguments);
    // An empty command is how the parser says that there is nothing to run, for a request such as
    // --help as well as for an error.
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_EQ(parsed.out, c.out);
    EXPECT_EQ(parsed.err, c.err);
    EXPECT_EQ(parsed.status, c.status);
}

// The usage line of tool with its newline. Help puts it on the output stream with status 0; an
// error puts it after its message on the error stream with status 2.
const std::string usage = "Usage: curvoro-test [-o FILE] DIR...\n";

// A missing value and an empty one get different messages: -o as the last word needs a value, -o
// followed by an empty word needs a file name. The abbreviation --out is reported in full as
// --output, and an unknown option is reported without the value joined to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputCommandEnds,
    testing::Values(
        endcase{"Help", {"a/", "--help"}, usage + "  what it does\n", "", 0},
        endcase{"ShortHelp", {"-h"}, usage + "  what it does\n", "", 0},
        endcase{"Version", {"--version"}, "curvoro-test " CURVORO_VERSION "\n", "", 0},
        endcase{
            "OutputWithoutAName", {"a/", "-o"}, "", "curvoro-test: option '-o' needs a value\n" + usage, 2},
        endcase{
            "OutputOfAnEmptyName", {"-o", "", "a/"}, "", "curvoro-test: -o needs a file name\n" + usage, 2},
        endcase{"LongOutputOfAnEmptyName",
                {"--output=", "a/"},
                "",
                "curvoro-test: --output needs a file name\n" + usage,
                2},
        endcase{"LongOutputWithoutAName",
                {"a/", "--out"},
                "",
                "curvoro-test: option '--output' needs a value\n" + usage,
                2},
        endcase{"UnknownOptionWithAValue",
                {"--frobnicate=1", "a/"},
                "",
                "curvoro-test: unknown option '--frobnicate'\n" + usage,
                2},
        endcase{"UnknownOption",
                {"--frobnicate", "a/"},
                "",
                "curvoro-test: unknown option '--frobnicate'\n" + usage,
                2}),
    casename{});

// getopt keeps its place between calls; each parse starts afresh.
TEST(OutputCommandAgain, EachParseStartsAfresh)
{
    // This parse ends with getopt's index at 3, the operand a/. The next command line has three
    // words with the program's name, so a scan going on from there would already be past its end.
    ASSERT_TRUE(parse({"-o", "x.svg", "a/"}).command.has_value());
    const parsedcommand again = parse({"b/", "c/"});
    ASSERT_TRUE(again.command.has_value());
    // The output name of the first parse must not reappear in the second.
    EXPECT_EQ(again.command->output, "");
    EXPECT_EQ(again.command->operands, (std::vector<std::string>{"b/", "c/"}));
}

// --chain and -t only for a tool that takes them, never as a letter.
TEST(OutputCommandOptions, ChainAndTableWhereTheToolTakesThem)
{
    // The two flags at the end make the tool accept --chain and -t.
    const toolinfo both{"curvoro-test", "Usage: curvoro-test [--chain] DIR...", "", true, true};
    parsedcommand parsed = parse({"a/", "--chain", "-t", "f.tsv", "b/"}, both);
    ASSERT_TRUE(parsed.command.has_value()) << parsed.err;
    EXPECT_TRUE(parsed.command->chain);
    EXPECT_EQ(parsed.command->table, "f.tsv");
    EXPECT_EQ(parsed.command->operands, (std::vector<std::string>{"a/", "b/"}));
    // The same tool without the option: chain is off again and not left over from the parse
    // before.
    parsed = parse({"a/"}, both);
    ASSERT_TRUE(parsed.command.has_value());
    EXPECT_FALSE(parsed.command->chain);
    // --chain has no short form even for a tool that takes it, so -c is unknown. The usage line
    // printed is that of the tool passed in, not the default one's.
    EXPECT_EQ(parse({"-c", "a/"}, both).err,
              "curvoro-test: unknown option '-c'\nUsage: curvoro-test [--chain] DIR...\n");
    // The default tool has neither flag, so the same words are refused: --chain as an unknown
    // option, and -t with the status of a wrong command line.
    EXPECT_EQ(parse({"--chain", "a/"}).err, "curvoro-test: unknown option '--chain'\n" + usage);
    EXPECT_EQ(parse({"-t", "f.tsv", "a/"}).status, 2);
}

} // namespace
