#include "corpus/shards.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"

namespace {

struct shardcase {
    const char* name;
    std::vector<std::string> names;
    std::size_t count;
    std::vector<std::size_t> starts;
};

class Shards : public testing::TestWithParam<shardcase> {};

TEST_P(Shards, ContiguousAndNeverInsideAnUtterance)
{
    EXPECT_EQ(shardstarts(GetParam().names, GetParam().count), GetParam().starts);
}

const std::vector<std::string> six{"a/1/", "a/2/", "b/1/", "c/1/", "c/2/", "c/3/"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Shards,
    testing::Values(shardcase{"One", six, 1, {0}},
                    // Places 0, 2 and 3 begin utterances; each opens the
                    // shard its place falls into: 3 of 6 is shard 1 of 2,
                    // 2 of 6 shard 1 of 3, and 3 of 6 stays there.
                    shardcase{"Two", six, 2, {0, 3}}, shardcase{"Three", six, 3, {0, 2, 6}},
                    // An utterance longer than a shard leaves the shards
                    // it spans empty, at their place.
                    shardcase{"MoreShardsThanUtterances", six, 6, {0, 2, 2, 3, 6, 6}},
                    shardcase{"OneLongUtterance", {"u/1/", "u/2/", "u/3/"}, 3, {0, 3, 3}},
                    shardcase{"OneName", {"a/"}, 4, {0, 1, 1, 1}},
                    // The parent is the name without its last component,
                    // its trailing slash ignored.
                    shardcase{"WithoutSlashes", {"u/1", "u/2/", "v/1"}, 2, {0, 2}}),
    casename{});

} // namespace
