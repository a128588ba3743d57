/*
 * Checks how a list's extra columns are named beside the table's own, and when a line is taken for
 * a list's header.
 */
#include "corpus/listcolumns.hpp"

#include <gtest/gtest.h>

#include "batch/batchtable.hpp"

namespace {

TEST(ListColumns, NamesTakenByTheTableGetAPrefix)
{
    std::vector<std::string_view> own = tablecolumns();
    own.push_back("start");
    // The dir column is dropped; start and rate are taken, so they get the prefix, while file and
    // end stay.
    EXPECT_EQ(copiedcolumnnames({"dir", "file", "start", "rate", "end"}, own),
              (std::vector<std::string>{"file", "list_start", "list_rate", "end"}));
}

// A list line read without --columns that is a --columns header instead.
TEST(ListColumns, HeaderAmongDirectories)
{
    EXPECT_TRUE(islistheader("dir\tlabel"));
    EXPECT_TRUE(islistheader("dir\t"));
    // Without a tab after it, dir may be a directory of that name.
    EXPECT_FALSE(islistheader("dir"));
    EXPECT_FALSE(islistheader("dir/"));
    EXPECT_FALSE(islistheader("dirs\tlabel"));
    EXPECT_FALSE(islistheader("Dir\tlabel"));
    EXPECT_FALSE(islistheader("runs/dir\tlabel"));
    EXPECT_FALSE(islistheader(""));
}

} // namespace
