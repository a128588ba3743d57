#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A run list with a header (the extraction's runs.tsv, or a table given to
// curvoro-batch --columns): tab-separated, its first column `dir`. A UTF-8
// byte-order mark, carriage returns before line breaks and blank lines are
// dropped. A line shorter than the header has empty fields for the rest.
struct runlist {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

struct listreading {
    // Why the list was refused; empty when it was read.
    std::string error;
    runlist list;
};

listreading readrunlist(std::FILE* stream);

// The index of the column named `name`, or -1.
int columnindex(const runlist& list, const std::string& name);
