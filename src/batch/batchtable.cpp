/*
 * Builds the text of the summary table, one line per call, and keeps nothing between calls. The
 * header and both kinds of row end in the same helper, which appends the caller's extra columns
 * and the line break. The caller therefore has to hand the same extras, in the same order, to the
 * header and to the rows, or the columns shift.
 */
#include "batch/batchtable.hpp"

#include <cstdio>

#include "corpus/tablecolumns.hpp"
#include "files/writeoutput.hpp"

namespace {

// Nine tabs, one before each number a fitted row holds (eight floats and the sample count), so
// that a failed row's extra columns stay under their headings. It has to change together with
// fittedrow.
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

std::vector<std::string> chainfields(std::string_view kind, std::string_view reason, const fitreport* fitted)
{
    // Six fields with or without a fit, so that the row keeps its width.
    std::vector<std::string> fields{std::string(kind), std::string(reason), {}, {}, {}, {}};
    if (fitted == nullptr)
        return fields;
    const motionstate& start = fitted->start;
    fields[2] = resultnumber(start.level);
    fields[3] = resultnumber(start.velocity);
    fields[4] = resultnumber(start.acceleration);
    // Both floats, so that the difference in double is exact.
    char jump[512];
    // The jump is positive when the start lies above the first observed value: 5.5 against 5.25
    // gives "0.250000".
    std::snprintf(jump, sizeof jump, "%f",
                  static_cast<double>(start.level) - static_cast<double>(fitted->firstvalue));
    fields[5] = jump;
    return fields;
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

std::string fittedrow(const std::string& directory, const fitreport& report,
                      const std::vector<std::string_view>& extra)
{
    std::string row = directory;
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

std::string failedrow(const std::string& directory, std::string_view reason,
                      const std::vector<std::string_view>& extra)
{
    std::string row;
    for (const char c : directory) {
        if (c == '\t')
            row += "\\t";
        else if (c == '\n')
            row += "\\n";
        else if (c == '\r')
            row += "\\r";
        else if (c == '\0')
            row += "\\0";
        else
            row += c;
    }
    row += '\t';
    row += reason;
    row += nonumbers;
    endrow(row, extra);
    return row;
}
