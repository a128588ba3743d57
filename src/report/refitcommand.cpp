#include "report/refitcommand.hpp"

std::string refitcommand(const batchtablefile& table, const std::string& tablepath)
{
    std::string command = "curvoro-batch";
    if (table.joint)
        command += " --joint";
    else if (table.chained)
        command += " --chain";
    // A table carries a list's columns only when it was read with them.
    if (table.listat < table.header.size())
        command += " --columns";
    return command + " < LIST > " + tablepath;
}
