#include "corpus/batchtablefile.hpp"

#include "corpus/tablecolumns.hpp"
#include "text/tablereader.hpp"

namespace {

batchtableread batchtableof(tableread reading)
{
    if (!reading.table)
        return {std::nullopt, std::move(reading.fault)};
    texttable& read = *reading.table;
    const std::vector<std::string_view>& own = tablecolumns();
    if (read.header.size() < own.size())
        return {std::nullopt, "not a curvoro-batch table"};
    for (std::size_t i = 0; i < own.size(); ++i)
        if (read.header[i] != own[i])
            return {std::nullopt, "not a curvoro-batch table"};
    batchtablefile table;
    table.chained = read.header.size() > own.size() && read.header[own.size()] == chaincolumns().front();
    const std::size_t jointat = own.size() + chaincolumns().size();
    table.joint =
        table.chained && read.header.size() > jointat && read.header[jointat] == jointcolumns().front();
    table.header = std::move(read.header);
    table.rows = std::move(read.rows);
    return {std::move(table), {}};
}

} // namespace

const char* resultprefix(const batchtablefile& table)
{
    if (table.joint)
        return "joint-";
    return table.chained ? "chain-" : "";
}

batchtableread readbatchtable(linereader& lines)
{
    return batchtableof(readtable(lines, "the table"));
}

batchtableread readbatchtablefile(const std::string& path)
{
    return batchtableof(readtablefile(path, "the table"));
}
