// The built program on real files in a temporary directory: standard
// output, exit status and the result file's bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/bits.hpp"
#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

// Ten numbers over four lines, the amount the program demands of a config. The first two lines are
// search ranges as low and high, here -100 to 100 and -20 to 20. NoFiniteError runs on it.
const std::string searchedconfig = "-100 100\n-20 20\n0 50 0\n180 0 0\n";

// Laid at the result path before a failing case's second run. It has to differ from anything the
// program would write there, since finding it unchanged is the proof that the failed run left the
// path alone.
const std::string previous = "an earlier result\n";

// Contents with a meaning of their own: a symbolic link to a device, or a
// directory.
const std::string devnull = "\x01->/dev/null";
// The leading byte 1 keeps a marker from being taken for ordinary file text. A hex escape goes on
// for as long as hex digits follow, so the character after \x01 must not be one; the '-' here and
// the '<' below both end it.
const std::string devfull = "\x01->/dev/full";
const std::string folder = "\x01<directory>";

// Gives the path a link marker points to, and nothing for ordinary text or for the directory
// marker. place() uses it to lay the link and the test uses it again to check the link afterwards,
// so a new device marker is added here once and serves both.
std::optional<std::string> linktarget(const std::string& content)
{
    if (content == devnull)
        return "/dev/null";
    if (content == devfull)
        return "/dev/full";
    return std::nullopt;
}

// The working directory is the scratch directory, so relative arguments such as "run1/" resolve
// inside it. An empty vector runs the program with no argument at all, which is not the same as
// one empty argument.
programrun curvoro(const std::vector<std::string>& arguments, const fs::path& workdir)
{
    return runprogram(CURVORO_BINARY, arguments, workdir);
}

// Turns one entry of a case's file map into a link, a directory or a plain file. The markers are
// looked for first, because otherwise they would be written out as text.
void place(const scratchdir& dir, const std::string& name, const std::string& content)
{
    if (const std::optional<std::string> target = linktarget(content)) {
        // Creating a link does not create the directories above it. When they are there already,
        // as run1 is in the test below, this call does nothing.
        fs::create_directories((dir.path() / name).parent_path());
        fs::create_symlink(*target, dir.path() / name);
    } else if (content == folder) {
        dir.makedir(name);
    } else {
        dir.write(name, content);
    }
}

// Puts a carriage return before each newline, so "a\nb\n" becomes "a\r\nb\r\n". The input should
// have plain newlines: one that already ends in "\r\n" would come out as "\r\r\n".
std::string crlf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// Bytes from a linear congruential generator with a fixed seed. They are the same in every run, so
// a failure on them can be repeated.
std::string garbage(std::size_t size)
{
    std::string bytes;
    // Unsigned on purpose: the multiplication below overflows at once, which wraps for unsigned
    // types and would be undefined for signed ones.
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, because the lowest bits of such a generator repeat
        // after very few steps. The first state is 3554416254; shifted by 16 it is 54236, whose
        // low eight bits are 220, so the first byte is 0xDC. That can begin no number, and a
        // numeric read stops right there.
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Ends each text with a newline, the last one too, since the expected output is compared as a
// whole. The pointers are read only during the call, so passing c_str() of a living string is
// fine.
std::string lines(std::initializer_list<const char*> texts)
{
    std::string all;
    for (const char* text : texts)
        all += std::string(text) + "\n";
    return all;
}

// One row of the table: what is laid in the directory, how the program is called and what must
// come of it. It is an aggregate filled in member order by the rows and helpers, so a new member
// belongs at the end with a default, as modes has.
struct runcase {
    const char* name;
    // Paths relative to the scratch directory, each with its content or one of the markers above.
    // A map lays them in the order of their names, not in the order a case lists them.
    std::map<std::string, std::string> files;
    // The program puts "config", "data" and "output" straight after its argument. With "run1/" it
    // reads run1/config, with "run1" it reads run1config.
    std::vector<std::string> arguments;
    // The whole of standard output. Error messages are expected here too, as standard error must
    // stay empty in every case.
    std::string out;
    // The result file's path, and its content after a successful run.
    std::string outputpath;
    // Also decides what kind of case this is: with a value the run must end with status 0, without
    // one with status 1. An empty string would therefore mean a successful run with an empty
    // result, not a failure.
    std::optional<std::string> output;
    // What the files cannot say, done once they are laid: mode bits, which
    // stop any user but root.
    void (*modes)(const fs::path& root) = nullptr;
};

// A case that must end with status 1 and the message in out. The path watched is run1/output
// whatever the arguments are.
runcase failing(const char* name, std::map<std::string, std::string> files, std::string out,
                std::vector<std::string> arguments = {"run1/"})
{
    return {name, std::move(files), std::move(arguments), std::move(out), "run1/output", std::nullopt};
}

// A successful run prints nothing, so out is empty here and the result file alone carries the
// outcome.
runcase succeeding(const char* name, std::map<std::string, std::string> files, std::string output)
{
    return {name, std::move(files), {"run1/"}, "", "run1/output", std::move(output)};
}

// Takes the case by value and hands back the changed copy, so it can wrap failing() inside the
// table. The hook is a plain function pointer, which a lambda converts to only if it captures
// nothing.
runcase withmodes(runcase c, void (*modes)(const fs::path& root))
{
    c.modes = modes;
    return c;
}

// Every input a script, an editor or another tool may leave in a run
// directory ends in a correct result or in one message with status 1,
// never in a crash, a hang or a damaged result file.
class EndToEnd : public testing::TestWithParam<runcase> {};

// Each pass lays the files, runs the program and compares output and status. What is then checked
// at the result path depends on the case: the new result, the entry the case laid there, the
// earlier result, or nothing at all.
TEST_P(EndToEnd, OutputStatusAndResultFile)
{
    const runcase& c = GetParam();
    // Root may read and write regardless of mode bits, so the failure that such a case expects
    // would not happen.
    if (c.modes != nullptr && geteuid() == 0)
        GTEST_SKIP() << "running as root: mode bits stop nothing";
    const bool succeeds = c.output.has_value();
    // Finds whether the case lays something at the result path itself. If so, that entry takes the
    // place of the earlier result and is what a failed run must leave behind.
    const auto given = c.files.find(c.outputpath);
    // A failing case runs twice: with no result file, which must not be
    // created, and over an earlier one, which must stay as it was. One that
    // lays its own result path has that checked instead, and one that sets
    // mode bits runs once, fresh: an earlier file would bring its own.
    const bool both = !succeeds && given == c.files.end() && c.modes == nullptr;
    for (const bool earlier : both ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        // Made anew in each pass, so that nothing from the first run can be mistaken for a result
        // of the second.
        const scratchdir dir;
        // Needed for cases that lay no files: NeitherInputFile is about missing files in a
        // directory that exists.
        dir.makedir("run1");
        for (const auto& [name, content] : c.files)
            place(dir, name, content);
        if (earlier)
            dir.write(c.outputpath, previous);
        // Has to come last, because a directory without write permission would no longer accept
        // the files laid above.
        if (c.modes != nullptr)
            c.modes(dir.path());

        const programrun run = curvoro(c.arguments, dir.path());
        EXPECT_EQ(run.out, c.out) << "earlier result: " << earlier;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, succeeds ? 0 : 1);
        const fs::path output = dir.path() / c.outputpath;
        // The order matters. Success comes first because ExistingLongerResultIsCut also lays a
        // result, which must be replaced and not kept. Directories and links come before plain
        // files because their content in the map is a marker, not bytes to be read back. A link is
        // compared by its target, so one replaced by a regular file fails.
        if (succeeds)
            EXPECT_EQ(readfile(output), asprintedhere(*c.output));
        else if (given != c.files.end() && given->second == folder)
            EXPECT_TRUE(fs::is_directory(output));
        else if (given != c.files.end() && linktarget(given->second))
            EXPECT_EQ(fs::read_symlink(output), *linktarget(given->second));
        else if (given != c.files.end())
            EXPECT_EQ(readfile(output), given->second);
        else if (earlier)
            EXPECT_EQ(readfile(output), previous);
        else
            EXPECT_FALSE(fs::exists(output));
    }
}

// Ten to the power 10000, far above the largest double of about 1.8e308. It is still a number in
// form, so the case expects the message about ranges and not the one about ten numbers.
const std::string tenthousanddigits = "1" + std::string(10000, '0');
// 1e-5001, not zero as written but far below the smallest positive double, about 4.9e-324.
const std::string longzero = "0." + std::string(5000, '0') + "1";
const std::string long180 = "180." + std::string(5000, '0');
// One message for values out of bounds, infinite or not a number. The limit is 2 to the power 23;
// the 8388609 tried below is the next whole number and is exact even in a float, so rounding
// cannot bring it back inside.
const std::string ranges = "ERROR: config ranges must be finite and within -8388608 to 8388608";

// The failing cases also fix the order of the checks, as the first fault found is the only one
// reported: argument count, config file, data file, ten numbers, their ranges, then the sample
// count. NoDataFile has an unusable config and still reports the data file; HeldRateStillChecked
// has empty data and still reports the ranges. In EqualLastTimes the curve is 180 throughout and
// one of three samples is 181, so the error is the root of 1/3, 0.577350. Literals with NUL bytes
// carry their length, which must be counted again when the text changes.
INSTANTIATE_TEST_SUITE_P(
    Runs, EndToEnd,
    testing::Values(
        runcase{"DirectoryWithSeparator",
                {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                {"run1/"},
                "",
                "run1/output",
                flatoutput},
        runcase{"PrefixWithoutSeparator",
                {{"run1config", flatconfig}, {"run1data", flatdata}},
                {"run1"},
                "",
                "run1output",
                flatoutput},
        runcase{"EmptyArgumentMeansTheWorkingDirectory",
                {{"config", flatconfig}, {"data", flatdata}},
                {""},
                "",
                "output",
                flatoutput},
        succeeding(
            "ExistingLongerResultIsCut",
            {{"run1/config", flatconfig}, {"run1/data", flatdata}, {"run1/output", std::string(5000, 'z')}},
            flatoutput),
        failing("TwoArguments", {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                lines({"ERROR: Too many arguments"}), {"run1/", "run1/"}),
        failing("NoArgument", {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                lines({"ERROR: Directory information is required", "Usage: curvoro <DIRECTORY>"}), {}),
        failing("NeitherInputFile", {}, lines({"ERROR: config file not found"})),
        failing("NoConfigFile", {{"run1/data", flatdata}}, lines({"ERROR: config file not found"})),
        failing("NoDataFile", {{"run1/config", "not even read"}}, lines({"ERROR: data file not found"})),
        failing("WithoutSeparatorTheDirectoryIsNotSearched",
                {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                lines({"ERROR: config file not found"}), {"run1"}),
        failing("ConfigOfNineNumbers",
                {{"run1/config", "-10 10 -20 20 0 0 1 180 0"}, {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("ConfigWithDecimalCommas",
                {{"run1/config", "-10 10\n-20 20\n0 0 1\n180,5 0 0\n"}, {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("ConfigShortBeforeDataIsRead", {{"run1/config", ""}, {"run1/data", ""}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("DevNullConfig", {{"run1/config", devnull}, {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        // A directory opens for reading on Linux; reading it fails.
        failing("ConfigIsADirectory", {{"run1/config", folder}, {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("BinaryGarbageConfig", {{"run1/config", garbage(4096)}, {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("NulByteInANumber",
                {{"run1/config", std::string("-10 10\n-20 2\0 20\n0 0 1\n180 0 0\n", 30)},
                 {"run1/data", flatdata}},
                lines({"ERROR: config file does not hold ten numbers"})),
        failing("RangeBeyondTheLimit",
                {{"run1/config", "-10 10\n-20 8388609\n0 0 1\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({ranges.c_str()})),
        failing("RangeNotANumber",
                {{"run1/config", "nan 10\n-20 20\n0 0 1\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({ranges.c_str()})),
        failing("HeldRateStillChecked",
                {{"run1/config", "-10 10\n-20 20\n0 inf 1\n180 0 0\n"}, {"run1/data", ""}},
                lines({ranges.c_str()})),
        failing("NumberOfTenThousandDigitsIsInfinite",
                {{"run1/config", "-10 10\n-20 " + tenthousanddigits + "\n0 0 1\n180 0 0\n"},
                 {"run1/data", flatdata}},
                lines({ranges.c_str()})),
        failing("DataWithoutCount", {{"run1/config", flatconfig}, {"run1/data", header + "none\n"}},
                lines({"ERROR: data file has no sample count"})),
        failing("EmptyData", {{"run1/config", flatconfig}, {"run1/data", ""}},
                lines({"ERROR: data file has no sample count"})),
        failing("DevNullData", {{"run1/config", flatconfig}, {"run1/data", devnull}},
                lines({"ERROR: data file has no sample count"})),
        failing("DataIsADirectory", {{"run1/config", flatconfig}, {"run1/data", folder}},
                lines({"ERROR: data file has no sample count"})),
        failing("BinaryGarbageData", {{"run1/config", flatconfig}, {"run1/data", header + garbage(4096)}},
                lines({"ERROR: data file has no sample count"})),
        failing("HeaderLineOfEightMegabytes",
                {{"run1/config", flatconfig}, {"run1/data", std::string(8 << 20, 'h') + "\n" + flatdata}},
                lines({"ERROR: data file has no sample count"})),
        failing("DataOfTwoSamples",
                {{"run1/config", flatconfig}, {"run1/data", header + "2\n1 a v 0 1\n2 a v 1 1\n"}},
                lines({"ERROR: data file needs at least 3 samples"})),
        failing("DataCountNegative", {{"run1/config", flatconfig}, {"run1/data", header + "-3\n"}},
                lines({"ERROR: data file needs at least 3 samples"})),
        failing("CountOfIntMin",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "-2147483648\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                lines({"ERROR: data file needs at least 3 samples"})),
        failing("DataShorterThanItsCount",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "4\n" + "1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                lines({"ERROR: data file has fewer readable records than its count"})),
        failing("DataCountOfTwoBillion",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "2000000000\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                lines({"ERROR: data file has fewer readable records than its count"})),
        failing("CountOfIntMax",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "2147483647\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                lines({"ERROR: data file has fewer readable records than its count"})),
        failing("GarbageAfterTheCount",
                {{"run1/config", flatconfig}, {"run1/data", header + "3\n" + garbage(4096)}},
                lines({"ERROR: data file has fewer readable records than its count"})),
        failing("OffsetRangeTooNarrow",
                {{"run1/config", "-100 100\n0 7.5\n0 50 0\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({"ERROR: a search range is too narrow for the coarse grid"})),
        failing("ReversedSlopeRange",
                {{"run1/config", "100 -100\n-20 20\n0 50 0\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({"ERROR: a search range is too narrow for the coarse grid"})),
        failing("NoFiniteError",
                {{"run1/config", searchedconfig},
                 {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 nan\n3 a v 0.02 180\n"}},
                lines({"ERROR: no candidate curve has a finite error"})),
        failing("InfiniteSample",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 inf\n3 a v 0.02 180\n"}},
                lines({"ERROR: no candidate curve has a finite error"})),
        failing("NotANumberSample",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 -nan\n3 a v 0.02 180\n"}},
                lines({"ERROR: no candidate curve has a finite error"})),
        failing("OutputIsADirectory",
                {{"run1/config", flatconfig}, {"run1/data", flatdata}, {"run1/output", folder}},
                lines({"ERROR: unable to write the output file"})),
        // The open succeeds; the writes fail, and the close says so.
        failing("OutputOnAFullDevice",
                {{"run1/config", flatconfig}, {"run1/data", flatdata}, {"run1/output", devfull}},
                lines({"ERROR: unable to write the output file"})),
        withmodes(failing("UnwritableDirectory", {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                          lines({"ERROR: unable to write the output file"})),
                  [](const fs::path& root) {
                      // Replaces the whole mode. Read and search permission still let the program
                      // open the two inputs, but creating run1/output needs write permission on
                      // the directory, so the run gets as far as its result and fails there.
                      fs::permissions(root / "run1", fs::perms::owner_read | fs::perms::owner_exec);
                  }),
        withmodes(failing("UnreadableConfigIsNotFound",
                          {{"run1/config", flatconfig}, {"run1/data", flatdata}},
                          lines({"ERROR: config file not found"})),
                  [](const fs::path& root) { fs::permissions(root / "run1/config", fs::perms::none); }),
        failing("MissingDirectory", {}, lines({"ERROR: config file not found"}), {"missing/"}),
        // A NUL byte is an ordinary character to the line and field reads.
        succeeding(
            "NulBytesInHeaderAndFields",
            {{"run1/config", flatconfig},
             {"run1/data",
              std::string("h\0\0\nh2\nh3\nh4\nh5\nh6\n3\n1 a\0b v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n",
                          65)}},
            flatoutput),
        succeeding("CarriageReturnLineEnds",
                   {{"run1/config", crlf(flatconfig)}, {"run1/data", crlf(flatdata)}}, flatoutput),
        succeeding("FieldOfEightMegabytes",
                   {{"run1/config", flatconfig},
                    {"run1/data", header + "3\n" + std::string(8 << 20, 'f') +
                                      " a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                   flatoutput),
        // 0.0...01 is the float 0, and 180.000... is 180: the flat run.
        succeeding("NumbersOfThousandsOfDigitsInTheData",
                   {{"run1/config", flatconfig},
                    {"run1/data", header + "3\n1 a v " + longzero + " " + long180 + "\n2 a v 0.01 " +
                                      long180 + "\n3 a v 0.02 180\n"}},
                   flatoutput),
        // Subnormal samples take part in the arithmetic: every curve is
        // (almost) 0 and the best error is the sum of their squares.
        succeeding("SubnormalData",
                   {{"run1/config", "-100 100\n-20 20\n0 50 0\n0 0 0\n"},
                    {"run1/data", header + "3\n1 a v 0 1e-45\n2 a v 0.01 -1e-40\n3 a v 0.02 1e-38\n"}},
                   lines({"0.000000 0.000000 10.000000", "0.000000 0.000000 0.000000", "0.000000 -nan", "3",
                          "0.000000 0.000000", "0.010000 0.000000", "0.020000 0.000000"})),
        // Equal last times: 0/0 for both derivatives, printed as the C
        // library prints a NaN with its sign bit; no error.
        succeeding("EqualLastTimes",
                   {{"run1/config", flatconfig},
                    {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 181\n3 a v 0.01 180\n"}},
                   lines({"0.000000 165.000000 0.000000", "180.000000 -nan -nan", "0.577350 0.000000", "3",
                          "0.000000 180.000000", "0.010000 180.000000", "0.010000 180.000000"}))),
    casename{});

// The parameter names both a directory under CURVORO_EXAMPLES, with its config and data, and the
// stored result: "rising" is compared with rising.output under CURVORO_GOLDEN.
class BundledExample : public testing::TestWithParam<const char*> {};

// Runs on copies of the inputs, because the program writes its result beside them and would
// otherwise leave a file among the examples.
TEST_P(BundledExample, MatchesItsStoredResult)
{
    const scratchdir dir;
    const fs::path source = fs::path(CURVORO_EXAMPLES) / GetParam();
    dir.write("run/config", readfile(source / "config"));
    dir.write("run/data", readfile(source / "data"));
    const programrun run = curvoro({"run/"}, dir.path());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // Compared byte for byte and, unlike in EndToEnd, without asprintedhere, so the stored file
    // must hold exactly what the program writes.
    EXPECT_EQ(readfile(dir.path() / "run/output"),
              readfile(fs::path(CURVORO_GOLDEN) / (std::string(GetParam()) + ".output")));
}

// Another example needs its name here, a directory with config and data, and a stored result of
// the same name.
INSTANTIATE_TEST_SUITE_P(Examples, BundledExample, testing::Values("rising", "falling"), textname{});

} // namespace
