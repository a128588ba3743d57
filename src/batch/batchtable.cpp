/*
 * Builds the lines of the summary table as strings, each ending in a line break. The header, the
 * rows of fits and the rows of refused names all close through endrow, which adds the caller's
 * columns; these must be equal in number on every line for the table to stay aligned. Directory
 * names and extra columns are copied unescaped by tablerow, so a name has to pass fitsinrow before
 * it goes there, and goes to refusedrow otherwise.
 */
#include "batch/batchtable.hpp"

#include "files/writeoutput.hpp"

namespace {

constexpr std::string_view errorprefix = "ERROR: ";
// One tab before each of the nine empty fields from slope to samplecount. It must change along
// with tablecolumns.
constexpr std::string_view nonumbers = "\t\t\t\t\t\t\t\t\t";

void endrow(std::string& row, const std::vector<std::string_view>& extra)
{
    for (const std::string_view column : extra) {
        row += '\t';
        row += column;
    }
    row += '\n';
}

} // namespace

const std::vector<std::string_view>& tablecolumns()
{
    // tablerow appends its values in this same order, so a column added or moved here must be
    // added or moved there too.
    static const std::vector<std::string_view> names{"dir",  "status",      "slope",      "height",
                                                     "rate", "level",       "velocity",   "acceleration",
                                                     "rmse", "correlation", "samplecount"};
    return names;
}

std::string tableheader(const std::vector<std::string_view>& extra)
{
    std::string header;
    for (const std::string_view name : tablecolumns()) {
        if (!header.empty())
            header += '\t';
        header += name;
    }
    endrow(header, extra);
    return header;
}

std::string tablerow(const std::string& directory, const fitreport& report,
                     const std::vector<std::string_view>& extra)
{
    std::string row = directory;
    if (report.status != failure::none) {
        std::string_view message = failuremessage(report.status);
        // substr stops at the end of a message shorter than the prefix, so the comparison holds
        // for any length.
        if (message.substr(0, errorprefix.size()) == errorprefix)
            message.remove_prefix(errorprefix.size());
        row += '\t';
        row += message;
        row += nonumbers;
        endrow(row, extra);
        return row;
    }
    row += "\tok";
    const fitsummary& f = report.figures;
    for (const float value : {f.best.slope, f.best.height, f.best.rate, f.finalstate.level,
                              f.finalstate.velocity, f.finalstate.acceleration, f.rmse, f.correlation}) {
        row += '\t';
        row += resultnumber(value);
    }
    row += '\t';
    row += std::to_string(report.samplecount);
    endrow(row, extra);
    return row;
}

// The set's length, 4, is given outright because a view built from the literal alone would end
// before the NUL.
bool fitsinrow(const std::string& directory)
{
    // A NUL byte would cut the path short: the program would open another
    // file than the one named.
    return directory.find_first_of(std::string_view("\t\n\r\0", 4)) == std::string::npos;
}

std::string refusedrow(const std::string& directory, const std::vector<std::string_view>& extra)
{
    std::string shown;
    for (const char c : directory) {
        if (c == '\t')
            shown += "\\t";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    // The NUL is named as the reason only when it is the sole kind of bad character: a name with
    // both a tab and a NUL gets the other message. That message is also the fallback, so only
    // names that fail fitsinrow belong here.
    const bool nul =
        directory.find('\0') != std::string::npos && directory.find_first_of("\t\n\r") == std::string::npos;
    shown += nul ? "\tdirectory name holds a NUL byte" : "\tdirectory name holds a tab or a line break";
    shown += nonumbers;
    endrow(shown, extra);
    return shown;
}
