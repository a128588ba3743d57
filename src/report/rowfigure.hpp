#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/fitresult.hpp"
#include "records/valueunit.hpp"
#include "report/fitflags.hpp"

// What the report shows of one row's directory beside the table's figures.
struct rowfigure {
    // "ok", or why the row's figure cannot be trusted, one of the report's
    // flags: "directory is gone", "data file is malformed", "inputs refused:
    // " and curvoro's message, "no result file", "result file is
    // malformed", or "stale: DIR/output holds another fit than the table's"
    // (DIR/chain-output, DIR/joint-output: the result's files name them).
    std::string state = "ok";
    // The last of these: another run (or curvoro itself) wrote the files
    // again since the table, so that they no longer hold the row's fit.
    bool stale = false;
    std::vector<float> times;
    std::vector<float> observed;
    // The unit the data file's header names (none: no name).
    valueunit unit;
    // The result file, when it holds a valid result and the row's fit.
    std::optional<savedresult> result;
    // What the report flags of the fit (grid edges, onset jumps, ...).
    fitflags flags;
    // A chained row's carried start, this many semitones from the first
    // observed value, when more than startjumpthreshold.
    std::optional<double> jump;
};

// Reads `directory`'s config, data and output (the directory as named, a
// prefix as for curvoro: "DIR/chain-" for a chained table's row) for a
// table row (its fields, dir to samplecount first, then with `chained` the
// chain's). The inputs are read and refused as curvoro reads them. Never
// fails: a missing, malformed or refused file is told in `state`, and so
// is a row whose files another run has written since: an ok row is stale
// when the result file no longer holds its figures (the first four lines,
// as the table's text reads) or, chained, the config no longer starts
// where the row's fit started (startlevel, startvelocity and
// startacceleration against the config's last three numbers).
rowfigure readrowfigure(const std::string& directory, const std::vector<std::string>& row,
                        bool chained = false);
