#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A list cut into shards for separate runs (a cluster's job array), so that
// the shards' tables, put one after another, are the table of one run of the
// whole list: each shard is a contiguous stretch of the list, and no shard
// cuts an utterance (see sameutterance), so --chain fits every shard as it
// would fit the whole list.

// Where each of `count` shards begins among `names` (the list's
// directories, in order, as the list reader gives them): count indices,
// non-decreasing, the first 0; shard k runs from its own index to the next
// one (or the end). An utterance begins a new shard when its place in the
// list falls into a later one, so shards are of about equal length; some
// may be empty. `count` is at least 1.
std::vector<std::size_t> shardstarts(const std::vector<std::string>& names, std::size_t count);
