// The batch's list: the lines of the one line reader (whose cases are
// text/tablereader_test.cpp's), given a name at a time, and told from a
// list that cannot be read to its end.

#include "corpus/directorysource.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/filehandle.hpp"
#include "support/scratchdir.hpp"
#include "support/textstream.hpp"

namespace {

// Every name of a list given as text on a descriptor.
std::vector<std::string> namesof(const std::string& text)
{
    const filehandle stream = textstream(text);
    directorysource source(fileno(stream.get()));
    std::vector<std::string> names;
    while (const std::optional<std::string> name = source.next())
        names.push_back(*name);
    EXPECT_TRUE(source.complete());
    EXPECT_EQ(source.fault(), "");
    EXPECT_EQ(source.counted(), names.size());
    return names;
}

TEST(ListLines, TheLineReadersLines)
{
    EXPECT_EQ(namesof("\xEF\xBB\xBF"
                      "a/\r\n\n b/\t\r\nc/"),
              (std::vector<std::string>{"a/", " b/\t", "c/"}));
}

TEST(ListLines, LinesLongerThanARead)
{
    const std::string longname(200000, 'd');
    EXPECT_EQ(namesof("a/\n" + longname + "\nb/"), (std::vector<std::string>{"a/", longname, "b/"}));
}

// A directory given as the list: no name, not complete, and why.
TEST(ListLines, AListThatCannotBeRead)
{
    const scratchdir dir;
    const int descriptor = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    directorysource source(descriptor);
    EXPECT_EQ(source.next(), std::nullopt);
    EXPECT_FALSE(source.complete());
    EXPECT_EQ(source.fault(), "cannot read the list: Is a directory");
    close(descriptor);
}

TEST(ListLines, ALineTooLong)
{
    const filehandle stream = textstream("a/\n" + std::string(longestline + 1, 'd') + "\nb/\n");
    directorysource source(fileno(stream.get()));
    EXPECT_EQ(source.next(), "a/");
    EXPECT_EQ(source.next(), std::nullopt);
    EXPECT_FALSE(source.complete());
    EXPECT_EQ(source.fault(), "line 2 is longer than 1048576 bytes");
}

TEST(ListLines, NamedOnTheCommandLineAsGiven)
{
    directorysource source(std::vector<std::string>{"a/", "", "b/"});
    EXPECT_TRUE(source.complete());
    EXPECT_EQ(source.next(), "a/");
    EXPECT_EQ(source.next(), "");
    EXPECT_EQ(source.next(), "b/");
    EXPECT_EQ(source.next(), std::nullopt);
}

} // namespace
