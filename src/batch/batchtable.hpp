#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "corpus/tablecolumns.hpp"
#include "driver/fitdirectory.hpp"

// The summary table: tab-separated, one header line, one row per directory.
// Numbers are in the result file's own forms ("%f", and "%d" for the
// count); a failed directory has empty number fields. The columns are
// named in corpus/tablecolumns.hpp: the table's own, with --chain the
// chain's, then the caller's (a list's columns, already renamed).

// The chain's fields of a row: the start as decided and, for a fitted
// directory, the start state and its jump (empty otherwise).
std::vector<std::string> chainfields(std::string_view kind, std::string_view reason, const fitreport* fitted);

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
