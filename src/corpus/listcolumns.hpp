#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/tablereader.hpp"

// A list of directories given as a tab-separated table (curvoro-batch
// --columns): a header line, then one line per directory whose first field
// names it. The other columns are carried into the fits table.

// The names under which the list's other columns stand in the fits table:
// their header names, except that one equal to a column of the table's own
// gets the prefix "list_", so that no two columns share a name.
std::vector<std::string> copiedcolumnnames(const std::vector<std::string>& header,
                                           const std::vector<std::string_view>& own);

// A --columns list's header line, checked: its first field must be "dir"
// and no two names may be the same, also after the renaming above against
// reservedcolumns(). `fault` says why it cannot be a header (an empty list
// has none), in the words the tools print; empty when it can.
struct listheader {
    std::vector<std::string> copied;
    std::string fault;
};
listheader readlistheader(const std::optional<std::string>& line);

// Whether a line of a list read as directories (without --columns) is the
// header of a --columns list instead: its first field is "dir" and another
// field follows. No directory's name holds a tab (curvoro-batch refuses
// one), so such a line never names a directory.
bool islistheader(std::string_view line);

// What curvoro-batch says of a list whose first line is such a header
// when --columns was not given.
inline constexpr const char* headerwithoutcolumns =
    "the list's first line is a header (its first field dir): give --columns to read the list as a table";
