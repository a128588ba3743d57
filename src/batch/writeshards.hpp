#pragma once

#include "batch/batchoptions.hpp"
#include "batch/runbatch.hpp"

// curvoro-batch --shards N: reads the list from the descriptor `lines` with
// the line rule of every list (text/linereader.hpp) and writes shard.000
// to shard.N-1 in the current folder (see corpus/shards.hpp), every one of
// them, empty ones included; with --columns each begins with the list's
// header. Nothing is fitted.
// Status 1 with the message for an empty list, a list that cannot be read
// to its end (none is written then) or a shard that cannot be written, 2
// for a refused --columns header.
batchoutcome writeshards(const batchoptions& options, int lines);
