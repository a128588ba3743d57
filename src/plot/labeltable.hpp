#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "plot/figurelabels.hpp"

// The labels of a tab-separated table with a header and a dir column (a
// fits table, or the extraction's manifest), by directory name, a trailing
// slash ignored.
using labeltable = std::map<std::string, rowlabels, std::less<>>;

// The table read from `stream` by the one table reader
// (text/tablereader.hpp), or why not, in the words curvoro-plot prints
// after the table's name: "not a table with a dir column", or the reader's
// fault ("cannot read the table: REASON", "line 5 has more fields than the
// header", ...).
struct labeltableread {
    std::optional<labeltable> table;
    std::string error;
};
labeltableread readlabeltable(std::FILE* stream);

// The labels of `directory`; all empty when the table does not name it.
rowlabels labelsfor(const labeltable& table, const std::string& directory);

// Whether a row of the table names `directory`, a trailing slash ignored.
bool namesdirectory(const labeltable& table, const std::string& directory);
