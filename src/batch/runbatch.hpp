#pragma once

#include <cstdio>

#include "batch/batchoptions.hpp"

// Fits every directory of the batch, `options.jobs` at a time, each exactly
// as curvoro would, and writes the table to `table` in the order of the
// list whatever the number of jobs. The list comes from `lines` when the
// options name no directory. With `progress`, a progress line goes there.
// Returns 0 when every directory was fitted, 1 otherwise.
int runbatch(const batchoptions& options, std::FILE* lines, std::FILE* table, std::FILE* progress);
