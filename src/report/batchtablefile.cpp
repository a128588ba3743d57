/*
 * Loads a batch table line by line into rows of text fields. The header decides whether the file
 * is accepted and how wide each row becomes; line ends may be LF or CRLF, and blank lines between
 * rows are skipped.
 */
#include "report/batchtablefile.hpp"

#include "corpus/listcolumns.hpp"
#include "corpus/tablecolumns.hpp"
#include "files/filehandle.hpp"

namespace {

bool readline(std::FILE* stream, std::string& line)
{
    line.clear();
    for (int c; (c = std::getc(stream)) != EOF;) {
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
    }
    // A last line without a newline still counts. A blank line returned true above, so false means
    // the end.
    return !line.empty();
}

} // namespace

std::optional<batchtablefile> readbatchtable(std::FILE* stream)
{
    batchtablefile table;
    std::string line;
    if (!readline(stream, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    table.header = splitfields(line);
    const std::vector<std::string_view>& own = tablecolumns();
    if (table.header.size() < own.size())
        return std::nullopt;
    // Names must match in order; further columns may follow.
    for (std::size_t i = 0; i < own.size(); ++i)
        if (table.header[i] != own[i])
            return std::nullopt;
    table.chained = table.header.size() > own.size() && table.header[own.size()] == chaincolumns().front();
    while (readline(stream, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> fields = splitfields(line);
        // Gives every row a field for each header column, empty where the line was short, so that
        // a column's index is valid in any row.
        fields.resize(table.header.size());
        table.rows.push_back(std::move(fields));
    }
    return table;
}

batchtableread readbatchtablefile(const std::string& path)
{
    const filehandle stream = openfile(path, "r");
    if (!stream)
        return {std::nullopt, path + ": cannot read the table"};
    std::optional<batchtablefile> table = readbatchtable(stream.get());
    if (!table)
        return {std::nullopt, "not a curvoro-batch table"};
    return {std::move(table), {}};
}
