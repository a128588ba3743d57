/*
 * Gives a batch's own failures their status text, and tests directory names before they stand in a
 * row or serve as a path.
 */
#include "batch/batchfailure.hpp"

std::string_view batchfailurereason(batchfailure reason)
{
    // Without a default, a compiler can warn when a new enumerator has no text. The return after
    // the switch covers values outside the enumerators.
    switch (reason) {
    case batchfailure::none:
        return {};
    case batchfailure::nameholdsnul:
        return "directory name holds a NUL byte";
    case batchfailure::nameholdsbreak:
        return "directory name holds a tab or a line break";
    case batchfailure::configunwritable:
        return "unable to write the chain-config file";
    case batchfailure::datalinkfailed:
        return "unable to link chain-data to the data file";
    case batchfailure::jointconfigunwritable:
        return "unable to write the joint-config file";
    case batchfailure::jointdatalinkfailed:
        return "unable to link joint-data to the data file";
    case batchfailure::listlinefields:
        return "list line has more fields than its header";
    }
    return {};
}

batchfailure namefailure(const std::string& directory)
{
    // A NUL byte would cut the path short: the program would open another
    // file than the one named.
    if (directory.find_first_of("\t\n\r") != std::string::npos)
        return batchfailure::nameholdsbreak;
    // find_first_of takes its set as a C string, which ends at a NUL, so the NUL needs a search of
    // its own. A name with both a tab and a NUL is reported as nameholdsbreak.
    if (directory.find('\0') != std::string::npos)
        return batchfailure::nameholdsnul;
    return batchfailure::none;
}
