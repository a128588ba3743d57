// The utterance rule and the handing out of a list's directories: which
// directories are one utterance, in which order, to which worker.

#include "corpus/utterancelist.hpp"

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
    utterancelist list(grouped, columns);
    for (std::string& line : lines)
        list.add(std::move(line));
    list.end();
    utterancelist::claim mine;
    std::vector<taken> all;
    listentry entry;
    bool first = false;
    while (list.take(mine, entry, first) == utterancelist::state::entry)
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
    utterancelist list(true, false);
    for (const char* line : {"u1/a/", "u1/b/", "u2/a/", "u2/b/"})
        list.add(line);
    list.end();
    utterancelist::claim one;
    utterancelist::claim two;
    listentry entry;
    bool first = false;
    ASSERT_EQ(list.take(one, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/a/");
    ASSERT_EQ(list.take(two, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u2/a/");
    EXPECT_TRUE(first);
    ASSERT_EQ(list.take(one, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/b/");
    EXPECT_FALSE(first);
    ASSERT_EQ(list.take(two, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u2/b/");
    EXPECT_EQ(list.take(one, entry, first), utterancelist::state::done);
    EXPECT_EQ(list.take(two, entry, first), utterancelist::state::done);
}

// A worker waits for lines still to come: for its utterance's next one,
// or for another utterance.
TEST(UtteranceList, WaitsForTheList)
{
    utterancelist list(true, false);
    utterancelist::claim mine;
    utterancelist::claim other;
    listentry entry;
    bool first = false;
    EXPECT_EQ(list.take(mine, entry, first), utterancelist::state::wait);
    list.add("u1/a/");
    ASSERT_EQ(list.take(mine, entry, first), utterancelist::state::entry);
    EXPECT_EQ(list.take(mine, entry, first), utterancelist::state::wait);
    EXPECT_EQ(list.take(other, entry, first), utterancelist::state::wait);
    list.add("u1/b/");
    ASSERT_EQ(list.take(mine, entry, first), utterancelist::state::entry);
    EXPECT_EQ(entry.name, "u1/b/");
    EXPECT_EQ(list.added(), 2u);
    list.end();
    EXPECT_TRUE(list.ended());
    EXPECT_EQ(list.take(mine, entry, first), utterancelist::state::done);
    EXPECT_EQ(list.take(other, entry, first), utterancelist::state::done);
}

} // namespace
