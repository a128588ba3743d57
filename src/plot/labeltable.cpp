#include "plot/labeltable.hpp"

#include <vector>

#include "text/tablereader.hpp"

namespace {

bool readline(std::FILE* stream, std::string& line)
{
    line.clear();
    for (int c; (c = std::getc(stream)) != EOF;) {
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return !line.empty() || !std::feof(stream);
}

std::string key(std::string directory)
{
    if (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    return directory;
}

} // namespace

std::optional<labeltable> readlabeltable(std::FILE* stream)
{
    std::string line;
    if (!readline(stream, line))
        return std::nullopt;
    const std::vector<std::string> header = splitfields(line);
    std::size_t dir = 0;
    while (dir < header.size() && header[dir] != "dir")
        ++dir;
    if (dir == header.size())
        return std::nullopt;
    labeltable table;
    while (readline(stream, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> row = splitfields(line);
        if (dir < row.size())
            table.emplace(key(row[dir]), labelsof(header, row));
    }
    return table;
}

rowlabels labelsfor(const labeltable& table, const std::string& directory)
{
    const auto found = table.find(key(directory));
    return found == table.end() ? rowlabels{} : found->second;
}

bool namesdirectory(const labeltable& table, const std::string& directory)
{
    return table.contains(key(directory));
}
