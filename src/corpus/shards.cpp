/*
 * Cuts a list into contiguous shards, moving each cut to the first utterance boundary at or after
 * its even share.
 */
#include "corpus/shards.hpp"

#include <algorithm>

#include "corpus/utterancelist.hpp"

std::vector<std::size_t> shardstarts(const std::vector<std::string>& names, std::size_t count)
{
    // A shard that no boundary reaches keeps the list's end as its start and is empty.
    std::vector<std::size_t> starts(count, names.size());
    starts.front() = 0;
    std::size_t shard = 0;
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (sameutterance(names[i - 1], names[i]))
            continue;
        // The shard this place in the list falls into.
        const std::size_t wanted = std::min(i * count / names.size(), count - 1);
        // One boundary may open several shards: with 10 names, 3 shards and the only boundary at
        // 7, wanted is 7 * 3 / 10 = 2, so shards 1 and 2 both start at 7 and shard 1 is empty.
        while (shard < wanted)
            starts[++shard] = i;
    }
    return starts;
}
