#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/fitdirectory.hpp"

// The summary table: tab-separated, one header line, one row per directory.
// Numbers are in the result file's own forms ("%f", and "%d" for the
// count); a failed directory has empty number fields. Columns of the
// caller's own (such as the start of a chained syllable) follow the
// program's columns, in the order given.

// The names of the table's own columns, "dir" to "samplecount".
const std::vector<std::string_view>& tablecolumns();

std::string tableheader(const std::vector<std::string_view>& extra = {});

// The row of a directory that was fitted, or failed with `report.status`.
std::string tablerow(const std::string& directory, const fitreport& report,
                     const std::vector<std::string_view>& extra = {});

// Whether a directory name can stand in a row and name a path: no tab, no
// line break, no NUL byte.
bool fitsinrow(const std::string& directory);

// The row of a directory whose name cannot stand in a row, with the name's
// tabs, line breaks and NUL bytes written as \t, \n, \r and \0.
std::string refusedrow(const std::string& directory, const std::vector<std::string_view>& extra = {});
