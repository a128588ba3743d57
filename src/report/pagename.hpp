#pragma once

#include <optional>
#include <string>

// The page curvoro-report writes for the table at `table` when -o names
// none: beside the table, its file name with its extension (from the last
// dot of its last component) replaced by ".html": "runs/fits.tsv" gives
// "runs/fits.html", "fits" gives "fits.html".
std::string defaultpagename(const std::string& table);

// What stands at a page's name before it is written: nothing, a report of
// curvoro-report with the table its title names (as the program was given
// it), or another file (one that cannot be read too).
struct existingpage {
    enum class kind { absent, report, other } found = kind::absent;
    std::string table;
};
existingpage readexistingpage(const std::string& path);

// Whether the report of `table` may replace `existing` at its default name:
// nothing is there, or the page of a table of the same file name (the
// folders before it may be named otherwise: "./fits.tsv", "fits.tsv").
bool replaceswithoutasking(const existingpage& existing, const std::string& table);
