/*
 * Checks the header line of a tab-separated directory list and works out the names its other
 * columns take in the fits table. readlistheader splits the line, renames through
 * copiedcolumnnames, then looks for clashes among the results.
 */
#include "corpus/listcolumns.hpp"

#include <algorithm>
#include <cstddef>

#include "corpus/tablecolumns.hpp"

std::vector<std::string> copiedcolumnnames(const std::vector<std::string>& header,
                                           const std::vector<std::string_view>& own)
{
    std::vector<std::string> names;
    // Starts at 1 because field 0 is the directory column, which is not copied.
    for (std::size_t i = 1; i < header.size(); ++i) {
        const bool taken = std::find(own.begin(), own.end(), header[i]) != own.end();
        names.push_back(taken ? "list_" + header[i] : header[i]);
    }
    return names;
}

listheader readlistheader(const std::optional<std::string>& line)
{
    listheader header;
    const std::vector<std::string> names = line ? splitfields(*line) : std::vector<std::string>{};
    if (names.empty() || names.front() != "dir") {
        header.fault = "--columns needs a header line whose first field is dir";
        return header;
    }
    header.copied = copiedcolumnnames(names, reservedcolumns());
    // The check runs on the renamed columns, so "dir, rate, list_rate" is refused too: rate
    // becomes list_rate and meets the second one.
    for (std::size_t i = 0; i < header.copied.size(); ++i)
        if (std::find(header.copied.begin(), header.copied.begin() + static_cast<std::ptrdiff_t>(i),
                      header.copied[i]) != header.copied.begin() + static_cast<std::ptrdiff_t>(i)) {
            header.fault =
                "--columns needs a header line without a name twice, not '" + header.copied[i] + "'";
            header.copied.clear();
            return header;
        }
    return header;
}

bool islistheader(std::string_view line)
{
    // The tab is part of the test so that a directory called just "dir" is still read as a
    // directory.
    return line.starts_with("dir\t");
}
