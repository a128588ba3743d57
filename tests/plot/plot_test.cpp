// curvoro-plot end to end: a well-formed picture of the fit with one point
// and one curve vertex per sample, that renders at its size; and the same
// messages as curvoro on bad input, plus its own three.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/casename.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

const std::string header = "h1\nh2\nh3\nh4\nh5\nh6\n";
const std::string config = "-100 100\n-20 20\n0 50 0\n180 0 0\n";
const std::string data =
    header + "5\n1 a v 0 180\n2 a v 0.01 182\n3 a v 0.02 185\n4 a v 0.03 186\n5 a v 0.04 186.5\n";

programrun tool(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& workdir)
{
    runoptions options;
    options.tool = true;
    return runprogram(program, arguments, workdir, options);
}

bool available(const char* program)
{
    return tool("sh", {"-c", std::string("command -v ") + program}, ".").status == 0;
}

// Lays out an example directory and fits it.
void fitted(const scratchdir& dir, const std::string& name)
{
    const fs::path example = fs::path(CURVORO_EXAMPLES) / name;
    dir.write("run/config", readfile(example / "config"));
    dir.write("run/data", readfile(example / "data"));
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"run/"}, dir.path()).status, 0);
}

std::string xpath(const fs::path& svg, const std::string& expression)
{
    std::string value = tool("xmllint", {"--xpath", expression, svg.string()}, ".").out;
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

class PlotExample : public testing::TestWithParam<const char*> {};

TEST_P(PlotExample, PictureOfTheFit)
{
    if (!available("xmllint"))
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    const scratchdir dir;
    fitted(dir, GetParam());
    const programrun run = runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);

    const fs::path svg = dir.path() / "run/fit.svg";
    EXPECT_EQ(tool("xmllint", {"--noout", svg.string()}, ".").status, 0);
    const std::string samples = std::string(GetParam()) == "rising" ? "40" : "45";
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='g'][@id='observed']/*[local-name()='circle'])"), samples);
    const std::string points = xpath(svg, "string(//*[@id='fit']/@points)");
    EXPECT_EQ(std::to_string(std::count(points.begin(), points.end(), ',')), samples);
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='line'][@id='target'][@stroke-dasharray])"), "1");
    // Self-contained: no scripts, no references outside the file.
    const std::string text = readfile(svg);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("xlink:href"), std::string::npos);
    EXPECT_NE(text.find("time (s)"), std::string::npos);
    for (const char* word : {"slope ", "height ", "rate ", "RMSE ", "correlation "})
        EXPECT_NE(text.find(word), std::string::npos) << "caption without " << word;
}

TEST_P(PlotExample, RendersAtItsSize)
{
    if (!available("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const scratchdir dir;
    fitted(dir, GetParam());
    ASSERT_EQ(runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path()).status, 0);
    ASSERT_EQ(tool("rsvg-convert", {"run/fit.svg", "-o", "run/fit.png"}, dir.path()).status, 0);
    const std::string png = readfile(dir.path() / "run/fit.png");
    ASSERT_GT(png.size(), 24u);
    auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(word(16), 800u);
    EXPECT_EQ(word(20), 500u);
}

INSTANTIATE_TEST_SUITE_P(Examples, PlotExample, testing::Values("rising", "falling"));

struct plotcase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string out;
};

class PlotRefuses : public testing::TestWithParam<plotcase> {};

TEST_P(PlotRefuses, WithOneMessage)
{
    const scratchdir dir;
    dir.makedir("run");
    for (const auto& [name, content] : GetParam().files) {
        if (content == "<directory>")
            dir.makedir(name);
        else
            dir.write(name, content);
    }
    const programrun run = runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path());
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::is_regular_file(dir.path() / "run/fit.svg"));
}

const std::string output =
    "40.000000 188.000000 30.000000\n193.000000 6.000000 4.000000\n0.500000 0.800000\n5\n"
    "0.000000 180.000000\n0.010000 182.000000\n0.020000 184.000000\n0.030000 185.000000\n"
    "0.040000 186.000000\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotRefuses,
    testing::Values(
        plotcase{"NoConfig", {{"run/data", data}, {"run/output", output}}, "ERROR: config file not found\n"},
        plotcase{"NoData", {{"run/config", config}, {"run/output", output}}, "ERROR: data file not found\n"},
        plotcase{"ShortConfig",
                 {{"run/config", "1 2 3"}, {"run/data", data}, {"run/output", output}},
                 "ERROR: config file does not hold ten numbers\n"},
        plotcase{"ShortData",
                 {{"run/config", config}, {"run/data", header + "9\n1 a v 0 1\n"}, {"run/output", output}},
                 "ERROR: data file has fewer readable records than its count\n"},
        plotcase{"NoOutput", {{"run/config", config}, {"run/data", data}}, "ERROR: output file not found\n"},
        plotcase{"OutputWithoutItsCurve",
                 {{"run/config", config}, {"run/data", data}, {"run/output", output.substr(0, 80)}},
                 "ERROR: output file is malformed\n"},
        plotcase{"OutputShorterThanItsCount",
                 {{"run/config", config},
                  {"run/data", data},
                  {"run/output", output.substr(0, output.size() - 20)}},
                 "ERROR: output file is malformed\n"},
        plotcase{"OutputOfWords",
                 {{"run/config", config}, {"run/data", data}, {"run/output", "not a result\n"}},
                 "ERROR: output file is malformed\n"},
        plotcase{"PlotPathIsADirectory",
                 {{"run/config", config},
                  {"run/data", data},
                  {"run/output", output},
                  {"run/fit.svg", "<directory>"}},
                 "ERROR: unable to write the plot file\n"}),
    casename{});

TEST(PlotArguments, AsCurvoro)
{
    const scratchdir dir;
    EXPECT_EQ(runprogram(CURVORO_PLOT_BINARY, {}, dir.path()).out,
              "ERROR: Directory information is required\nUsage: curvoro-plot <DIRECTORY>\n");
    EXPECT_EQ(runprogram(CURVORO_PLOT_BINARY, {"a/", "b/"}, dir.path()).out, "ERROR: Too many arguments\n");
}

} // namespace
