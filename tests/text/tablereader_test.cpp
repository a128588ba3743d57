// The one reader of every tab-separated text our tools read: the line rule
// and the table's fields, each on one table of cases, then reads that fail.

#include "text/tablereader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/filehandle.hpp"
#include "support/casename.hpp"
#include "support/scratchdir.hpp"
#include "support/textstream.hpp"

namespace {

// Every line `reader` gives, and the message it ends with ("" at the end).
std::pair<std::vector<std::string>, std::string> readall(linereader& reader)
{
    std::vector<std::string> lines;
    std::string line;
    lineread got;
    while ((got = reader.next(line)) == lineread::line)
        lines.push_back(line);
    std::string line2;
    EXPECT_EQ(reader.next(line2), got) << "the reader ended and then went on";
    return {lines, linefault(got, reader, "the list")};
}

const std::string longline(longestline, 'x');

struct linecase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    // The message it ends with; empty at the end.
    std::string ending;
    // The number of the last line read: given, skipped or refused.
    std::size_t number;
};

class LineRule : public testing::TestWithParam<linecase> {};

// The same lines from a descriptor (the batch's list on a pipe) and from a
// stdio stream (a file the tools opened).
TEST_P(LineRule, LinesAsWritten)
{
    const linecase& c = GetParam();
    const filehandle stream = textstream(c.text);
    linereader fromstream(stream.get());
    EXPECT_EQ(readall(fromstream), std::pair(c.lines, c.ending));
    EXPECT_EQ(fromstream.number(), c.number);

    const filehandle again = textstream(c.text);
    linereader fromdescriptor(fileno(again.get()));
    EXPECT_EQ(readall(fromdescriptor), std::pair(c.lines, c.ending));
    EXPECT_EQ(fromdescriptor.number(), c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRule,
    testing::Values(
        linecase{"OnePerLine", "a/\nb/\n", {"a/", "b/"}, "", 2},
        linecase{"LastLineWithoutBreak", "a/\nb/", {"a/", "b/"}, "", 2},
        linecase{"CarriageReturnsBeforeTheBreak", "a/\r\nb/\r\n", {"a/", "b/"}, "", 2},
        linecase{"CarriageReturnAtTheEnd", "a/\r\nb/\r", {"a/", "b/"}, "", 2},
        // Blank lines are skipped wherever they stand, and counted.
        linecase{"BlankLinesSkipped", "\na/\n\n\r\nb/\n\n", {"a/", "b/"}, "", 6},
        linecase{"TrailingBlankLine", "a/\n\n", {"a/"}, "", 2},
        // Only the return before the break goes; spaces, tabs, other
        // returns and NUL bytes are part of a line.
        linecase{"SpacesKept", " a b/ \n", {" a b/ "}, "", 1},
        linecase{"InnerReturnKept", "a\rb/\n", {"a\rb/"}, "", 1},
        linecase{"TwoReturnsKeepOne", "a/\r\r\n", {"a/\r"}, "", 1},
        linecase{"Tabs", "a/\tx\ty\n", {"a/\tx\ty"}, "", 1}, linecase{"TabsOnly", "\t\n", {"\t"}, "", 1},
        linecase{"NulKept", std::string("a\0b/\n", 5), {std::string("a\0b/", 4)}, "", 1},
        linecase{"NotUtf8Kept", "\xFF\xFE\n", {"\xFF\xFE"}, "", 1},
        // A byte-order mark is dropped at the start only.
        linecase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "a/\r\nb/\r\n",
                 {"a/", "b/"},
                 "",
                 2},
        linecase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}, "", 0},
        linecase{"ByteOrderMarkThenBlank", "\xEF\xBB\xBF\r\na/\n", {"a/"}, "", 2},
        linecase{"ByteOrderMarkLater",
                 "a/\n\xEF\xBB\xBF"
                 "b/\n",
                 {"a/", "\xEF\xBB\xBF"
                        "b/"},
                 "",
                 2},
        linecase{"ShortFirstLine", "\xEF\n", {"\xEF"}, "", 1}, linecase{"Empty", "", {}, "", 0},
        linecase{"BreaksOnly", "\n\n\r\n", {}, "", 3},
        // The longest line taken, with its return too; one byte more is
        // refused with its number, whether its break has come or not.
        linecase{"LongestLine", "a/\n" + longline + "\r\nb/\n", {"a/", longline, "b/"}, "", 3},
        linecase{"LongestLastLine", "a/\n" + longline, {"a/", longline}, "", 2},
        linecase{
            "LineTooLong", "a/\n\n" + longline + "x\nb/\n", {"a/"}, "line 3 is longer than 1048576 bytes", 3},
        linecase{
            "LastLineTooLong", "a/\n" + longline + "x", {"a/"}, "line 2 is longer than 1048576 bytes", 2},
        linecase{"LineTooLongWithoutEnd",
                 "a/\n" + longline + longline,
                 {"a/"},
                 "line 2 is longer than 1048576 bytes",
                 2}),
    casename{});

struct tablecase {
    const char* name;
    std::string text;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> lines;
    std::string fault;
};

class TableRule : public testing::TestWithParam<tablecase> {};

TEST_P(TableRule, FieldsCountedAgainstTheHeader)
{
    const tablecase& c = GetParam();
    const filehandle stream = textstream(c.text);
    linereader lines(stream.get());
    const tableread read = readtable(lines, "the table");
    EXPECT_EQ(read.fault, c.fault);
    ASSERT_EQ(read.table.has_value(), c.fault.empty());
    if (!read.table)
        return;
    EXPECT_EQ(read.table->header, c.header);
    EXPECT_EQ(read.table->rows, c.rows);
    EXPECT_EQ(read.table->lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableRule,
    testing::Values(
        tablecase{"HeaderAndRows",
                  "dir\ttone\na/\t1\nb/\t2\n",
                  {"dir", "tone"},
                  {{"a/", "1"}, {"b/", "2"}},
                  {2, 3},
                  ""},
        // Stored files from Windows tools: a mark, CRLF, a blank last line.
        tablecase{"WrittenOnWindows",
                  "\xEF\xBB\xBF"
                  "dir\ttone\r\na/\t1\r\n\r\n",
                  {"dir", "tone"},
                  {{"a/", "1"}},
                  {2},
                  ""},
        tablecase{"BlankBeforeTheHeader", "\n\ndir\ttone\na/\t1\n", {"dir", "tone"}, {{"a/", "1"}}, {4}, ""},
        // Fewer fields: empty ones for the rest, as a spreadsheet drops
        // empty columns at the end of a row.
        tablecase{"FewerFieldsPadded",
                  "dir\ttone\tfile\na/\t1\nb/\n",
                  {"dir", "tone", "file"},
                  {{"a/", "1", ""}, {"b/", "", ""}},
                  {2, 3},
                  ""},
        tablecase{"EmptyFieldsKept",
                  "dir\ttone\tfile\na/\t\tx\n\t\t\n",
                  {"dir", "tone", "file"},
                  {{"a/", "", "x"}, {"", "", ""}},
                  {2, 3},
                  ""},
        // More fields than names: refused with the line's number.
        tablecase{"MoreFieldsRefused",
                  "dir\ttone\na/\t1\n\nb/\t2\tx\n",
                  {},
                  {},
                  {},
                  "line 4 has more fields than the header"},
        tablecase{"TrailingTabRefused",
                  "dir\ttone\na/\t1\t\n",
                  {},
                  {},
                  {},
                  "line 2 has more fields than the header"},
        tablecase{"HeaderOnly", "dir\ttone", {"dir", "tone"}, {}, {}, ""},
        tablecase{"Empty", "", {}, {}, {}, ""},
        tablecase{
            "RowTooLong", "dir\n" + longline + "x\n", {}, {}, {}, "line 2 is longer than 1048576 bytes"}),
    casename{});

// A read that fails is told from the end of the text, whatever reads it.
TEST(ReadFault, ADirectoryIsNoText)
{
    const scratchdir dir;
    const int descriptor = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    linereader fromdescriptor(descriptor);
    EXPECT_EQ(readall(fromdescriptor),
              std::pair(std::vector<std::string>{}, std::string("cannot read the list: Is a directory")));
    close(descriptor);

    const filehandle stream = openfile(dir.path().string(), "r");
    ASSERT_TRUE(stream);
    linereader fromstream(stream.get());
    EXPECT_EQ(readall(fromstream),
              std::pair(std::vector<std::string>{}, std::string("cannot read the list: Is a directory")));

    EXPECT_EQ(readtablefile(dir.path().string(), "the table").fault,
              dir.path().string() + ": cannot read the table: Is a directory");
}

// A read that fails after lines were given: a descriptor that would block
// (a pipe without the O_NONBLOCK a reader expects) fails with EAGAIN once
// the lines sent are taken; the line cut off is not given.
TEST(ReadFault, AfterLines)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    const std::string sent = "a/\nb/\nc";
    ASSERT_EQ(write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    linereader reader(ends[0]);
    const auto [lines, ending] = readall(reader);
    EXPECT_EQ(lines, (std::vector<std::string>{"a/", "b/"}));
    EXPECT_EQ(reader.error(), EAGAIN);
    EXPECT_EQ(ending, std::string("cannot read the list: ") + std::strerror(EAGAIN));
    close(ends[0]);
    close(ends[1]);
}

TEST(ReadFault, AFileThatIsNotThere)
{
    const scratchdir dir;
    const std::string missing = (dir.path() / "missing.tsv").string();
    const tableread read = readtablefile(missing, "the table");
    EXPECT_FALSE(read.table);
    EXPECT_EQ(read.fault, missing + ": cannot read the table");
}

TEST(TableFields, BetweenTabs)
{
    EXPECT_EQ(splitfields("a/\tx\t\ty"), (std::vector<std::string>{"a/", "x", "", "y"}));
    EXPECT_EQ(splitfields("a/"), (std::vector<std::string>{"a/"}));
    EXPECT_EQ(splitfields("a/\t"), (std::vector<std::string>{"a/", ""}));
    EXPECT_EQ(splitfields(""), (std::vector<std::string>{""}));
}

} // namespace
