#pragma once

#include <optional>
#include <string>

#include "batch/batchfailure.hpp"
#include "corpus/restart.hpp"
#include "driver/fitdirectory.hpp"

// A chained fit lives beside the directory's own: it never changes
// DIR/config or DIR/output. It writes DIR/chain-config (the config's bytes
// with fields 8 to 10 replaced by the start; a syllable with its own start
// gets the config's bytes as they are), DIR/chain-data (a link to the
// directory's own data, named relative to it) and, through the fit,
// DIR/chain-output: exactly what `curvoro DIR/chain-` writes. DIR is the
// name as given, a prefix as for curvoro.

struct chainedfit {
    startdecision start;
    // configunwritable or datalinkfailed when the chained files could not
    // be laid; the fit is then not run.
    batchfailure status = batchfailure::none;
    fitreport report;
};

// Fits `directory` after `before` in its utterance (none for the first
// syllable), as decidestart says it starts. A config of fewer than ten
// fields, or data without a readable first record, goes to the fit as it
// is, for the fit to refuse.
chainedfit fitchained(const std::string& directory, const std::optional<chainlink>& before,
                      std::optional<double> maxgap);

// The start a syllable would get without looking at its files: for a name
// that cannot be fitted at all.
startdecision plannedstart(const std::optional<chainlink>& before);
