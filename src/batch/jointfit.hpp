#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batchoptions.hpp"
#include "corpus/restart.hpp"
#include "corpus/tableunit.hpp"
#include "corpus/utterancelist.hpp"

// A joint fit lives beside the directory's own and its chained one: it
// never changes DIR/config, DIR/output nor DIR/chain-*. It writes
// DIR/joint-config (the config's bytes with fields 8 to 10 replaced by the
// start the joint walk gave the syllable; the first of its utterance gets
// the config's bytes as they are), DIR/joint-data (a link to the
// directory's own data, named relative to it) and DIR/joint-output: the
// joint target with the curve from that start, its errors and final state,
// in the result file's form. DIR is the name as given, a prefix as for
// curvoro.

// One directory's row of a joint fit, and how it started.
struct jointrow {
    std::string row;
    bool failed = false;
    startdecision start;
};

// Fits the directories of one utterance (`entries`, in list order)
// jointly (joint/jointsearch.hpp), from their chained fit made in memory,
// with the options' penalty, and lays their joint files. A directory that
// cannot be read, or whose chained fit fails, fails here too, with the
// reason --chain would give it. `copied` is the count of list columns
// copied into each row, `listed` where the list's own unit columns stand
// among them (a row's unit is its data's, else the list's: rowunit).
std::vector<jointrow> fitjointutterance(const batchoptions& options, std::optional<double> maxgap,
                                        const std::vector<listentry>& entries, std::size_t copied,
                                        const listunitcolumns& listed);

// The rows of an utterance that could not be fitted at all, for `reason`
// (memory ran out): each fails with the start the walk decides without
// reading its files, and no unit.
std::vector<jointrow> refusedutterance(const batchoptions& options, const std::vector<listentry>& entries,
                                       std::size_t copied, std::string_view reason);
