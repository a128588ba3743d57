#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/predictcorpus.hpp"
#include "records/target.hpp"

// The long table of predictions, one row per sample: dir and the list's
// other columns (a name that clashes with ours gets the prefix list_), then
// status (ok, "no target for its category", or why the syllable was left
// out), start (own, carried, restarted), reason (of a restart), time,
// normtime (0 at the syllable's first sample, 1 at its last), observed and
// predicted. A syllable without a curve has an empty predicted field; one
// without data one row with empty sample fields. Numbers in "%f".
// 0 when it was written (buffered: the caller flushes), else the errno
// value of the first write that failed, after which nothing is written.
int writepredictions(std::FILE* stream, const corpus& data, const std::vector<predictedsyllable>& predictions,
                     const std::vector<std::optional<target>>& targets);
