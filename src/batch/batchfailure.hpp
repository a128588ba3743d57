#pragma once

#include <string>
#include <string_view>

// Why a directory of a batch is not fitted before curvoro's own run could
// fail: what only a batch meets. A row shows its reason in the status
// column, as it shows curvoro's failures (failurereason).
enum class batchfailure {
    none,
    // A name that cannot stand in a row, or would open another path.
    nameholdsnul,
    nameholdsbreak,
    // --chain: the chained config could not be written, or the link to the
    // data not made.
    configunwritable,
    datalinkfailed,
    // --joint: the same for the joint files.
    jointconfigunwritable,
    jointdatalinkfailed,
    // --columns: a list line longer than the header.
    listlinefields,
};

// The status text of a row; empty for none.
std::string_view batchfailurereason(batchfailure reason);

// Whether a directory name can stand in a row and name a path: none, or
// why not (a tab, a line break or a NUL byte).
batchfailure namefailure(const std::string& directory);
