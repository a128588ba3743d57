// The list reader's lines: what a name is, whatever wrote the list.

#include "corpus/directorysource.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/filehandle.hpp"
#include "support/casename.hpp"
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
    EXPECT_EQ(source.counted(), names.size());
    return names;
}

struct linecase {
    const char* name;
    std::string text;
    std::vector<std::string> names;
};

class ListLines : public testing::TestWithParam<linecase> {};

TEST_P(ListLines, NamesAsWritten)
{
    EXPECT_EQ(namesof(GetParam().text), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListLines,
                         testing::Values(linecase{"OnePerLine", "a/\nb/\n", {"a/", "b/"}},
                                         linecase{"LastLineWithoutBreak", "a/\nb/", {"a/", "b/"}},
                                         linecase{
                                             "CarriageReturnsBeforeTheBreak", "a/\r\nb/\r\n", {"a/", "b/"}},
                                         linecase{"BlankLinesSkipped", "\na/\n\n\r\nb/\n\n", {"a/", "b/"}},
                                         // Only the return before the break goes; spaces and
                                         // other returns are part of a name.
                                         linecase{"SpacesKept", " a b/ \n", {" a b/ "}},
                                         linecase{"InnerReturnKept", "a\rb/\n", {"a\rb/"}},
                                         linecase{"Tabs", "a/\tx\ty\n", {"a/\tx\ty"}},
                                         // A byte-order mark is dropped at the start only.
                                         linecase{"ByteOrderMark",
                                                  "\xEF\xBB\xBF"
                                                  "a/\r\nb/\r\n",
                                                  {"a/", "b/"}},
                                         linecase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
                                         linecase{"ByteOrderMarkLater",
                                                  "a/\n\xEF\xBB\xBF"
                                                  "b/\n",
                                                  {"a/", "\xEF\xBB\xBF"
                                                         "b/"}},
                                         linecase{"ShortFirstLine", "\xEF\n", {"\xEF"}},
                                         linecase{"Empty", "", {}}, linecase{"BreaksOnly", "\n\n\r\n", {}}),
                         casename{});

TEST(ListLines, LinesLongerThanARead)
{
    const std::string longname(200000, 'd');
    EXPECT_EQ(namesof("a/\n" + longname + "\nb/"), (std::vector<std::string>{"a/", longname, "b/"}));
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
