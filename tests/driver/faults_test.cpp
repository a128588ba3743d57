// Bad and unusual inputs, end to end: whatever a script, an editor or
// another tool leaves in a run directory ends in a correct result or in one
// message with status 1, never in a crash, a hang or a damaged result file.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

// Contents with a meaning of their own: a symbolic link, or a directory.
const std::string devnull = "\x01->/dev/null";
const std::string folder = "\x01<directory>";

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

std::string garbage(std::size_t size)
{
    std::string bytes;
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string line(const std::string& text)
{
    return text + "\n";
}

enum class result {
    // no result file appears
    none,
    // the result file holds exactly `output`
    exact,
    // the run succeeds and writes a result of `lines` lines
    written,
    // the result path stays a directory
    directory,
};

struct faultcase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string out;
    result expect;
    std::string output = {};
    std::size_t lines = 0;
};

void place(const scratchdir& dir, const std::string& name, const std::string& content)
{
    if (content == devnull)
        fs::create_symlink("/dev/null", dir.path() / name);
    else if (content == folder)
        dir.makedir(name);
    else
        dir.write(name, content);
}

std::size_t countlines(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += c == '\n' ? 1 : 0;
    return count;
}

class Faults : public testing::TestWithParam<faultcase> {};

TEST_P(Faults, OneMessageOrACorrectResult)
{
    const faultcase& c = GetParam();
    const scratchdir dir;
    dir.makedir("run1");
    for (const auto& [name, content] : c.files)
        place(dir, name, content);

    const programrun run = runprogram(CURVORO_BINARY, {"run1/"}, dir.path());
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    const fs::path output = dir.path() / "run1/output";
    switch (c.expect) {
    case result::none:
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(fs::exists(output));
        break;
    case result::exact:
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(readfile(output), c.output);
        break;
    case result::written:
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(countlines(readfile(output)), c.lines);
        break;
    case result::directory:
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(fs::is_directory(output));
        break;
    }
}

const std::string tenthousanddigits = "1" + std::string(10000, '0');
const std::string longzero = "0." + std::string(5000, '0') + "1";
const std::string long180 = "180." + std::string(5000, '0');

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    testing::Values(
        faultcase{"EmptyConfig",
                  {{"run1/config", ""}, {"run1/data", flatdata}},
                  line("ERROR: config file does not hold ten numbers"),
                  result::none},
        faultcase{"EmptyData",
                  {{"run1/config", flatconfig}, {"run1/data", ""}},
                  line("ERROR: data file has no sample count"),
                  result::none},
        faultcase{"DevNullConfig",
                  {{"run1/config", devnull}, {"run1/data", flatdata}},
                  line("ERROR: config file does not hold ten numbers"),
                  result::none},
        faultcase{"DevNullData",
                  {{"run1/config", flatconfig}, {"run1/data", devnull}},
                  line("ERROR: data file has no sample count"),
                  result::none},
        // A directory opens for reading on Linux; reading it fails.
        faultcase{"ConfigIsADirectory",
                  {{"run1/config", folder}, {"run1/data", flatdata}},
                  line("ERROR: config file does not hold ten numbers"),
                  result::none},
        faultcase{"DataIsADirectory",
                  {{"run1/config", flatconfig}, {"run1/data", folder}},
                  line("ERROR: data file has no sample count"),
                  result::none},
        faultcase{"OutputIsADirectory",
                  {{"run1/config", flatconfig}, {"run1/data", flatdata}, {"run1/output", folder}},
                  line("ERROR: unable to write the output file"),
                  result::directory},
        faultcase{"MissingDirectory", {}, line("ERROR: config file not found"), result::none},
        faultcase{"BinaryGarbageConfig",
                  {{"run1/config", garbage(4096)}, {"run1/data", flatdata}},
                  line("ERROR: config file does not hold ten numbers"),
                  result::none},
        faultcase{"BinaryGarbageData",
                  {{"run1/config", flatconfig}, {"run1/data", header + garbage(4096)}},
                  line("ERROR: data file has no sample count"),
                  result::none},
        faultcase{"GarbageAfterTheCount",
                  {{"run1/config", flatconfig}, {"run1/data", header + "3\n" + garbage(4096)}},
                  line("ERROR: data file has fewer readable records than its count"),
                  result::none},
        // A NUL byte is an ordinary character to the line and field reads.
        faultcase{
            "NulBytesInHeaderAndFields",
            {{"run1/config", flatconfig},
             {"run1/data",
              std::string("h\0\0\nh2\nh3\nh4\nh5\nh6\n3\n1 a\0b v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n",
                          65)}},
            "",
            result::exact,
            flatoutput},
        faultcase{"NulByteInANumber",
                  {{"run1/config", std::string("-10 10\n-20 2\0 20\n0 0 1\n180 0 0\n", 30)},
                   {"run1/data", flatdata}},
                  line("ERROR: config file does not hold ten numbers"),
                  result::none},
        faultcase{"CarriageReturnLineEnds",
                  {{"run1/config", crlf(flatconfig)}, {"run1/data", crlf(flatdata)}},
                  "",
                  result::exact,
                  flatoutput},
        faultcase{"FieldOfEightMegabytes",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "3\n" + std::string(8 << 20, 'f') +
                                     " a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                  "",
                  result::exact,
                  flatoutput},
        faultcase{"HeaderLineOfEightMegabytes",
                  {{"run1/config", flatconfig}, {"run1/data", std::string(8 << 20, 'h') + "\n" + flatdata}},
                  line("ERROR: data file has no sample count"),
                  result::none},
        faultcase{"NumberOfTenThousandDigitsIsInfinite",
                  {{"run1/config", "-10 10\n-20 " + tenthousanddigits + "\n0 0 1\n180 0 0\n"},
                   {"run1/data", flatdata}},
                  line("ERROR: config ranges must be finite and within -8388608 to 8388608"),
                  result::none},
        faultcase{"NumbersOfThousandsOfDigitsInTheData",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "3\n1 a v " + longzero + " " + long180 + "\n2 a v 0.01 " + long180 +
                                     "\n3 a v 0.02 180\n"}},
                  "",
                  result::written,
                  "",
                  7},
        faultcase{"SubnormalData",
                  {{"run1/config", "-100 100\n-20 20\n0 50 0\n0 0 0\n"},
                   {"run1/data", header + "3\n1 a v 0 1e-45\n2 a v 0.01 -1e-40\n3 a v 0.02 1e-38\n"}},
                  "",
                  result::written,
                  "",
                  7},
        faultcase{"InfiniteSample",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 inf\n3 a v 0.02 180\n"}},
                  line("ERROR: no candidate curve has a finite error"),
                  result::none},
        faultcase{"NotANumberSample",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 -nan\n3 a v 0.02 180\n"}},
                  line("ERROR: no candidate curve has a finite error"),
                  result::none},
        // Equal last times: the final velocity is not finite, and no error.
        faultcase{"EqualLastTimes",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "3\n1 a v 0 180\n2 a v 0.01 181\n3 a v 0.01 180\n"}},
                  "",
                  result::written,
                  "",
                  7},
        faultcase{"CountOfIntMax",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "2147483647\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                  line("ERROR: data file has fewer readable records than its count"),
                  result::none},
        faultcase{"CountOfIntMin",
                  {{"run1/config", flatconfig},
                   {"run1/data", header + "-2147483648\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"}},
                  line("ERROR: data file needs at least 3 samples"),
                  result::none}),
    casename{});

// `count` samples at 10 ms steps, all at 180.
std::string flatsamples(int count)
{
    std::string data = header + std::to_string(count) + "\n";
    data.reserve(static_cast<std::size_t>(count) * 24);
    char record[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(record, sizeof record, "%d s V %d.%02d 180\n", i + 1, i / 100, i % 100);
        data += record;
    }
    return data;
}

// Many samples: read and fitted, with memory that follows the samples.
TEST(FaultsLarge, OneMillionSamples)
{
    const int count = 1000000;
    const std::string data = flatsamples(count);
    const scratchdir dir;
    dir.write("run1/config", flatconfig);
    dir.write("run1/data", data);

    const programrun run = runprogram(CURVORO_BINARY, {"run1/"}, dir.path());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    const std::string output = readfile(dir.path() / "run1/output");
    EXPECT_EQ(countlines(output), static_cast<std::size_t>(count) + 4);
    // The mean of a million equal values, summed as quotients in float, is
    // not the value itself: the deviations are equal and not zero, so the
    // correlation is 1 rather than 0/0.
    EXPECT_EQ(output.substr(0, 84),
              "0.000000 165.000000 0.000000\n180.000000 0.000000 0.000000\n0.000000 1.000000\n"
              "1000000\n");
    EXPECT_EQ(output.substr(output.size() - 23), "9999.990234 180.000000\n");
    // About 20 bytes a sample are read; the run holds a few floats and
    // doubles per sample, nowhere near a copy per candidate. (Sanitizers
    // and valgrind add memory of their own.)
#if !defined(__SANITIZE_ADDRESS__)
    if (!wrapped()) {
        EXPECT_LT(run.maxrss, 160 * 1024) << "KiB";
    }
#endif
}

// Memory that cannot be had is a message, not a crash.
TEST(FaultsLarge, OutOfMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    if (wrapped())
        GTEST_SKIP() << "valgrind needs more address space than the limit";
    const scratchdir dir;
    dir.write("run1/config", flatconfig);
    dir.write("run1/data", flatsamples(1000000));
    runoptions options;
    options.addresslimit = 24L << 20;
    const programrun run = runprogram(CURVORO_BINARY, {"run1/"}, dir.path(), options);
    EXPECT_EQ(run.out, "ERROR: out of memory\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "run1/output"));
}

// The process's locale never reaches the number forms: a decimal comma
// locale in the environment changes no byte.
TEST(FaultsLocale, DecimalCommaLocaleChangesNothing)
{
    const char* locale = "de_DE.UTF-8";
    if (std::setlocale(LC_NUMERIC, locale) == nullptr)
        GTEST_SKIP() << locale << " is not installed (install it with locale-gen to run this test)";
    const std::string point = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(point, ",") << locale << " should write a decimal comma";

    const fs::path example = fs::path(CURVORO_EXAMPLES) / "rising";
    const scratchdir dir;
    dir.write("run/config", readfile(example / "config"));
    dir.write("run/data", readfile(example / "data"));
    runoptions options;
    options.environment = {std::string("LC_ALL=") + locale, std::string("LC_NUMERIC=") + locale,
                           std::string("LANG=") + locale};
    const programrun run = runprogram(CURVORO_BINARY, {"run/"}, dir.path(), options);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readfile(dir.path() / "run/output"), readfile(fs::path(CURVORO_GOLDEN) / "rising.output"));
}

} // namespace
