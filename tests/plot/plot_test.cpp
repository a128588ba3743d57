// curvoro-plot end to end: a well-formed picture of the fit with one point
// and one curve vertex per sample, that renders at its size; and the same
// messages as curvoro on bad input, plus its own three.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/requiretools.hpp"
#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"

namespace fs = std::filesystem;

namespace {

// The config and data of a run the programs accept: 2 + 2 + 3 + 3 make the ten numbers a config
// must hold. The refusal cases take these as they stand and spoil or leave out one file at a time.
const std::string config = "-100 100\n-20 20\n0 50 0\n180 0 0\n";
// The count of 5 has to match the records below it; the ShortData case breaks that rule with a 9
// before a single record.
const std::string data =
    header + "5\n1 a v 0 180\n2 a v 0.01 182\n3 a v 0.02 185\n4 a v 0.03 186\n5 a v 0.04 186.5\n";

// Runs xmllint, rsvg-convert or sh with the tool option set. The project's own binaries go through
// runprogram directly, without it.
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
    // A fatal assertion leaves this function, not the test that called it, and needs a void return
    // type. The PlotExample tests go on after a failed fit and stop at their own assertion on the
    // plot's status.
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"run/"}, dir.path()).status, 0);
}

// Evaluates an XPath 1.0 expression with xmllint and gives its printed result, so a count comes
// back as text and is compared with "2", not 2. The tool runs in ".", so a relative svg path would
// be looked up there and not in the scratch directory; callers pass the path joined to dir.path().
std::string xpath(const fs::path& svg, const std::string& expression)
{
    std::string value = tool("xmllint", {"--xpath", expression, svg.string()}, ".").out;
    // Strips the line end xmllint prints, however many there are. The test for empty has to come
    // first, as back() on an empty string is undefined.
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// The parameter is an example's directory name. It selects the input to fit and the stored picture
// to compare with.
class PlotExample : public testing::TestWithParam<const char*> {};

TEST_P(PlotExample, PictureOfTheFit)
{
    // Each pair is a program and the package that brings it. The check stands before the fit, so
    // nothing is run when the tool is lacking.
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}}));
    const scratchdir dir;
    fitted(dir, GetParam());
    const programrun run = runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);

    const fs::path svg = dir.path() / "run/fit.svg";
    // Parses the file and prints nothing; the queries below need it to be well formed before their
    // counts mean anything.
    EXPECT_EQ(tool("xmllint", {"--noout", svg.string()}, ".").status, 0);
    // The rising example has 40 samples and the other 45. A third example would be taken to have
    // 45 until this choice is extended.
    const std::string samples = std::string(GetParam()) == "rising" ? "40" : "45";
    // An unprefixed name in XPath 1.0 matches elements without a namespace, and those of an SVG
    // have one. Hence local-name(): a plain "circle" would count 0 in a correct picture.
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='g'][@id='observed']/*[local-name()='circle'])"), samples);
    const std::string points = xpath(svg, "string(//*[local-name()='polyline'][@class='fit']/@points)");
    // A vertex is written as x,y with one comma, so 40 commas mean 40 vertices. This holds as long
    // as a space, not a comma, parts one vertex from the next.
    EXPECT_EQ(std::to_string(std::count(points.begin(), points.end(), ',')), samples);
    EXPECT_EQ(xpath(svg, "count(//*[local-name()='line'][@class='target'][@stroke-dasharray])"), "1");
    // The bundled examples' targets lie near their samples: drawn in full.
    EXPECT_EQ(xpath(svg, "count(//*[@class='offscale'])"), "0");
    // Self-contained: no scripts, no references outside the file.
    const std::string text = readfile(svg);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("xlink:href"), std::string::npos);
    EXPECT_NE(text.find("time (s)"), std::string::npos);
    // The leading ">" ties the match to the start of the element's text, so the directory's name
    // must open the caption.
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
    // The caption holds the directory's name, so the "run/" that fitted lays out is part of the
    // stored bytes: another name there would fail both examples.
    EXPECT_EQ(readfile(dir.path() / "run/fit.svg"),
              readfile(fs::path(CURVORO_GOLDEN) / (std::string(GetParam()) + ".svg")));
}

TEST_P(PlotExample, RendersAtItsSize)
{
    CURVORO_REQUIRE(missingprograms({{"rsvg-convert", "librsvg2-bin"}}));
    const scratchdir dir;
    fitted(dir, GetParam());
    ASSERT_EQ(runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path()).status, 0);
    // Both names are relative and resolved in the scratch directory, where the PNG is written as
    // well.
    ASSERT_EQ(tool("rsvg-convert", {"run/fit.svg", "-o", "run/fit.png"}, dir.path()).status, 0);
    const std::string png = readfile(dir.path() / "run/fit.png");
    // The last byte read below is at index 23, so the file has to be longer than that before word
    // may index it.
    ASSERT_GT(png.size(), 24u);
    // Reads four bytes, highest first, as PNG stores its numbers: 00 00 03 20 gives 3·256 + 32 =
    // 800. Each goes through unsigned char because plain char may be signed: F4, the low byte of
    // 500, would then be -12 and fill the upper bits with ones.
    auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    // The signature's first byte is not a letter, so the comparison starts at the second. Width
    // and height are the first two numbers of the header chunk, at 16 and 20.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(word(16), 800u);
    EXPECT_EQ(word(20), 500u);
}

// A name added here needs an example directory, a stored .svg of the same name and its sample
// count in PictureOfTheFit.
INSTANTIATE_TEST_SUITE_P(Examples, PlotExample, testing::Values("rising", "falling"), textname{});

// One refused run: files maps a path in the scratch directory to its content, and out is the whole
// text expected on standard error, in spite of its name; standard output must stay empty.
struct plotcase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string out;
};

class PlotRefuses : public testing::TestWithParam<plotcase> {};

// The files are written by hand and no fit is run, so that an output file can be absent or broken
// while the rest is in order.
TEST_P(PlotRefuses, WithOneMessage)
{
    const scratchdir dir;
    dir.makedir("run");
    for (const auto& [name, content] : GetParam().files) {
        // This content is a mark, not text: it makes a directory at the path, which is how a case
        // blocks the place of the picture.
        if (content == "<directory>")
            dir.makedir(name);
        else
            dir.write(name, content);
    }
    const programrun run = runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path());
    EXPECT_EQ(run.out, "");
    // Compared whole, so a second message or a usage text after the first would fail. Status 1
    // sets these refusals apart from usage errors, which give 2.
    EXPECT_EQ(run.err, GetParam().out);
    EXPECT_EQ(run.status, 1);
    // Asks for a regular file, not for mere existence, because in PlotPathIsADirectory a directory
    // of that name is there and stays.
    EXPECT_FALSE(fs::is_regular_file(dir.path() / "run/fit.svg"));
}

// A saved result: three lines of figures, the count 5, then five rows of time and value. The
// widths matter, as two cases below cut this text by bytes: the lines up to and including the
// count take 31 + 29 + 18 + 2 = 80, and each curve row takes 20.
const std::string output =
    "40.000000 188.000000 30.000000\n193.000000 6.000000 4.000000\n0.500000 0.800000\n5\n"
    "0.000000 180.000000\n0.010000 182.000000\n0.020000 184.000000\n0.030000 185.000000\n"
    "0.040000 186.000000\n";

// Each case has one thing wrong, so its message can have no other cause. The first 80 bytes of
// output end just after the count, with no curve at all; dropping the last 20 removes one whole
// row and leaves four for a count of five.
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
                 "curvoro-plot: cannot write run/fit.svg: Is a directory\n"}),
    casename{});

TEST(PlotArguments, UsageErrorsOnStandardError)
{
    const scratchdir dir;
    // In turn: no directory, two directories without -o, an unknown option, and -o without its
    // value. None of the named directories exists, yet the status is 2 and not 1: the arguments
    // are judged before any file. The first list spells out its type because the loop can deduce
    // none from the bare braces after it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a/", "b/"}, {"--frobnicate", "a/"}, {"-o"}}) {
        const programrun run = runprogram(CURVORO_PLOT_BINARY, arguments, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("curvoro-plot: ")) << run.err;
        EXPECT_NE(run.err.find("Usage: curvoro-plot [-o FILE] [-t TABLE] [--chain | --joint] DIR...\n"),
                  std::string::npos)
            << run.err;
    }
    // Asked for, the usage text is a result: standard output and status 0. After an error the same
    // line goes to standard error.
    const programrun help = runprogram(CURVORO_PLOT_BINARY, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: curvoro-plot [-o FILE] [-t TABLE] [--chain | --joint] DIR...\n"));
    const programrun version = runprogram(CURVORO_PLOT_BINARY, {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    // The number itself is left open, so a new release does not fail here.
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
    // Syllable k starts at 0.45·k s and 4·k lower: the third runs from 0.90 to 0.94 s with values
    // 172 to 184. Five samples each give the 15 circles counted below.
    for (int k = 0; k < 3; ++k) {
        std::string moved = header + "5\n";
        for (int i = 0; i < 5; ++i)
            moved += "1 a v " + std::to_string(0.45 * k + 0.01 * i) + " " +
                     std::to_string(180 + 3 * i - 4 * k) + "\n";
        dir.write(std::string(names[k]) + "config", config);
        dir.write(std::string(names[k]) + "data", moved);
        // The third syllable stays unfitted. On its own it would be refused for its missing output
        // file; in a figure of several it is drawn with its samples alone.
        if (k < 2) {
            ASSERT_EQ(runprogram(CURVORO_BINARY, {names[k]}, dir.path()).status, 0);
        }
    }
    // The option stands among the directories on purpose: the one after it must still be taken as
    // the third syllable.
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
    // The index counts among siblings, so the marks have to share one parent for this to be the
    // third of them. The label is the last part of the directory's path, without its slash.
    EXPECT_EQ(xpath(svg, "string(//*[@class='boundary'][3]/*[local-name()='text'])"), "03_ma");
    EXPECT_NE(readfile(svg).find(">utt/</text>"), std::string::npos) << "caption without the folder";
    // With -o the picture goes to the named file and nothing is drawn inside the directories.
    EXPECT_FALSE(fs::exists(dir.path() / "utt/01_ma/fit.svg"));
    EXPECT_EQ(tool("rsvg-convert", {"utt.svg", "-o", "utt.png"}, dir.path()).status, 0);
    EXPECT_EQ(readfile(svg), readfile(fs::path(CURVORO_GOLDEN) / "utterance.svg"));
}

// An utterance fitted with curvoro-batch --chain, drawn as the README
// writes it, with the shell's glob: the chained fits (the same picture as
// from the chained prefixes named one by one, not the directories' own
// fits), labelled and captioned from the table by the directories' names.
TEST(PlotUtterance, ChainedFitsOfTheDirectories)
{
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}}));
    const scratchdir dir;
    std::string table = "dir\tlabel\tfile\n";
    for (int k = 0; k < 3; ++k) {
        const std::string name = "utt/0" + std::to_string(k + 1) + "_ma/";
        std::string moved = header + "5\n";
        for (int i = 0; i < 5; ++i)
            moved += "1 a v " + std::to_string(0.05 * k + 0.01 * i) + " " +
                     std::to_string(180 + 3 * i - 9 * k) + "\n";
        dir.write(name + "config", config);
        dir.write(name + "data", moved);
        table += name + "\t\u9ebb" + std::to_string(k + 1) + "\tma.wav\n";
    }
    dir.write("manifest.tsv", table);
    runoptions batch;
    batch.input = "utt/01_ma/\nutt/02_ma/\nutt/03_ma/\n";
    // Both runs read the same list and both results are needed: --chain saves under the prefix
    // "chain-", the plain run under the directory itself, so the second leaves the first one's
    // files in place.
    ASSERT_EQ(runprogram(CURVORO_BATCH_BINARY, {"--chain"}, dir.path(), batch).status, 0);
    ASSERT_EQ(runprogram(CURVORO_BATCH_BINARY, {}, dir.path(), batch).status, 0);

    // The words the shell makes of the README's glob, for the program as
    // the suite runs it (under qemu or valgrind too).
    std::vector<std::string> arguments{"--chain", "-t", "manifest.tsv", "-o", "chained.svg"};
    // Prints one match per line, in sorted order, which is the utterance's order here. The closing
    // slash in the pattern keeps it to directories.
    std::istringstream globbed(tool("sh", {"-c", "printf '%s\\n' utt/*/"}, dir.path()).out);
    for (std::string word; std::getline(globbed, word);)
        arguments.push_back(word);
    // Five words of options and three directories. A glob without a match stays a single word,
    // which would make six.
    ASSERT_EQ(arguments.size(), 8u);
    programrun run = runprogram(CURVORO_PLOT_BINARY, arguments, dir.path());
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);
    run = runprogram(CURVORO_PLOT_BINARY,
                     {"-o", "prefixes.svg", "utt/01_ma/chain-", "utt/02_ma/chain-", "utt/03_ma/chain-"},
                     dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    run = runprogram(CURVORO_PLOT_BINARY, {"-o", "own.svg", "utt/01_ma/", "utt/02_ma/", "utt/03_ma/"},
                     dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path chained = dir.path() / "chained.svg";
    // Used below in parentheses with [3] after them: that takes the third fit of the whole
    // document, where a bare [3] would count among the siblings of one parent.
    const std::string fits = "//*[local-name()='polyline'][@class='fit']/@points";
    EXPECT_EQ(xpath(chained, "string((" + fits + ")[3])"),
              xpath(dir.path() / "prefixes.svg", "string((" + fits + ")[3])"));
    // Without this the equality above would also hold if --chain were ignored and the prefixes
    // drew the same fits as the directories.
    EXPECT_NE(xpath(chained, "string((" + fits + ")[3])"),
              xpath(dir.path() / "own.svg", "string((" + fits + ")[3])"));
    EXPECT_EQ(xpath(chained, "string(//*[@class='boundary'][2]/*[local-name()='text'])"), "\u9ebb2");
    EXPECT_NE(readfile(chained).find(">ma.wav \u00b7 utt/</text>"), std::string::npos) << "caption";

    // One directory: its chained picture beside its own, named for the run.
    run = runprogram(CURVORO_PLOT_BINARY, {"--chain", "utt/02_ma/"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.path() / "utt/02_ma/chain-fit.svg"));
    // The pictures drawn before this all went to files named with -o, so a fit.svg here could come
    // from this run alone.
    EXPECT_FALSE(fs::exists(dir.path() / "utt/02_ma/fit.svg"));

    // A directory never chained names the run it lacks.
    dir.write("plain/config", config);
    dir.write("plain/data", data);
    // Fitted the plain way, the directory has config, data and output of its own; what it lacks is
    // the files under "chain-", and the message has to name that prefix.
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"plain/"}, dir.path()).status, 0);
    run = runprogram(CURVORO_PLOT_BINARY, {"--chain", "plain/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-plot: plain/chain-: config file not found\n");
}

// Neither directory has an output file, which a figure of several allows. The data file missing in
// utt/b is what stops it, and no picture of utt/a alone is left behind.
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
    // Written by hand instead of fitted, to put a level target at 900 over samples that end at
    // 186.5. The numbers have fewer decimals than a saved result elsewhere here and must still be
    // read.
    dir.write("run/output", "0.000000 900.000000 5.000000\n186.5 0 0\n1 0.9\n5\n0 180\n0.01 182\n0.02 184\n"
                            "0.03 185\n0.04 186\n");
    ASSERT_EQ(runprogram(CURVORO_PLOT_BINARY, {"run/"}, dir.path()).status, 0);
    const fs::path svg = dir.path() / "run/fit.svg";
    EXPECT_EQ(xpath(svg, "count(//*[@class='offscale'])"), "2");
    EXPECT_EQ(xpath(svg, "string(//*[@class='offscale'][1]/*[local-name()='text'])"), "900.0");
    EXPECT_EQ(readfile(svg), readfile(fs::path(CURVORO_GOLDEN) / "offscale.svg"));
}

// A table's label and file columns name the syllables in any script: a
// mark with its label where each starts, on another row where it would run
// into its neighbour's, and a caption with label, file and directory,
// shortened with "…" to the picture's width. The figure then names fonts
// that draw CJK; one of ASCII alone keeps the generic family.
TEST(PlotLabels, FromTheTableInAnyScript)
{
    CURVORO_REQUIRE(missingprograms({{"xmllint", "libxml2-utils"}}));
    const scratchdir dir;
    const char* names[] = {"utt/0001__/", "utt/0002_tr__ng/", "utt/0003__/"};
    // All three syllables have the same values, 180 to 192, at starts 0.05 s apart, close enough
    // for a long label to reach its neighbour's mark.
    for (int k = 0; k < 3; ++k) {
        std::string moved = header + "5\n";
        for (int i = 0; i < 5; ++i)
            moved +=
                "1 a V " + std::to_string(0.05 * k + 0.01 * i) + " " + std::to_string(180 + 3 * i) + "\n";
        dir.write(std::string(names[k]) + "config", config);
        dir.write(std::string(names[k]) + "data", moved);
        ASSERT_EQ(runprogram(CURVORO_BINARY, {names[k]}, dir.path()).status, 0);
    }
    // Far too long for a caption: 300 letters against the 200 bytes allowed for the whole text
    // below.
    const std::string longfile(300, 'w');
    std::string words = "tr\u01b0\u1eddng";
    for (int k = 0; k < 7; ++k)
        words += " tr\u01b0\u1eddng";
    // The columns stand in another order than in the chained test's table, with an unused status
    // among them: they are found by their heading. The second row names its directory without the
    // slash the argument has, and the two must still match.
    dir.write("fits.tsv", "dir\tstatus\tfile\tlabel\n"
                          "utt/0001__/\tok\tma.wav\t\u9ebb\n"
                          "utt/0002_tr__ng\tok\tma.wav\t" +
                              words +
                              "\n"
                              "utt/0003__/\tok\t" +
                              longfile + "\tx\n");
    programrun run = runprogram(CURVORO_PLOT_BINARY,
                                {"-t", "fits.tsv", "-o", "u.svg", names[0], names[1], names[2]}, dir.path());
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);
    const fs::path svg = dir.path() / "u.svg";
    EXPECT_EQ(tool("xmllint", {"--noout", svg.string()}, ".").status, 0);
    EXPECT_EQ(xpath(svg, "string(//*[@class='boundary'][1]/*[local-name()='text'])"), "\u9ebb");
    // The second label runs past the third's mark (215 pixels on), whose
    // label goes on the next row.
    EXPECT_EQ(xpath(svg, "string(//*[@class='boundary'][2]/*[local-name()='text'])"), words);
    // The first label is one character and leaves the row free for the second; the third moves
    // down by 13. The first pair spells out its type for the loop to deduce from.
    for (const auto& [mark, row] : {std::pair{1, "54"}, {2, "54"}, {3, "67"}})
        EXPECT_EQ(xpath(svg, "string(//*[@class='boundary'][" + std::to_string(mark) +
                                 "]/*[local-name()='text']/@y)"),
                  row)
            << mark;
    // Twelve characters reach just past the comma, which shows that further fonts follow.
    EXPECT_EQ(xpath(svg, "string(//*[local-name()='svg']/@font-family)").substr(0, 12), "DejaVu Sans,");
    // The third row names another file, yet the caption of the whole utterance gives this one.
    EXPECT_NE(readfile(svg).find(">ma.wav \u00b7 utt/</text>"), std::string::npos)
        << "caption without the file";

    // Without -o the picture lies in the directory itself, and the caption then holds the title
    // and the fit's figures, which have to share the width.
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "fits.tsv", names[1]}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path one = dir.path() / "utt/0002_tr__ng/fit.svg";
    EXPECT_EQ(xpath(one, "count(//*[@class='boundary'])"), "1");
    // The title gives way, the fit's figures stay whole.
    const std::string shortcaption = xpath(one, "string(//*[local-name()='text'][@y='486'])");
    // The caption is found by its height in the picture, 486. At least two whole words of the
    // label must survive the shortening.
    EXPECT_TRUE(shortcaption.starts_with("tr\u01b0\u1eddng tr\u01b0\u1eddng ")) << shortcaption;
    EXPECT_NE(shortcaption.find("\u2026 \u2014 slope 99.00 \u00b7 height"), std::string::npos)
        << shortcaption;

    run = runprogram(CURVORO_PLOT_BINARY, {"--table=fits.tsv", names[2]}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string caption =
        xpath(dir.path() / "utt/0003__/fit.svg", "string(//*[local-name()='text'][@y='486'])");
    EXPECT_TRUE(caption.starts_with("x \u00b7 www")) << caption;
    EXPECT_NE(caption.find("w\u2026 \u2014 slope"), std::string::npos) << caption;
    // Counted in bytes, where "…", "·" and the dash take two or three each, so the bound is a
    // loose one.
    EXPECT_LT(caption.size(), 200u);

    // Without a table: the directories' names, the generic family.
    run = runprogram(CURVORO_PLOT_BINARY, {"-o", "plain.svg", names[0], names[1]}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The same syllables as before: it is the labels' characters that decide the font, and the
    // directories' names are plain ASCII.
    EXPECT_EQ(xpath(dir.path() / "plain.svg", "string(//*[local-name()='svg']/@font-family)"), "sans-serif");
    EXPECT_EQ(xpath(dir.path() / "plain.svg", "string(//*[@class='boundary'][2]/*[local-name()='text'])"),
              "0002_tr__ng");
}

TEST(PlotLabels, TableRefusals)
{
    const scratchdir dir;
    // A complete run, so that each refusal below comes from the table and not from the directory.
    fitted(dir, "rising");
    dir.write("other.tsv", "name\tvalue\n");
    programrun run = runprogram(CURVORO_PLOT_BINARY, {"-t", "other.tsv", "run/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-plot: other.tsv: not a table with a dir column\n");
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "missing.tsv", "run/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "curvoro-plot: missing.tsv: cannot read the table\n");
    // Covers both refusals above: the table is settled before anything is drawn.
    EXPECT_FALSE(fs::exists(dir.path() / "run/fit.svg"));
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "", "run/"}, dir.path());
    // An empty table name is an error of usage, unlike a name that cannot be read, which gives 1.
    EXPECT_EQ(run.status, 2);
    // A table that does not name the directory would leave its figure
    // unlabelled: refused, with a name the table gives as an example, and
    // nothing drawn; in an utterance for any of its directories.
    dir.write("fits.tsv", "dir\tlabel\nelsewhere\t\u9ebb\n");
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "fits.tsv", "run/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "curvoro-plot: run/: no row of fits.tsv names it: name the directory as the table's dir "
              "column does (such as 'elsewhere')\n");
    EXPECT_FALSE(fs::exists(dir.path() / "run/fit.svg"));
    // The same syllable under the name the table does give, with a fit of its own.
    dir.write("elsewhere/config", readfile(dir.path() / "run/config"));
    dir.write("elsewhere/data", readfile(dir.path() / "run/data"));
    ASSERT_EQ(runprogram(CURVORO_BINARY, {"elsewhere/"}, dir.path()).status, 0);
    // The directory with a row comes first, so a picture begun before all names were looked up
    // would show as u.svg.
    run =
        runprogram(CURVORO_PLOT_BINARY, {"-t", "fits.tsv", "-o", "u.svg", "elsewhere/", "run/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("curvoro-plot: run/: no row of fits.tsv names it")) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "u.svg"));
    // A table with a dir column and no rows.
    dir.write("empty.tsv", "dir\tlabel\n");
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "empty.tsv", "run/"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // With no row there is no name to offer as an example, so the message ends in another way.
    EXPECT_EQ(run.err, "curvoro-plot: run/: no row of empty.tsv names it: the table has no rows\n");
    // The row found, a trailing slash ignored: labelled.
    run = runprogram(CURVORO_PLOT_BINARY, {"-t", "fits.tsv", "elsewhere/"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // This table has no file column, so the caption goes from label to directory with nothing
    // between them.
    EXPECT_NE(readfile(dir.path() / "elsewhere/fit.svg").find(">\u9ebb \u00b7 elsewhere/ \u2014 slope"),
              std::string::npos);
}

} // namespace
