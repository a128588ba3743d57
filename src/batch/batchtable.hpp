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

// The row of a directory that was fitted: `report.figures` and its sample
// count, with status "ok".
std::string fittedrow(const std::string& directory, const fitreport& report,
                      const std::vector<std::string_view>& extra = {});

// The row of a directory without a fit: `reason` in the status column.
// Tabs, line breaks and NUL bytes of the name are written as \t, \n, \r
// and \0, so that the row stays one row.
std::string failedrow(const std::string& directory, std::string_view reason,
                      const std::vector<std::string_view>& extra = {});
