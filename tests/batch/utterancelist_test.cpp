// The utterance rule and the handing out of a list's directories: which
// directories are one utterance, in which order, to which worker.

#include "batch/utterancelist.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"

namespace {

struct rulecase {
    const char* name;
    std::string before;
    std::string next;
    bool same;
};

class SameUtterance : public testing::TestWithParam<rulecase> {};

TEST_P(SameUtterance, ByTheParentAsText)
{
    EXPECT_EQ(sameutterance(GetParam().before, GetParam().next), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameUtterance,
    testing::Values(rulecase{"OneFolder", "runs/utt1/0001_ma/", "runs/utt1/0002_ma/", true},
                    rulecase{"TrailingSlashIgnored", "runs/utt1/0001_ma/", "runs/utt1/0002_ma", true},
                    rulecase{"OtherFolder", "runs/utt1/0009_ma/", "runs/utt2/0001_ma/", false},
                    rulecase{"TopLevelNames", "0001_ma/", "0002_ma/", true},
                    rulecase{"TopLevelAndAFolder", "0001_ma/", "utt/0002_ma/", false},
                    // Never resolved: the same folder written two ways is two.
                    rulecase{"DotsStayText", "runs/./utt1/a/", "runs/utt1/b/", false},
                    rulecase{"DoubleSlashStaysText", "runs//utt1/a/", "runs/utt1/b/", false}),
    casename{});

// One worker takes the list: each entry with its index, whether it begins
// an utterance, and its fields.
struct taken {
    std::size_t index;
    std::string name;
    bool first;
    std::vector<std::string> fields;

    bool operator==(const taken&) const = default;
};

std::vector<taken> takeall(std::vector<std::string> lines, bool grouped, bool columns)
{
    directorysource source(std::move(lines));
    utterancelist list(source, grouped, columns);
    utterancelist::claim mine;
    std::vector<taken> all;
    listentry entry;
    bool first = false;
    while (list.take(mine, 1000, entry, first) == utterancelist::state::entry)
        all.push_back({entry.index, entry.name, first, entry.fields});
    return all;
}

TEST(UtteranceList, ConsecutiveDirectoriesOfOneFolder)
{
    const std::vector<taken> got =
        takeall({"u1/a/", "u1/b", "u2/a/", "u1/c/", "top/", "other/"}, true, false);
    const std::vector<taken> expected = {{0, "u1/a/", true, {}}, {1, "u1/b", false, {}},
                                         {2, "u2/a/", true, {}}, {3, "u1/c/", true, {}},
                                         {4, "top/", true, {}},  {5, "other/", false, {}}};
    EXPECT_EQ(got, expected);
}

TEST(UtteranceList, UngroupedEachIsItsOwn)
{
    const std::vector<taken> got = takeall({"u1/a/", "u1/b/"}, false, false);
    const std::vector<taken> expected = {{0, "u1/a/", true, {}}, {1, "u1/b/", true, {}}};
    EXPECT_EQ(got, expected);
}

// With columns, the utterance is the first field's.
TEST(UtteranceList, ColumnsSplitAtTabs)
{
    const std::vector<taken> got = takeall({"u1/a/\tma\t1", "u1/b/\tpa", "u2/a/"}, true, true);
    const std::vector<taken> expected = {
        {0, "u1/a/", true, {"ma", "1"}}, {1, "u1/b/", false, {"pa"}}, {2, "u2/a/", true, {}}};
    EXPECT_EQ(got, expected);
}

// Two workers: the one holding an utterance gets all of it, in order; the
// other takes the next utterance meanwhile.
TEST(UtteranceList, AnUtteranceStaysWithItsWorker)
{
    directorysource source(std::vector<std::string>{"u1/a/", "u1/b/", "u2/a/", "u2/b/"});
    utterancelist list(source, true, false);
    utterancelist::claim one;
    utterancelist::claim two;
    listentry entry;
    bool first = false;
    ASSERT_EQ(list.take(one, 1000, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/a/");
    ASSERT_EQ(list.take(two, 1000, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u2/a/");
    EXPECT_TRUE(first);
    ASSERT_EQ(list.take(one, 1000, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/b/");
    EXPECT_FALSE(first);
    ASSERT_EQ(list.take(two, 1000, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u2/b/");
    EXPECT_EQ(list.take(one, 1000, entry, first), utterancelist::state::done);
    EXPECT_EQ(list.take(two, 1000, entry, first), utterancelist::state::done);
}

// No name is read past the limit: the worker waits instead.
TEST(UtteranceList, WaitsAtTheReadLimit)
{
    directorysource source(std::vector<std::string>{"u1/a/", "u1/b/", "u1/c/"});
    utterancelist list(source, true, false);
    utterancelist::claim mine;
    listentry entry;
    bool first = false;
    ASSERT_EQ(list.take(mine, 1, entry, first), utterancelist::state::entry);
    EXPECT_EQ(list.take(mine, 1, entry, first), utterancelist::state::wait);
    ASSERT_EQ(list.take(mine, 3, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/b/");
}

} // namespace
