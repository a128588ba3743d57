/*
 * Recognises a batch table by its header and notes where its groups of columns begin. Both readers
 * pass the table reader's result through batchtableof(), which walks the header from left to
 * right: own columns, chain, joint, unit, then the list's. The offsets found there are what
 * tablerowunit() later uses to index a row.
 */
#include "corpus/batchtablefile.hpp"

#include <algorithm>

#include "corpus/tablecolumns.hpp"
#include "corpus/tableunit.hpp"
#include "text/tablereader.hpp"

namespace {

// Whether `names` stand in the header from `at` on.
bool standat(const std::vector<std::string>& header, std::size_t at,
             const std::vector<std::string_view>& names)
{
    // Keeps the loop below inside a header that ends early.
    if (header.size() < at + names.size())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (header[at + i] != names[i])
            return false;
    return true;
}

batchtableread batchtableof(tableread reading)
{
    if (!reading.table)
        return {std::nullopt, std::move(reading.fault)};
    texttable& read = *reading.table;
    const std::vector<std::string_view>& own = tablecolumns();
    if (!standat(read.header, 0, own))
        return {std::nullopt, "not a curvoro-batch table"};
    batchtablefile table;
    // The first chain column alone marks a chained table; the joint's columns are looked for only
    // behind a full set of chain columns.
    table.chained = standat(read.header, own.size(), {chaincolumns().front()});
    const std::size_t jointat = own.size() + chaincolumns().size();
    table.joint = table.chained && standat(read.header, jointat, jointcolumns());
    // A table written before the unit's columns has a list's, if any, right
    // after those of its mode.
    const std::size_t unitat = table.joint     ? jointat + jointcolumns().size()
                               : table.chained ? jointat
                                               : own.size();
    // With 10 own and 2 chain columns, a chained table has its unit at 12 and, if that is 3
    // columns wide, its list at 15. Without a unit, `unitat` stays empty and the list begins at
    // 12.
    if (standat(read.header, unitat, unitcolumns()))
        table.unitat = unitat;
    table.listat = std::min(read.header.size(), unitat + (table.unitat ? unitcolumns().size() : 0));
    // Moved out last, since every check above still reads the header.
    table.header = std::move(read.header);
    table.rows = std::move(read.rows);
    return {std::move(table), {}};
}

} // namespace

const char* resultprefix(const batchtablefile& table)
{
    // Asked first, because `chained` is true for a joint table too.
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

std::optional<valueunit> tablerowunit(const batchtablefile& table, const std::vector<std::string>& row)
{
    if (!table.unitat)
        return std::nullopt;
    const std::size_t at = *table.unitat;
    // The three fields exist because the unit's columns were matched in the header and each row is
    // as wide as it. Fields that give no unit become the default one, which keeps them apart from
    // a table without these columns.
    return readunitfields(row[at], row[at + 1], row[at + 2]).value_or(valueunit{});
}
