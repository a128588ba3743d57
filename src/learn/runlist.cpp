/*
 * Reads a run list through readtable and refuses one that the column lookups could not use: no dir
 * column in front, a repeated name, or no rows. A refusal sets `error`, which callers must test
 * first, since `list` may already be filled by then.
 */
#include "learn/runlist.hpp"

#include <algorithm>
#include <set>

#include "text/tablereader.hpp"

listreading readrunlist(std::FILE* stream)
{
    listreading reading;
    linereader lines(stream);
    tableread table = readtable(lines, "the list");
    if (!table.table) {
        reading.error = std::move(table.fault);
        return reading;
    }
    runlist& list = reading.list;
    list.header = std::move(table.table->header);
    list.rows = std::move(table.table->rows);
    if (list.header.empty() || list.header.front() != "dir") {
        reading.error = "the list needs a header line whose first field is dir";
        return reading;
    }
    // The set drops repeats: a header dir, unit, unit gives 2 names for 3 fields. columnindex
    // would find only the first of the two.
    const std::set<std::string> names(list.header.begin(), list.header.end());
    if (names.size() != list.header.size()) {
        reading.error = "the list's header names a column twice";
        return reading;
    }
    if (list.rows.empty())
        reading.error = "the list names no directory";
    return reading;
}

int columnindex(const runlist& list, const std::string& name)
{
    const auto found = std::find(list.header.begin(), list.header.end(), name);
    return found == list.header.end() ? -1 : static_cast<int>(found - list.header.begin());
}
