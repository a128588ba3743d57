#include "batch/batchtable.hpp"

#include <cstdio>

namespace {

constexpr std::string_view errorprefix = "ERROR: ";

void appendnumber(std::string& row, float value)
{
    char text[400];
    std::snprintf(text, sizeof text, "\t%f", static_cast<double>(value));
    row += text;
}

} // namespace

std::string tableheader()
{
    return "dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount"
           "\n";
}

std::string tablerow(const std::string& directory, const fitreport& report)
{
    std::string row = directory;
    if (report.status != failure::none) {
        std::string_view message = failuremessage(report.status);
        if (message.substr(0, errorprefix.size()) == errorprefix)
            message.remove_prefix(errorprefix.size());
        row += "\t";
        row += message;
        row += "\t\t\t\t\t\t\t\t\t\n";
        return row;
    }
    row += "\tok";
    for (const float value :
         {report.best.slope, report.best.height, report.best.rate, report.finalstate.level,
          report.finalstate.velocity, report.finalstate.acceleration, report.rmse, report.correlation})
        appendnumber(row, value);
    row += '\t';
    row += std::to_string(report.samplecount);
    row += '\n';
    return row;
}

bool fitsinrow(const std::string& directory)
{
    // A NUL byte would cut the path short: the program would open another
    // file than the one named.
    return directory.find_first_of(std::string_view("\t\n\r\0", 4)) == std::string::npos;
}

std::string refusedrow(const std::string& directory)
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
    const bool nul =
        directory.find('\0') != std::string::npos && directory.find_first_of("\t\n\r") == std::string::npos;
    shown += nul ? "\tdirectory name holds a NUL byte" : "\tdirectory name holds a tab or a line break";
    shown += "\t\t\t\t\t\t\t\t\t\n";
    return shown;
}
