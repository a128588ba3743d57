// Inputs at the limits, end to end: a million samples, memory that runs
// out, a decimal-comma locale. The table of bad and unusual files is in
// endtoend_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/flatrun.hpp"
#include "support/requiretools.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

std::size_t countlines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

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
    // A million samples take 8 MiB as floats alone, and the whole fit about
    // 24 MiB of address space; 12 MiB cannot hold the run.
    runoptions options;
    options.addresslimit = 12L << 20;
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
    if (std::setlocale(LC_NUMERIC, locale) == nullptr) {
        CURVORO_REQUIRE(std::string(locale) +
                        " is not installed (enable it in /etc/locale.gen, run locale-gen)");
    }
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
