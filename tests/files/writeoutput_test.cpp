/*
 * Writes fit results into scratch directories and checks the bytes that end up on disk. The format
 * tests pass a fixed example fit with varying samples through writeoutput and compare the text.
 * The file tests cover existing files, reading back through readoutput, replacing through
 * replaceoutput, and paths that cannot be written.
 */
#include "files/writeoutput.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "files/filehandle.hpp"
#include "files/readoutput.hpp"
#include "support/bits.hpp"
#include "support/casename.hpp"
#include "support/scratchdir.hpp"

namespace {

std::string written(const fitresult& result)
{
    const scratchdir dir;
    const std::string path = (dir.path() / "output").string();
    // EXPECT is used here because the ASSERT macros return without a value and so do not compile
    // in a function that returns a string.
    EXPECT_TRUE(writeoutput(path, result));
    return readfile(path);
}

// Wraps the given samples in fixed parameters, so the first three lines of the output are the same
// for each caller. Times and curve need the same length, as they are written in pairs.
fitresult examplefit(const std::vector<float>& times, const std::vector<float>& curve)
{
    fitresult result;
    result.best = {40, 188, 30};
    result.finalstate = {193, 6, 4};
    result.rmse = 0.5f;
    result.correlation = 0.8f;
    result.times = times;
    result.curve = curve;
    return result;
}

TEST(ResultFormat, ExampleLines)
{
    const std::vector<float> times{0, 0.5f, 1};
    const std::vector<float> curve{188, 190, 193};
    // The lines hold the best parameters, the final state, the error with the correlation, the
    // sample count, and then one pair of time and curve value for each sample.
    EXPECT_EQ(written(examplefit(times, curve)), "40.000000 188.000000 30.000000\n"
                                                 "193.000000 6.000000 4.000000\n"
                                                 "0.500000 0.800000\n"
                                                 "3\n"
                                                 "0.000000 188.000000\n"
                                                 "0.500000 190.000000\n"
                                                 "1.000000 193.000000\n");
}

TEST(ResultFormat, OneSampleGivesFiveLines)
{
    const std::vector<float> times{0.25f};
    const std::vector<float> curve{-2.25f};
    EXPECT_EQ(written(examplefit(times, curve)), "40.000000 188.000000 30.000000\n"
                                                 "193.000000 6.000000 4.000000\n"
                                                 "0.500000 0.800000\n"
                                                 "1\n"
                                                 "0.250000 -2.250000\n");
}

struct numbercase {
    const char* name;
    float value;
    const char* text;
};

class ResultNumberForm : public testing::TestWithParam<numbercase> {};

TEST_P(ResultNumberForm, AsPercentF)
{
    // The number under test is the single time, so it opens the last line of the output.
    const std::vector<float> times{GetParam().value};
    const std::vector<float> curve{0};
    const std::string content = written(examplefit(times, curve));
    // The text ends with a line break at size() - 1. Searching back from size() - 2 finds the
    // break before the last line, and adding 1 gives that line's start.
    EXPECT_EQ(content.substr(content.rfind('\n', content.size() - 2) + 1),
              std::string(GetParam().text) + " 0.000000\n");
}

// 0.0078125 is exactly 2^-7, halfway between 0.007812 and 0.007813, so the even last digit wins.
// 1e20f is printed with the full digits of the float, which is not exactly 10^20. Negating the NaN
// sets its sign bit, which the output shows as "-nan".
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultNumberForm,
    testing::Values(numbercase{"NearestFloatToPointOne", 0.1f, "0.100000"},
                    numbercase{"TieToEven", 0.0078125f, "0.007812"},
                    numbercase{"NegativeRoundingToZero", -0.0000001f, "-0.000000"},
                    numbercase{"NegativeZero", -0.0f, "-0.000000"},
                    numbercase{"NoExponentForm", 1e20f, "100000002004087734272.000000"},
                    numbercase{"Infinity", std::numeric_limits<float>::infinity(), "inf"},
                    numbercase{"NegativeNotANumber", -std::numeric_limits<float>::quiet_NaN(), "-nan"}),
    casename{});

TEST(ResultFile, LongerExistingFileIsCut)
{
    const scratchdir dir;
    // The old content is far longer than the result, so without truncation a tail of z would
    // remain.
    const std::string path = dir.write("output", std::string(10000, 'z')).string();
    const std::vector<float> times{0, 0.5f, 1};
    const std::vector<float> curve{188, 190, 193};
    ASSERT_TRUE(writeoutput(path, examplefit(times, curve)));
    EXPECT_EQ(readfile(path), written(examplefit(times, curve)));
}

// What the writer writes, the reader used by the plot and the report reads
// back as the same floats: every "%f" form, inf and nan included, reads as
// the value it prints.
TEST(ResultFile, RoundTripThroughReadoutput)
{
    const std::vector<float> times{0, 0.25f, 0.5f, 0.75f};
    // The finite values need no more than six decimals; "%f" would cut off further ones and the
    // bits could not match.
    const std::vector<float> curve{188.125f, -2.5f, std::numeric_limits<float>::infinity(), 1e20f};
    fitresult result = examplefit(times, curve);
    result.finalstate = {193, std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::quiet_NaN()};
    const scratchdir dir;
    const std::string path = (dir.path() / "output").string();
    ASSERT_TRUE(writeoutput(path, result));
    const filehandle stream = openfile(path, "r");
    const std::optional<savedresult> back = readoutput(stream.get());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(bits(back->best.slope), bits(40.0f));
    EXPECT_EQ(bits(back->best.height), bits(188.0f));
    EXPECT_EQ(bits(back->best.rate), bits(30.0f));
    EXPECT_EQ(bits(back->finalstate.level), bits(193.0f));
    EXPECT_EQ(bits(back->finalstate.velocity), bits(std::numeric_limits<float>::infinity()));
    // The NaN is checked only for being one; its sign and payload are left open.
    EXPECT_TRUE(std::isnan(back->finalstate.acceleration));
    EXPECT_EQ(bits(back->rmse), bits(0.5f));
    EXPECT_EQ(bits(back->correlation), bits(0.8f));
    // This has to stop the test on a mismatch, because the loop below indexes by the length of
    // times.
    ASSERT_EQ(back->times.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(bits(back->times[i]), bits(times[i])) << i;
        EXPECT_EQ(bits(back->curve[i]), bits(curve[i])) << i;
    }
}

// Replacing a result file with the bytes it already holds keeps the file
// and only renews its time; any other content, longer or shorter or the
// same size, is replaced.
TEST(ResultFile, ReplacingWithTheSameBytesKeepsTheFile)
{
    const scratchdir dir;
    const std::string path = (dir.path() / "output").string();
    const std::vector<float> times{0, 0.5f, 1};
    const std::vector<float> curve{188, 190, 193};
    const fitresult result = examplefit(times, curve);
    const std::string text = written(result);
    // The inode number identifies the file behind the path, so an unchanged number shows that no
    // new file took its place.
    auto inode = [&] {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        return status.st_ino;
    };

    ASSERT_TRUE(replaceoutput(path, result));
    const timespec past{1000000000, 0};
    // utimensat takes the access time first and then the modification time.
    const timespec both[2] = {past, past};
    // Setting the time far back makes a renewal visible without waiting for the clock to advance.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), both, 0), 0);
    const ino_t kept = inode();
    ASSERT_TRUE(replaceoutput(path, result));
    EXPECT_EQ(inode(), kept);
    EXPECT_EQ(readfile(path), text);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_GT(status.st_mtim.tv_sec, past.tv_sec);

    std::string differing = text;
    // The last byte is the line break, so this changes the final digit from 0 to 4 and keeps the
    // size.
    differing[differing.size() - 2] = '4';
    // The three contents have the same size, four more bytes, and one byte less, the final line
    // break. The first can be told apart only by comparing bytes, not sizes.
    for (const std::string& before : {differing, text + "9 9\n", text.substr(0, text.size() - 1)}) {
        dir.write("output", before);
        ASSERT_TRUE(replaceoutput(path, result));
        EXPECT_EQ(readfile(path), text);
    }
}

TEST(ResultFile, FailuresAreReported)
{
    const scratchdir dir;
    const std::vector<float> times{0, 0.5f, 1};
    const std::vector<float> curve{188, 190, 193};
    const fitresult result = examplefit(times, curve);
    // The first path lies in a directory that does not exist, and the second is itself a
    // directory.
    EXPECT_FALSE(writeoutput((dir.path() / "missing" / "output").string(), result));
    EXPECT_FALSE(writeoutput(dir.makedir("output").string(), result));
    // A full device accepts the open and fails at the flush.
    EXPECT_FALSE(writeoutput("/dev/full", result));
}

} // namespace
