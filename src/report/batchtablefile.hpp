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
