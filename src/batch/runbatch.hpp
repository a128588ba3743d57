#pragma once

#include <atomic>
#include <cstdio>

#include "batch/batchoptions.hpp"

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
// signal number when stopped.
int runbatch(const batchoptions& options, int lines, std::FILE* table, std::FILE* progress,
             const std::atomic<int>* stopsignal = nullptr);
