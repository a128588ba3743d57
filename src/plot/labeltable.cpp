/*
 * Indexes a table's rows by directory so that a figure's labels can be found by name. Storing and
 * both lookups pass through the same key function, which is what makes "runs/3/" and "runs/3"
 * match.
 */
#include "plot/labeltable.hpp"

#include <algorithm>
#include <vector>

#include "text/tablereader.hpp"

namespace {

std::string key(std::string directory)
{
    if (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    return directory;
}

} // namespace

labeltableread readlabeltable(std::FILE* stream)
{
    linereader lines(stream);
    tableread read = readtable(lines, "the table");
    if (!read.table)
        return {std::nullopt, std::move(read.fault)};
    const std::vector<std::string>& header = read.table->header;
    const auto dir = std::find(header.begin(), header.end(), "dir");
    if (dir == header.end())
        return {std::nullopt, "not a table with a dir column"};
    const auto column = static_cast<std::size_t>(dir - header.begin());
    labeltable table;
    // emplace keeps an existing entry, so when two rows name one directory, the first row's labels
    // stand.
    for (const std::vector<std::string>& row : read.table->rows)
        table.emplace(key(row[column]), labelsof(header, row));
    return {std::move(table), {}};
}

rowlabels labelsfor(const labeltable& table, const std::string& directory)
{
    const auto found = table.find(key(directory));
    return found == table.end() ? rowlabels{} : found->second;
}

// Tells an unnamed directory from one whose row has empty labels; labelsfor returns the same for
// both.
bool namesdirectory(const labeltable& table, const std::string& directory)
{
    return table.contains(key(directory));
}
