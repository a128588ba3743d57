#pragma once

#include "batch/batchoptions.hpp"
#include "batch/runbatch.hpp"

// curvoro-batch --shards N: reads the list from the descriptor `lines` with
// the line rule of every list (text/linereader.hpp) and writes shard.000
// to shard.N-1 in the current folder (see corpus/shards.hpp), every one of
// them, empty ones included; with --columns each begins with the list's
// header. Nothing is fitted.
// Status 1 with the message for an empty list or a list that cannot be
// read to its end (none is written then), or with the shard that could not
// be written and why (the shards before it are written, each whole); 2 for
// a refused --columns header.
batchoutcome writeshards(const batchoptions& options, int lines);
