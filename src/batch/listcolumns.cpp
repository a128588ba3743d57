/*
 * Names the list columns copied into the table, leaving out the first and putting list_ before a
 * name found in `own`.
 */
#include "batch/listcolumns.hpp"

#include <algorithm>

std::vector<std::string> copiedcolumnnames(const std::vector<std::string>& header,
                                           const std::vector<std::string_view>& own)
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < header.size(); ++i) {
        const bool taken = std::find(own.begin(), own.end(), header[i]) != own.end();
        names.push_back(taken ? "list_" + header[i] : header[i]);
    }
    return names;
}
