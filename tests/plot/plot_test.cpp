// curvoro-plot end to end: a well-formed picture of the fit with one point
// and one curve vertex per sample, that renders at its size; and the same
// messages as curvoro on bad input, plus its own three.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/requiretools.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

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
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}}));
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
    const std::string points = xpath(svg, "string(//*[local-name()='polyline'][@class='fit']/@points)");
    EXPECT_EQ(std::to_string(std::count(points.begin(), points.end(), ',')), samples);
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='line'][@class='target'][@stroke-dasharray])"), "1");
    // The bundled examples' targets lie near their samples: drawn in full.
    EXPECT_EQ(xpath(svg, "count(//*[@class='offscale'])"), "0");
    // Self-contained: no scripts, no references outside the file.
    const std::string text = readfile(svg);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("xlink:href"), std::string::npos);
    EXPECT_NE(text.find("time (s)"), std::string::npos);
    EXPECT_NE(text.find(">run/ \u2014 slope "), std::string::npos) << "caption without the directory's name";
    for (const char* word : {"slope ", "height ", "rate ", "RMSE ", "correlation "})
        EXPECT_NE(text.find(word), std::string::npos) << "caption without " << word;
}

// The pictures as stored, byte for byte: a change to any figure shows here
// before it reaches a reader's paper.
TEST_P(PlotExample, SameBytesAsStored)
{
    const scratchdir dir;
    fitted(dir, GetParam());
    ASSERT_EQ(runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path()).status, 0);
    EXPECT_EQ(readfile(dir.path() / "run/fit.svg"),
              readfile(fs::path(CURVORO_GOLDEN) / (std::string(GetParam()) + ".svg")));
}

TEST_P(PlotExample, RendersAtItsSize)
{
    CURVORO_REQUIRE(missingprograms({{"rsvg-convert", "librsvg2-bin"}}));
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

INSTANTIATE_TEST_SUITE_P(Examples, PlotExample, testing::Values("rising", "falling"), textname{});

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
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().out);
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
        plotcase{"NoConfig",
                 {{"run/data", data}, {"run/output", output}},
                 "curvoro-plot: run/: config file not found\n"},
        plotcase{"NoData",
                 {{"run/config", config}, {"run/output", output}},
                 "curvoro-plot: run/: data file not found\n"},
        plotcase{"ShortConfig",
                 {{"run/config", "1 2 3"}, {"run/data", data}, {"run/output", output}},
                 "curvoro-plot: run/: config file does not hold ten numbers\n"},
        plotcase{"ShortData",
                 {{"run/config", config}, {"run/data", header + "9\n1 a v 0 1\n"}, {"run/output", output}},
                 "curvoro-plot: run/: data file has fewer readable records than its count\n"},
        plotcase{"NoOutput",
                 {{"run/config", config}, {"run/data", data}},
                 "curvoro-plot: run/: output file not found\n"},
        plotcase{"OutputWithoutItsCurve",
                 {{"run/config", config}, {"run/data", data}, {"run/output", output.substr(0, 80)}},
                 "curvoro-plot: run/: output file is malformed\n"},
        plotcase{"OutputShorterThanItsCount",
                 {{"run/config", config},
                  {"run/data", data},
                  {"run/output", output.substr(0, output.size() - 20)}},
                 "curvoro-plot: run/: output file is malformed\n"},
        plotcase{"OutputOfWords",
                 {{"run/config", config}, {"run/data", data}, {"run/output", "not a result\n"}},
                 "curvoro-plot: run/: output file is malformed\n"},
        plotcase{"PlotPathIsADirectory",
                 {{"run/config", config},
                  {"run/data", data},
                  {"run/output", output},
                  {"run/fit.svg", "<directory>"}},
                 "curvoro-plot: run/fit.svg: unable to write the plot file\n"}),
    casename{});

TEST(PlotArguments, UsageErrorsOnStandardError)
{
    const scratchdir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a/", "b/"}, {"--frobnicate", "a/"}, {"-o"}}) {
        const programrun run = runprogram(CURVORO_PLOT_BINARY, arguments, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("curvoro-plot: ")) << run.err;
        EXPECT_NE(run.err.find("Usage: curvoro-plot [-o FILE] DIR...\n"), std::string::npos) << run.err;
    }
    const programrun help = runprogram(CURVORO_PLOT_BINARY, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: curvoro-plot [-o FILE] DIR...\n"));
    const programrun version = runprogram(CURVORO_PLOT_BINARY, {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("curvoro-plot "));
}

// Three syllables of one utterance, the last without a result: one figure
// with every sample, two fits and two targets, and a named line where each
// syllable starts.
TEST(PlotUtterance, OneFigureOfAllSyllables)
{
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}, {"rsvg-convert", "librsvg2-bin"}}));
    const scratchdir dir;
    const char* names[] = {"utt/01_ma/", "utt/02_ma/", "utt/03_ma/"};
    for (int k = 0; k < 3; ++k) {
        std::string moved = header + "5\n";
        for (int i = 0; i < 5; ++i)
            moved += "1 a v " + std::to_string(0.45 * k + 0.01 * i) + " " +
                     std::to_string(180 + 3 * i - 4 * k) + "\n";
        dir.write(std::string(names[k]) + "config", config);
        dir.write(std::string(names[k]) + "data", moved);
        if (k < 2) {
            ASSERT_EQ(runprogram(CURVORO_BINARY, {names[k]}, dir.path()).status, 0);
        }
    }
    const programrun run =
        runprogram(CURVORO_PLOT_BINARY, {names[0], names[1], "-o", "utt.svg", names[2]}, dir.path());
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);
    const fs::path svg = dir.path() / "utt.svg";
    EXPECT_EQ(tool("xmllint", {"--noout", svg.string()}, ".").status, 0);
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='g'][@id='observed']/*[local-name()='circle'])"), "15");
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='polyline'][@class='fit'])"), "2");
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='line'][@class='target'])"), "2");
    EXPECT_EQ(xpath(svg, "count(//*[@class='boundary'])"), "3");
    EXPECT_EQ(xpath(svg, "string(//*[@class='boundary'][3]/*[local-name()='text'])"), "03_ma");
    EXPECT_NE(readfile(svg).find(">utt/</text>"), std::string::npos) << "caption without the folder";
    EXPECT_FALSE(fs::exists(dir.path() / "utt/01_ma/fit.svg"));
    EXPECT_EQ(tool("rsvg-convert", {"utt.svg", "-o", "utt.png"}, dir.path()).status, 0);
    EXPECT_EQ(readfile(svg), readfile(fs::path(CURVORO_GOLDEN) / "utterance.svg"));
}

TEST(PlotUtterance, MissingDataIsStillAnError)
{
    const scratchdir dir;
    dir.write("utt/a/config", config);
    dir.write("utt/a/data", data);
    dir.write("utt/b/config", config);
    const programrun run = runprogram(CURVORO_PLOT_BINARY, {"-o", "u.svg", "utt/a/", "utt/b/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-plot: utt/b/: data file not found\n");
    EXPECT_FALSE(fs::exists(dir.path() / "u.svg"));
}

// A target far beyond the samples is clipped at the frame with a marker
// that gives its value there.
TEST(PlotRange, FarTargetIsMarkedAtTheFrame)
{
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}}));
    const scratchdir dir;
    dir.write("run/config", config);
    dir.write("run/data", data);
    dir.write("run/output", "0.000000 900.000000 5.000000\n186.5 0 0\n1 0.9\n5\n0 180\n0.01 182\n0.02 184\n"
                            "0.03 185\n0.04 186\n");
    ASSERT_EQ(runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path()).status, 0);
    const fs::path svg = dir.path() / "run/fit.svg";
    EXPECT_EQ(xpath(svg, "count(//*[@class='offscale'])"), "2");
    EXPECT_EQ(xpath(svg, "string(//*[@class='offscale'][1]/*[local-name()='text'])"), "900.0");
    EXPECT_EQ(readfile(svg), readfile(fs::path(CURVORO_GOLDEN) / "offscale.svg"));
}

} // namespace
