#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "batch/batchoptions.hpp"
#include "corpus/restart.hpp"

// How a batch ended: its exit status, and the message to print for status
// 2 (a --columns list without a usable header; nothing was fitted, no table
// written) and for a list that could not be read to its end (status 1).
// With status 1, `writeerror` may hold the errno value of a write that
// failed, of the file `unwritten` or, when that is empty, of the table.
struct batchoutcome {
    int status = 0;
    std::string refusal;
    int writeerror = 0;
    std::string unwritten{};
};

// Fits every directory of the batch, `options.jobs` at a time, each exactly
// as curvoro would (its result file replaced as a whole), and writes the
// table to `table` in the order of the list whatever the number of jobs.
// With options.chain the directories of an utterance are fitted one after
// another, each starting from the state the one before ended in, into the
// chained files beside the directory's own (see chainfit.hpp). The list
// comes from the descriptor `lines` when the options name no directory; it
// is read by a thread of its own, so a slow writer never holds a fit or a
// finished row back. With `progress`, a progress line goes there.
//
// Once `stopsignal` holds a signal number, no further directory is started,
// even while the list's writer is silent: the fits under way are finished
// and their rows printed. A write of the table that fails (a full disk, a
// closed pipe) stops the run in the same way, without a row more: runbatch
// then stores -1 into `stopsignal` (when given) for the list's reader.
//
// A list that cannot be read to its end (a read that fails, a line too
// long) ends where it stops: the directories read before are fitted and
// their rows printed, then status 1 with the message "standard input:
// cannot read the list: REASON" (or the line refused). One whose first
// line cannot be read gets no table at all.
//
// Status 0 when every directory was fitted, 1 otherwise or when the table
// could not be written (writeerror says why), and 128 plus the signal
// number when stopped by a signal. With `chained`, a chained run counts there
// how its syllables started and the gap limit it used: options.maxgap when
// --max-gap was given, otherwise the default (chainmaxgap()).
batchoutcome runbatch(const batchoptions& options, int lines, std::FILE* table, std::FILE* progress,
                      std::atomic<int>* stopsignal = nullptr, startcounts* chained = nullptr);
