#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A run list with a header (the extraction's runs.tsv, or a table given to
// curvoro-batch --columns): tab-separated, its first column `dir`, read by
// the one table reader (text/tablereader.hpp): a UTF-8 byte-order mark,
// carriage returns before line breaks and blank lines are dropped, a line
// shorter than the header has empty fields for the rest, and a line with
// more fields, a line too long or a read that fails refuse the list.
struct runlist {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

struct listreading {
    // Why the list was refused; empty when it was read.
    std::string error;
    runlist list;
};

// The list on `stream`, or why not (`error`, in the words the tools print
// after the list's name: "cannot read the list: REASON", "line 5 has more
// fields than the header", "the list needs a header line whose first field
// is dir", ...).
listreading readrunlist(std::FILE* stream);

// The index of the column named `name`, or -1.
int columnindex(const runlist& list, const std::string& name);
