/*
 * Looks up a table row's label and file by column name and joins them with the directory or folder
 * into the texts a figure shows.
 */
#include "plot/figurelabels.hpp"

#include "inputs/pathtext.hpp"

namespace {

std::string field(const std::vector<std::string>& header, const std::vector<std::string>& row,
                  const std::string& name)
{
    // Bounding by both sizes makes a row shorter than its header read as empty in the missing
    // columns; of repeated column names, the first counts.
    for (std::size_t c = 0; c < header.size() && c < row.size(); ++c)
        if (header[c] == name)
            return row[c];
    return {};
}

} // namespace

rowlabels labelsof(const std::vector<std::string>& header, const std::vector<std::string>& row)
{
    return {field(header, row, "label"), field(header, row, "file")};
}

std::string syllablelabel(const rowlabels& row, const std::string& directory)
{
    return row.label.empty() ? lastcomponent(directory) : row.label;
}

std::string syllabletitle(const rowlabels& row, const std::string& directory)
{
    if (row.label.empty())
        return directory;
    return row.label + " \u00b7 " + (row.file.empty() ? "" : row.file + " \u00b7 ") + directory;
}

std::string utterancetitle(const rowlabels& first, const std::string& folder)
{
    return first.file.empty() ? folder : first.file + " \u00b7 " + folder;
}
