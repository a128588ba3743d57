#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/valueunit.hpp"
#include "text/linereader.hpp"

// A table written by curvoro-batch, as text: its header and its rows, every
// field as written.
struct batchtablefile {
    std::vector<std::string> header;
    // As many fields as the header each.
    std::vector<std::vector<std::string>> rows;
    // With --chain: the chain's columns follow the program's own, and the
    // results are the directories' chained files (DIR/chain-output).
    bool chained = false;
    // With --joint: the chain's columns and then the joint's (chainrmse),
    // and the results are the joint files (DIR/joint-output); `chained`
    // holds too, as its rows are walked as a chain's.
    bool joint = false;
    // Where the unit's columns (unit, scale, reference) begin, after those
    // of the mode; none in a table written before they were added.
    std::optional<std::size_t> unitat;
    // Where a list's columns (--columns) begin: after the program's own;
    // the header's size without any.
    std::size_t listat = 0;
};

// The prefix of the run a row's results are in, after its directory: ""
// (its own), "chain-" or "joint-".
const char* resultprefix(const batchtablefile& table);

// A curvoro-batch table read, as curvoro-report and curvoro-samples take
// it: the table, or why not ("not a curvoro-batch table" when its first
// columns are not the program's own, dir to samplecount; otherwise the
// table reader's fault).
struct batchtableread {
    std::optional<batchtablefile> table;
    std::string error;
};

// Reads a table by the table reader's rules (tablereader.hpp) from `lines`.
batchtableread readbatchtable(linereader& lines);

// The same from the file `path`: "PATH: cannot read the table" when it
// cannot be opened or read.
batchtableread readbatchtablefile(const std::string& path);

// The unit that row `row` of the table states (readunitfields of its unit,
// scale and reference; a row whose data names none: none at scale 1). None
// at all in a table without the unit's columns, whose rows' units only
// their data files tell.
std::optional<valueunit> tablerowunit(const batchtablefile& table, const std::vector<std::string>& row);
