#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "batch/batchoptions.hpp"

// How the syllables of a chained run started, and the gap limit it used.
struct chaincounts {
    std::size_t own = 0, carried = 0;
    std::size_t failed = 0, nonfinite = 0, gap = 0;
    std::optional<double> maxgap;
};

// One line on a chained run's starts and restarts by reason, without a line
// break: "chained 85 syllables: 5 own, 52 carried, 28 restarted (failed 0,
// nonfinite 0, gap 28; gap limit 0.03 s)" ("gap limit none" without one).
std::string chainsummary(const chaincounts& counts);

// Fits every directory of the batch, `options.jobs` at a time, each exactly
// as curvoro would (its result file replaced as a whole), and writes the
// table to `table` in the order of the list whatever the number of jobs.
// With options.chain the directories of an utterance are fitted one after
// another, each starting from the state the one before ended in. The list
// comes from the descriptor `lines` when the options name no directory.
// With `progress`, a progress line goes there.
//
// Once `stopsignal` holds a signal number, no further directory is started:
// the fits under way are finished and their rows printed.
//
// Returns 0 when every directory was fitted, 1 otherwise, and 128 plus the
// signal number when stopped. With `chained`, a chained run counts there
// how its syllables started.
int runbatch(const batchoptions& options, int lines, std::FILE* table, std::FILE* progress,
             const std::atomic<int>* stopsignal = nullptr, chaincounts* chained = nullptr);
