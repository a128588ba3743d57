/*
 * Builds the tools' message lines as strings and leaves printing to the caller; usageerror()
 * extends programmessage().
 */
#include "command/programtext.hpp"

std::string programmessage(std::string_view program, std::string_view message)
{
    std::string line(program);
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

std::string usageerror(std::string_view program, std::string_view why, std::string_view usage)
{
    std::string lines = programmessage(program, why);
    lines += usage;
    lines += '\n';
    return lines;
}

std::string versionline(std::string_view program)
{
    std::string line(program);
    // The version is joined at compile time, so CURVORO_VERSION must be a string literal.
    line += " " CURVORO_VERSION "\n";
    return line;
}
