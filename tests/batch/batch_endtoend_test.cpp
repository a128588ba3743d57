// curvoro-batch end to end: the same result files and messages as curvoro
// for every directory, and one table in input order whatever the jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/runprogram.hpp"
#include "support/scratchdir.hpp"
#include "support/syntheticcorpus.hpp"
#include "support/textlines.hpp"

namespace fs = std::filesystem;

namespace {

// Eleven names that open the header in every mode tested here. Tests count on the number: a failed
// row has nine empty figures after its status, and index 11 of a chained row is the first chain
// column.
const std::string owncolumns =
    "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount";
const std::string unitcolumns = "\tunit\tscale\treference";
const std::string tableheader = owncolumns + unitcolumns + "\n";
// The unit's fields of a directory whose data names no unit.
const std::string unnamed = "\t\t1\t";
const std::string earlier = "an earlier result\n";

// One directory of the corpus and the unit fields its row must carry. An empty config or data
// means that the file is not made, not that it is empty.
struct corpusdir {
    std::string name;
    std::string config;
    std::string data;
    bool outputisdirectory = false;
    // The row's unit fields.
    std::string unit = unnamed;
};

// The bundled examples, then a few hundred syllables, with failing
// directories of every kind among them.
std::vector<corpusdir> makecorpus()
{
    std::vector<corpusdir> corpus;
    for (const char* example : {"rising", "falling"}) {
        const fs::path from = fs::path(CURVORO_EXAMPLES) / example;
        corpus.push_back(
            {std::string("examples/") + example + "/", readfile(from / "config"), readfile(from / "data")});
    }
    noise random(7);
    const char* configs[] = {"-300 300\n-20 20\n10 60 0\n190 0 0\n", "-200 200\n-15 15\n0 50 0\n200 0 0\n",
                             "-10 10\n-20 20\n20 0 1\n180 0 0\n", "-100 300\n-10 10\n5 45 2\n170 10 0\n"};
    // The configs and the first argument, 30 to 60, turn at different periods, so a pairing comes
    // back only after 4 · 31 = 124 syllables: k = 0 and k = 124 both take configs[0] and 30.
    for (int k = 0; k < 240; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "corpus/s%03d/", k);
        corpus.push_back({name, configs[k % 4], syllabledata(30 + k % 31, random)});
    }
    // Some whose data names its unit, as an extraction's does: the row says
    // it, whether the fit succeeds or not.
    for (int k = 0; k < 240; k += 37) {
        // The two examples come first, so syllable k is at index 2 + k. This holds only until the
        // failing directories are inserted further down.
        std::string& data = corpus[2 + static_cast<std::size_t>(k)].data;
        const bool semitones = k % 2 == 0;
        // Replaces the three bytes of the h4 line with the unit line. Without that line find would
        // give npos, and replace would throw std::out_of_range.
        data.replace(data.find("h4\n"), 3,
                     semitones ? "unit: st scale: 10 reference: 95.59 Hz floor: 66.84 Hz ceiling: 165.63 Hz\n"
                               : "unit: Hz scale: 1 floor: 70.00 Hz ceiling: 300.00 Hz\n");
        // The fields are unit, scale and reference, the last without its Hz; data in Hz names no
        // reference here, so that field stays empty.
        corpus[2 + static_cast<std::size_t>(k)].unit = semitones ? "\tst\t10\t95.59" : "\tHz\t1\t";
    }
    const std::string good = "-100 100\n-20 20\n0 50 0\n180 0 0\n";
    const std::string data = syllabledata(40, random);
    // Each entry sets one faulty or absent piece beside otherwise good ones. nodata has blank unit
    // fields, without the default scale of 1, as there is no data to read a unit from.
    const std::vector<corpusdir> failing = {
        {"corpus/noconfig/", "", data},
        {"corpus/nodata/", good, "", false, "\t\t\t"},
        {"corpus/shortconfig/", "-100 100 -20 20 0 50 0 180 0", data},
        {"corpus/hugerange/", "-100 1e7\n-20 20\n0 50 0\n180 0 0\n", data},
        {"corpus/nocount/", good, header + "many\n"},
        {"corpus/twosamples/", good, header + "2\n1 a v 0 1\n2 a v 1 1\n"},
        {"corpus/shortdata/", good, header + "5\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n"},
        {"corpus/narrow/", "-100 100\n0 7.5\n0 50 0\n180 0 0\n", data},
        {"corpus/notanumber/", good, header + "3\n1 a v 0 180\n2 a v 0.01 nan\n3 a v 0.02 180\n"},
        {"corpus/outputdir/", good, data, true},
    };
    // Spread them through the list.
    for (std::size_t f = 0; f < failing.size(); ++f)
        corpus.insert(corpus.begin() + static_cast<std::ptrdiff_t>(5 + 23 * f), failing[f]);
    // Each insertion lies beyond the ones before it, so the final places are 5, 28, 51 and so on
    // to 212.
    return corpus;
}

// The start of the same corpus, which the smaller tests rely on: 4 directories end at s001, 5 at
// s002, and 8 at s004, with the failing noconfig at index 5.
std::vector<corpusdir> firstof(std::size_t count)
{
    std::vector<corpusdir> corpus = makecorpus();
    corpus.resize(count);
    return corpus;
}

// Writes the corpus under `dir`. Names that begin with corpus/s or examples/ get no output in
// advance; the others start with an earlier result, or a directory in its place, so that a test
// sees what a run leaves of it.
void lay(const scratchdir& dir, const std::vector<corpusdir>& corpus)
{
    for (const corpusdir& d : corpus) {
        dir.makedir(d.name);
        if (!d.config.empty())
            dir.write(d.name + "config", d.config);
        if (!d.data.empty())
            dir.write(d.name + "data", d.data);
        if (d.outputisdirectory)
            dir.makedir(d.name + "output");
        else if (d.name.rfind("corpus/s", 0) != 0 && d.name.rfind("examples/", 0) != 0)
            dir.write(d.name + "output", earlier);
    }
}

std::vector<std::string> names(const std::vector<corpusdir>& corpus)
{
    std::vector<std::string> list;
    for (const corpusdir& d : corpus)
        list.push_back(d.name);
    return list;
}

// The row curvoro's own run of a directory implies, with the unit its
// data names.
std::string expectedrow(const corpusdir& d, const programrun& single, const fs::path& output)
{
    const std::string& name = d.name;
    if (single.status != 0) {
        // The reason is taken from standard output, without its final line break and its leading
        // "ERROR: ". Nine empty fields then stand for the figures, and d.unit brings its own
        // leading tab.
        std::string message = single.out.substr(0, single.out.size() - 1);
        if (message.rfind("ERROR: ", 0) == 0)
            message = message.substr(7);
        return name + "\t" + message + "\t\t\t\t\t\t\t\t\t" + d.unit;
    }
    const std::vector<std::string> lines = splitlines(readfile(output));
    std::string row = name + "\tok";
    // The first four lines of an output file hold the figures in the table's order; they must add
    // up to nine fields for the row to line up with the header.
    for (int l = 0; l < 4; ++l) {
        std::istringstream fields(lines[static_cast<std::size_t>(l)]);
        for (std::string field; fields >> field;)
            row += "\t" + field;
    }
    return row + d.unit;
}

// Runs curvoro-batch in `workdir`, against which the relative directory names are resolved.
// `input` becomes its standard input, where the tests without directory arguments put the list.
programrun batch(const std::vector<std::string>& arguments, const fs::path& workdir,
                 const std::string& input = {})
{
    runoptions options;
    options.input = input;
    return runprogram(CURVORO_BATCH_BINARY, arguments, workdir, options);
}

class BatchCorpus : public testing::TestWithParam<int> {};

TEST_P(BatchCorpus, SameResultsAsCurvoroAndRowsInInputOrder)
{
    // The corpus is laid out twice, so that neither program meets the other's output files. The
    // runs of curvoro, one per directory, then set what batch must give.
    const std::vector<corpusdir> corpus = makecorpus();
    const scratchdir single;
    const scratchdir batched;
    lay(single, corpus);
    lay(batched, corpus);

    std::vector<programrun> singles;
    for (const corpusdir& d : corpus)
        singles.push_back(runprogram(CURVORO_BINARY, {d.name}, single.path()));

    std::vector<std::string> arguments{"-j", std::to_string(GetParam())};
    for (const std::string& name : names(corpus))
        arguments.push_back(name);
    const programrun run = batch(arguments, batched.path());
    EXPECT_EQ(run.status, 1); // some directories fail
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), corpus.size() + 1);
    EXPECT_EQ(rows[0] + "\n", tableheader);
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const std::string& name = corpus[i].name;
        const fs::path mine = batched.path() / name / "output";
        const fs::path theirs = single.path() / name / "output";
        // Must agree before contents are compared: in outputdir, output is a directory on both
        // sides, with nothing to read.
        ASSERT_EQ(fs::is_regular_file(mine), fs::is_regular_file(theirs)) << name;
        if (fs::is_regular_file(theirs)) {
            EXPECT_EQ(readfile(mine), readfile(theirs)) << name;
        }
        // rows[0] is the header, so corpus[i] is at i + 1. Rows written in the order of completion
        // would fail here.
        EXPECT_EQ(rows[i + 1], expectedrow(corpus[i], singles[i], theirs)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchCorpus, testing::Values(1, 8),
                         [](const testing::TestParamInfo<int>& row) {
                             return "Jobs" + std::to_string(row.param);
                         });

struct listcase {
    const char* name;
    std::string input;
};

class BatchStandardInput : public testing::TestWithParam<listcase> {};

TEST_P(BatchStandardInput, ListsReadAsTheArguments)
{
    const scratchdir dir;
    lay(dir, firstof(5));
    // The run with arguments sets the expected table; the run with the list then fits the same
    // directories again, over the output files already there.
    const programrun expected = batch({"corpus/s000/", "corpus/s001/", "corpus/s002/"}, dir.path());
    const programrun run = batch({}, dir.path(), GetParam().input);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BatchStandardInput,
    testing::Values(listcase{"TrailingLineBreak", "corpus/s000/\ncorpus/s001/\ncorpus/s002/\n"},
                    listcase{"NoTrailingLineBreak", "corpus/s000/\ncorpus/s001/\ncorpus/s002/"},
                    listcase{"BlankLines", "\n\ncorpus/s000/\n\n\ncorpus/s001/\ncorpus/s002/\n\n"},
                    listcase{"CarriageReturns", "corpus/s000/\r\ncorpus/s001/\r\n\r\ncorpus/s002/\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A list given as a table: its columns follow the program's own, under
// their own names, row by row.
TEST(BatchColumns, CopiedAfterTheProgramsColumns)
{
    const scratchdir dir;
    lay(dir, firstof(8));
    // Under a header of five fields come lines of five, four, six and one, with a blank line among
    // them that gives no row.
    const std::string list = "dir\tfile\tlabel\tstart\ttone\n"
                             "corpus/s000/\tutt1\tm\u00e1\t0.10\t2\n"
                             "\n"
                             "corpus/s001/\tutt1\t\u6765\t0.40\r\n"
                             "corpus/s002/\tutt2\tx\t0.70\t1\textra\n"
                             "corpus/s003/\n";
    const programrun run = batch({"--columns"}, dir.path(), list);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    EXPECT_EQ(rows[0], owncolumns + unitcolumns + "\tfile\tlabel\tstart\ttone");
    // Leaves s002 out, because the check below needs its output still absent; s003 is therefore
    // plainrows[3].
    const programrun plain = batch({"corpus/s000/", "corpus/s001/", "corpus/s003/"}, dir.path());
    const std::vector<std::string> plainrows = splitlines(plain.out);
    EXPECT_EQ(rows[1], plainrows[1] + "\tutt1\tm\u00e1\t0.10\t2");
    EXPECT_EQ(rows[2], plainrows[2] + "\tutt1\t\u6765\t0.40\t");
    // Twelve empty fields, nine figures and three of the unit, then the copied values cut to the
    // header's names, so "extra" is gone. The scale is empty, not the 1 that data without a unit
    // gives.
    EXPECT_EQ(
        rows[3],
        "corpus/s002/\tlist line has more fields than its header\t\t\t\t\t\t\t\t\t\t\t\t\tutt2\tx\t0.70\t1");
    EXPECT_FALSE(fs::exists(dir.path() / "corpus/s002/output"));
    EXPECT_EQ(rows[4], plainrows[3] + "\t\t\t\t");
}

// Splits at tabs, keeping empty fields. std::getline gives no last field after a closing tab, so
// that one is added by hand: "a\t" gives "a" and "". An empty line gives no fields.
std::vector<std::string> tabfields(const std::string& line)
{
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '\t');)
        parts.push_back(part);
    if (!line.empty() && line.back() == '\t')
        parts.emplace_back();
    return parts;
}

const std::string chaincolumns = "\tchain\trestart\tstartlevel\tstartvelocity\tstartacceleration\tjump";

// The table's column names are the same whatever the options: a list's
// column keeps its name unless it is one of ours, and then gets list_ in
// every mode.
struct columnscase {
    const char* name;
    std::vector<std::string> arguments;
    std::string listheader;
    std::string expected;
};

class BatchColumnNames : public testing::TestWithParam<columnscase> {};

TEST_P(BatchColumnNames, FixedInEveryMode)
{
    const columnscase& c = GetParam();
    const scratchdir dir;
    lay(dir, firstof(8));
    // Counts the list's columns, dir included. An empty listheader counts 0, so the loop adds
    // nothing and the last check is skipped.
    const std::size_t fields = tabfields(c.listheader).size();
    // Each value names its place: for dir, start and end the line holds corpus/s000/, v1 and v2.
    std::string line = "corpus/s000/";
    for (std::size_t k = 1; k < fields; ++k)
        line += "\tv" + std::to_string(k);
    const programrun run = batch(c.arguments, dir.path(), c.listheader + "\n" + line + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 2u) << run.out << run.err;
    EXPECT_EQ(rows[0], owncolumns + c.expected);
    // A row short of an empty field would shift its later columns, which the header check alone
    // cannot show.
    EXPECT_EQ(tabfields(rows[1]).size(), tabfields(rows[0]).size()) << rows[1];
    if (fields > 1) {
        EXPECT_TRUE(rows[1].ends_with("\tv" + std::to_string(fields - 1))) << rows[1];
    }
}

// The pairs with and without --chain expect the same copied names: chain and jump become
// list_chain and list_jump even where the table has no chain columns of its own, while start and
// end stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchColumnNames,
    testing::Values(
        columnscase{
            "ManifestStartStaysStart", {"--columns"}, "dir\tstart\tend", unitcolumns + "\tstart\tend"},
        columnscase{"ManifestStartStaysStartChained",
                    {"--columns", "--chain"},
                    "dir\tstart\tend",
                    chaincolumns + unitcolumns + "\tstart\tend"},
        columnscase{"OursRenamed",
                    {"--columns"},
                    "dir\trate\tchain\tjump\tlabel",
                    unitcolumns + "\tlist_rate\tlist_chain\tlist_jump\tlabel"},
        columnscase{"OursRenamedChained",
                    {"--columns", "--chain"},
                    "dir\trate\tchain\tjump\tlabel",
                    chaincolumns + unitcolumns + "\tlist_rate\tlist_chain\tlist_jump\tlabel"},
        // A manifest's unit columns are carried beside the
        // table's own.
        columnscase{"ManifestUnitsRenamed",
                    {"--columns"},
                    "dir\tfile\tunit\tscale\treference\tfloor",
                    unitcolumns + "\tfile\tlist_unit\tlist_scale\tlist_reference\tfloor"},
        columnscase{"ChainedWithoutAList", {"--chain", "corpus/s000/"}, "", chaincolumns + unitcolumns},
        columnscase{"ByteOrderMarkAndCrLf",
                    {"--columns"},
                    "\xEF\xBB\xBF"
                    "dir\tword\r",
                    unitcolumns + "\tword"},
        columnscase{"HeaderOnlyItsFirstFieldIsDir", {"--columns"}, "dir", unitcolumns}),
    [](const auto& row) { return std::string(row.param.name); });

// A --columns list whose first line is no header is refused before any
// fit: a list of directories alone, the folder and label lines of a
// one-sound runs.txt, an empty list, a name twice.
struct headercase {
    const char* name;
    std::string list;
    std::string message;
};

class BatchColumnsHeader : public testing::TestWithParam<headercase> {};

TEST_P(BatchColumnsHeader, RefusedAndNothingFitted)
{
    const headercase& c = GetParam();
    const scratchdir dir;
    lay(dir, firstof(8));
    const programrun run = batch({"--columns"}, dir.path(), c.list);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "curvoro-batch: " + c.message + "\n");
    // These directories exist and can be fitted, so an output file would mean that fitting began
    // before the header was checked.
    for (const char* name : {"corpus/s000/output", "corpus/s001/output"})
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
}

const std::string needsdir = "--columns needs a header line whose first field is dir";

// NameTwiceOnceRenamed has no name twice as written: rate is one of the table's own and becomes
// list_rate, which then meets the list's list_rate. The message gives the name after renaming.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchColumnsHeader,
    testing::Values(headercase{"DirectoriesOnly", "corpus/s000/\ncorpus/s001/\n", needsdir},
                    headercase{"OneSoundRunsTxt", "corpus/s000/\tma\ncorpus/s001/\tma\n", needsdir},
                    headercase{"Empty", "", needsdir}, headercase{"BlankLinesOnly", "\n\r\n", needsdir},
                    headercase{"DirNotFirst", "label\tdir\nma\tcorpus/s000/\n", needsdir},
                    headercase{"DirInOtherCase", "Dir\tlabel\ncorpus/s000/\tma\n", needsdir},
                    headercase{"NameTwice", "dir\tlabel\tlabel\ncorpus/s000/\tma\tma\n",
                               "--columns needs a header line without a name twice, not 'label'"},
                    headercase{"NameTwiceOnceRenamed", "dir\trate\tlist_rate\ncorpus/s000/\t1\t2\n",
                               "--columns needs a header line without a name twice, not 'list_rate'"}),
    [](const auto& row) { return std::string(row.param.name); });

// A manifest given without --columns: its first line is refused before
// any fit, pointing at --columns, where each of its lines would have been
// a failed row (a name holding a tab). A list whose first line is a
// directory is read as ever, "dir" alone included.
struct manifestcase {
    const char* name;
    std::vector<std::string> arguments;
    std::string list;
};

class BatchManifestWithoutColumns : public testing::TestWithParam<manifestcase> {};

TEST_P(BatchManifestWithoutColumns, RefusedPointingAtColumns)
{
    const manifestcase& c = GetParam();
    const scratchdir dir;
    lay(dir, firstof(8));
    const programrun run = batch(c.arguments, dir.path(), c.list);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "curvoro-batch: the list's first line is a header (its first field dir): give --columns "
              "to read the list as a table\n");
    // Both output names are looked for, as one of the cases runs with --chain.
    for (const char* name : {"corpus/s000/output", "corpus/s000/chain-output", "corpus/s001/output"})
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchManifestWithoutColumns,
    testing::Values(manifestcase{"Plain", {}, "dir\tlabel\ncorpus/s000/\tma\ncorpus/s001/\tma\n"},
                    manifestcase{"Chained", {"--chain"}, "dir\tlabel\ncorpus/s000/\tma\n"},
                    manifestcase{"HeaderAlone", {"-j", "2"}, "dir\tunit\tscale\n"},
                    manifestcase{"ByteOrderMarkCrLfAndBlankLines",
                                 {},
                                 "\xEF\xBB\xBF\n\ndir\tlabel\r\ncorpus/s000/\tma\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Shares its name with the parameterised tests without a clash, as GoogleTest lists those under
// the prefix Cases/.
TEST(BatchManifestWithoutColumns, AListOfDirectoriesIsReadAsEver)
{
    const scratchdir dir;
    lay(dir, firstof(8));
    // A header further down is a row like any other line with a tab.
    programrun run = batch({}, dir.path(), "corpus/s000/\ndir\tlabel\n");
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_TRUE(rows[1].starts_with("corpus/s000/\tok\t")) << rows[1];
    // The tab in the name is written as a backslash and a t, since a real one would split the
    // field.
    EXPECT_TRUE(rows[2].starts_with("dir\\tlabel\tdirectory name holds a tab")) << rows[2];
    // "dir" alone names a directory.
    run = batch({}, dir.path(), "dir\ncorpus/s000/\n");
    EXPECT_EQ(run.status, 1);
    rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    // No directory of that name was laid out, so this failure shows that the word was taken as a
    // name, not as a header.
    EXPECT_TRUE(rows[1].starts_with("dir\tconfig file not found")) << rows[1];
}

TEST(BatchColumns, ChainedTheChainColumnsComeFirst)
{
    const scratchdir dir;
    lay(dir, firstof(8));
    const programrun run =
        batch({"--columns", "--chain"}, dir.path(), "dir\tword\ncorpus/s000/\twa\ncorpus/s001/\two\n");
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    // Indices 0 to 10 are the program's own columns, so 11 is chain.
    EXPECT_EQ(tabfields(rows[1])[11], "own") << rows[1];
    EXPECT_TRUE(rows[1].ends_with("\twa")) << rows[1];
    EXPECT_EQ(tabfields(rows[2])[11], "restarted") << rows[2];
    EXPECT_TRUE(rows[2].ends_with("\two")) << rows[2];
    // A header alone is an empty table with the copied columns.
    const programrun empty = batch({"--columns"}, dir.path(), "dir\tword\n");
    EXPECT_EQ(empty.out, owncolumns + unitcolumns + "\tword\n");
    EXPECT_EQ(empty.status, 0);
}

// With --columns an empty list is refused instead, with status 2, for want of a header.
TEST(BatchExit, EmptyListIsAnEmptyTable)
{
    const scratchdir dir;
    const programrun run = batch({}, dir.path(), "");
    EXPECT_EQ(run.out, tableheader);
    EXPECT_EQ(run.status, 0);
}

TEST(BatchExit, UsageErrors)
{
    const scratchdir dir;
    // An unknown option, a job count of 0, one that is no number and one that is missing. The
    // first list spells out its type, which the bare braces after it take on.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-v"}, {"-j", "0", "a/"}, {"-j", "lots"}, {"-j"}}) {
        const programrun run = batch(arguments, dir.path());
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("curvoro-batch: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: curvoro-batch [-j N] [--chain [--max-gap S]] [--columns] [DIR ...]\n"),
                  std::string::npos)
            << run.err;
    }
}

TEST(BatchExit, NameWithATabIsRefusedAndNotFitted)
{
    const scratchdir dir;
    const std::vector<corpusdir> corpus = firstof(1);
    lay(dir, corpus);
    // Gets the config and data of a directory that can be fitted, so that only its name can cause
    // the refusal.
    const std::string tabbed = "corpus/with\ttab/";
    dir.makedir(tabbed);
    dir.write(tabbed + "config", corpus[0].config);
    dir.write(tabbed + "data", corpus[0].data);
    const programrun run = batch({corpus[0].name, tabbed}, dir.path());
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> rows = splitlines(run.out);
    ASSERT_EQ(rows.size(), 3u);
    // Never opened, not even for its unit.
    EXPECT_EQ(rows[2],
              "corpus/with\\ttab/\tdirectory name holds a tab or a line break\t\t\t\t\t\t\t\t\t\t\t\t");
    EXPECT_FALSE(fs::exists(dir.path() / tabbed / "output"));
}

TEST(BatchProgress, OnATerminalOnly)
{
    if (wrapped())
        GTEST_SKIP() << "the terminal run cannot go through the wrapper";
    const scratchdir dir;
    const std::vector<corpusdir> corpus = firstof(4);
    lay(dir, corpus);

    // In a pipe: nothing on standard error.
    EXPECT_EQ(batch(names(corpus), dir.path()).err, "");

    // Under a pseudo-terminal: the table goes to a file, and what `script`
    // shows is the progress line.
    std::string command = std::string(CURVORO_BATCH_BINARY) + " -j 2";
    // The names go into a shell command without quotes, which works because none of them holds a
    // space or a character special to the shell.
    for (const std::string& name : names(corpus))
        command += " " + name;
    // Only standard output goes to the file; standard error stays on the terminal.
    command += " >table.tsv";
    runoptions options;
    options.tool = true;
    // With -e, script returns the command's own exit status, which the check below needs.
    const programrun run =
        runprogram("script", {"-q", "-e", "-c", command, "/dev/null"}, dir.path(), options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("4/4 done"), std::string::npos) << run.out;
    EXPECT_EQ(splitlines(readfile(dir.path() / "table.tsv")).size(), 5u);

    // The list from standard input is counted as it is read.
    const programrun piped = runprogram(
        "script", {"-q", "-e", "-c", std::string(CURVORO_BATCH_BINARY) + " <list >table.tsv", "/dev/null"},
        [&] {
            // Runs while the arguments are being evaluated, so the list is there before script
            // starts.
            dir.write("list", names(corpus)[0] + "\n" + names(corpus)[1] + "\n" + names(corpus)[2] + "\n");
            return dir.path();
        }(),
        options);
    EXPECT_NE(piped.out.find("3/3 done"), std::string::npos) << piped.out;

    // Table and progress on one terminal: the line is cleared before rows,
    // so that no row holds any of it.
    std::string shared = std::string(CURVORO_BATCH_BINARY) + " -j 2";
    for (const std::string& name : names(corpus))
        shared += " " + name;
    const programrun both =
        runprogram("script", {"-q", "-e", "-c", shared, "/dev/null"}, dir.path(), options);
    EXPECT_EQ(both.status, 0);
    std::size_t rows = 0;
    for (const std::string& written : splitlines(both.out)) {
        // What the terminal shows of the line: a carriage return goes back
        // to its start, ESC [ K clears from there to its end.
        std::string line;
        // Where the next character goes, never beyond the end of `line`: it advances by one with
        // each character placed and otherwise returns to 0.
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i] == '\r') {
                cursor = 0;
            } else if (written.compare(i, 3, "\x1b[K") == 0) {
                // For "1/4 done", a return, ESC [ K and "a\tok", the return sets the cursor to 0,
                // this empties the line, and "a\tok" is what remains.
                line.resize(cursor);
                i += 2;
            } else {
                // Without a clear, a shorter text leaves the tail of a longer one standing:
                // "abcd", a return and "xy" give "xycd". The check on " done, " below looks for
                // such a rest.
                if (cursor < line.size())
                    line[cursor] = written[i];
                else
                    line += written[i];
                ++cursor;
            }
        }
        if (line.find('\t') == std::string::npos)
            continue;
        ++rows;
        EXPECT_EQ(line.find(" done, "), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
    // The header and four rows; without this count the loop would pass even if no line held a tab.
    EXPECT_EQ(rows, 5u) << both.out;
}

} // namespace
