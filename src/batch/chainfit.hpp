#pragma once

#include <optional>
#include <string>

#include "batch/batchfailure.hpp"
#include "corpus/restart.hpp"
#include "driver/fitdirectory.hpp"
#include "files/readfirstrecord.hpp"

// A chained fit lives beside the directory's own: it never changes
// DIR/config or DIR/output. It writes DIR/chain-config (the config's bytes
// with fields 8 to 10 replaced by the start; a syllable with its own start
// gets the config's bytes as they are), DIR/chain-data (a link to the
// directory's own data, named relative to it) and, through the fit,
// DIR/chain-output: exactly what `curvoro DIR/chain-` writes. DIR is the
// name as given, a prefix as for curvoro.

struct chainedfit {
    // configunwritable or datalinkfailed when the chained files could not
    // be laid; the fit is then not run.
    batchfailure status = batchfailure::none;
    fitreport report;
};

// The first record of DIR/data, read as the data reader reads it: what the
// chain walk sees of the syllable before its step (its first time), and
// the value a restarted config starts from, as written. None when the data
// cannot be opened or has no first record.
std::optional<firstrecord> firstrecordof(const std::string& directory);

// Fits `directory` as the chain walk started it (walkchain: `start` after
// `before`, none for the first syllable of its utterance): an own start
// keeps the config's bytes, a carried one writes the final state before as
// its result file's text (carriedtext), a restarted one the first record's
// value as written and velocity and acceleration 0. A config of fewer than
// ten fields, or data without a first record (`first` none), goes to the
// fit as it is, for the fit to refuse.
chainedfit fitchained(const std::string& directory, const startdecision& start,
                      const std::optional<chainlink>& before, const std::optional<firstrecord>& first);
