// The built program on real files in a temporary directory: standard
// output, exit status and the result file's bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

const std::string searchedconfig = "-100 100\n-20 20\n0 50 0\n180 0 0\n";

const std::string previous = "an earlier result\n";

programrun curvoro(const std::vector<std::string>& arguments, const fs::path& workdir)
{
    return runprogram(CURVORO_BINARY, arguments, workdir);
}

struct runcase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;
    std::string out;
    // The result file's path, and its content after a successful run.
    std::string outputpath;
    std::optional<std::string> output;
};

std::string lines(std::initializer_list<const char*> texts)
{
    std::string all;
    for (const char* text : texts)
        all += std::string(text) + "\n";
    return all;
}

runcase failing(const char* name, std::map<std::string, std::string> files, std::string out,
                std::vector<std::string> arguments = {"run1/"})
{
    return {name, std::move(files), std::move(arguments), std::move(out), "run1/output", std::nullopt};
}

class EndToEnd : public testing::TestWithParam<runcase> {};

TEST_P(EndToEnd, OutputStatusAndResultFile)
{
    const runcase& c = GetParam();
    const bool succeeds = c.output.has_value();
    // A failing case runs twice: with no result file, which must not be
    // created, and over an earlier one, which must stay as it was.
    for (const bool earlier : succeeds ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
        const scratchdir dir;
        for (const auto& [name, content] : c.files)
            dir.write(name, content);
        if (earlier)
            dir.write(c.outputpath, previous);

        const programrun run = curvoro(c.arguments, dir.path());
        EXPECT_EQ(run.out, c.out) << "earlier result: " << earlier;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, succeeds ? 0 : 1);
        const fs::path output = dir.path() / c.outputpath;
        if (succeeds)
            EXPECT_EQ(readfile(output), *c.output);
        else if (earlier)
            EXPECT_EQ(readfile(output), previous);
        else
            EXPECT_FALSE(fs::exists(output));
    }
}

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
        runcase{
            "ExistingLongerResultIsCut",
            {{"run1/config", flatconfig}, {"run1/data", flatdata}, {"run1/output", std::string(5000, 'z')}},
            {"run1/"},
            "",
            "run1/output",
            flatoutput},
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
        failing("RangeBeyondTheLimit",
                {{"run1/config", "-10 10\n-20 8388609\n0 0 1\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({"ERROR: config ranges must be finite and within -8388608 to 8388608"})),
        failing("RangeNotANumber",
                {{"run1/config", "nan 10\n-20 20\n0 0 1\n180 0 0\n"}, {"run1/data", flatdata}},
                lines({"ERROR: config ranges must be finite and within -8388608 to 8388608"})),
        failing("HeldRateStillChecked",
                {{"run1/config", "-10 10\n-20 20\n0 inf 1\n180 0 0\n"}, {"run1/data", ""}},
                lines({"ERROR: config ranges must be finite and within -8388608 to 8388608"})),
        failing("DataWithoutCount", {{"run1/config", flatconfig}, {"run1/data", header + "none\n"}},
                lines({"ERROR: data file has no sample count"})),
        failing("DataOfTwoSamples",
                {{"run1/config", flatconfig}, {"run1/data", header + "2\n1 a v 0 1\n2 a v 1 1\n"}},
                lines({"ERROR: data file needs at least 3 samples"})),
        failing("DataCountNegative", {{"run1/config", flatconfig}, {"run1/data", header + "-3\n"}},
                lines({"ERROR: data file needs at least 3 samples"})),
        failing("DataShorterThanItsCount",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "4\n" + "1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                lines({"ERROR: data file has fewer readable records than its count"})),
        failing("DataCountOfTwoBillion",
                {{"run1/config", flatconfig},
                 {"run1/data", header + "2000000000\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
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
                lines({"ERROR: no candidate curve has a finite error"}))),
    casename{});

TEST(EndToEndOutput, FullDeviceIsAFailure)
{
    const scratchdir dir;
    dir.write("run1/config", flatconfig);
    dir.write("run1/data", flatdata);
    fs::create_symlink("/dev/full", dir.path() / "run1/output");
    const programrun run = curvoro({"run1/"}, dir.path());
    EXPECT_EQ(run.out, "ERROR: unable to write the output file\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

TEST(EndToEndOutput, DirectoryInPlaceOfTheResultIsAFailure)
{
    const scratchdir dir;
    dir.write("run1/config", flatconfig);
    dir.write("run1/data", flatdata);
    dir.makedir("run1/output");
    const programrun run = curvoro({"run1/"}, dir.path());
    EXPECT_EQ(run.out, "ERROR: unable to write the output file\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::is_directory(dir.path() / "run1/output"));
}

TEST(EndToEndOutput, UnwritableDirectoryIsAFailure)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: mode bits do not stop writing";
    const scratchdir dir;
    dir.write("run1/config", flatconfig);
    dir.write("run1/data", flatdata);
    fs::permissions(dir.path() / "run1", fs::perms::owner_read | fs::perms::owner_exec);
    const programrun run = curvoro({"run1/"}, dir.path());
    EXPECT_EQ(run.out, "ERROR: unable to write the output file\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "run1/output"));
}

TEST(EndToEndOutput, UnreadableConfigIsNotFound)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: mode bits do not stop reading";
    const scratchdir dir;
    const fs::path config = dir.write("run1/config", flatconfig);
    dir.write("run1/data", flatdata);
    fs::permissions(config, fs::perms::none);
    const programrun run = curvoro({"run1/"}, dir.path());
    EXPECT_EQ(run.out, "ERROR: config file not found\n");
    EXPECT_EQ(run.status, 1);
}

class BundledExample : public testing::TestWithParam<const char*> {};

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
    EXPECT_EQ(readfile(dir.path() / "run/output"),
              readfile(fs::path(CURVORO_GOLDEN) / (std::string(GetParam()) + ".output")));
}

INSTANTIATE_TEST_SUITE_P(Examples, BundledExample, testing::Values("rising", "falling"), textname{});

} // namespace
