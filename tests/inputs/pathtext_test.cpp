/*
 * Checks two functions that split a directory path purely as text: parentof keeps what precedes
 * the last component, slash included, and lastcomponent returns that component without a slash.
 */
#include "inputs/pathtext.hpp"

#include <gtest/gtest.h>

#include "support/casename.hpp"

namespace {

struct parentcase {
    const char* name;
    std::string directory;
    std::string parent;
};

class ParentOf : public testing::TestWithParam<parentcase> {};

TEST_P(ParentOf, LastComponentRemovedAsText)
{
    // Parent and last component together give the path back, less any trailing slash: "runs/utt1/"
    // and "0001_ma".
    EXPECT_EQ(parentof(GetParam().directory), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParentOf,
                         testing::Values(parentcase{"TrailingSlash", "runs/utt1/0001_ma/", "runs/utt1/"},
                                         parentcase{"NoTrailingSlash", "runs/utt1/0002_ma", "runs/utt1/"},
                                         parentcase{"TopLevel", "0001_ma/", ""},
                                         parentcase{"Absolute", "/0001_ma/", "/"},
                                         // Never resolved: these are different parents.
                                         parentcase{"DotsStayText", "runs/./utt1/../x/", "runs/./utt1/../"},
                                         parentcase{"Empty", "", ""}),
                         casename{});

TEST(LastComponent, TrailingSlashIgnored)
{
    EXPECT_EQ(lastcomponent("runs/utt1/0001_ma/"), "0001_ma");
    EXPECT_EQ(lastcomponent("runs/utt1/0002_ma"), "0002_ma");
    EXPECT_EQ(lastcomponent("0001_ma/"), "0001_ma");
    // With no component to return, a bare slash and an empty path both give an empty string, not
    // an error.
    EXPECT_EQ(lastcomponent("/"), "");
    EXPECT_EQ(lastcomponent(""), "");
}

} // namespace
