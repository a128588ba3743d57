#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A table written by curvoro-batch, as text: its header and its rows, every
// field as written.
struct batchtablefile {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // With --chain: the chain's columns follow the program's own, and the
    // results are the directories' chained files (DIR/chain-output).
    bool chained = false;
};

// Reads a tab-separated table and takes it when its first columns are
// curvoro-batch's own (dir to samplecount); empty otherwise. Rows are
// padded or cut to the header's width.
std::optional<batchtablefile> readbatchtable(std::FILE* stream);

// A curvoro-batch table read from its file, as curvoro-report and
// curvoro-samples take it: the table, or why not ("F: cannot read the
// table", "not a curvoro-batch table").
struct batchtableread {
    std::optional<batchtablefile> table;
    std::string error;
};
batchtableread readbatchtablefile(const std::string& path);
