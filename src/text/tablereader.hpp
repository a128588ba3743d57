#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/linereader.hpp"

// The fields of a line of a tab-separated table between its tabs; a line
// without a tab is one field. Every table our tools read is split here.
std::vector<std::string> splitfields(std::string_view line);

// A tab-separated table with a header, as text: its first line (after the
// line rule of linereader.hpp) is the header, every later line a row.
struct texttable {
    std::vector<std::string> header;
    // Each row has as many fields as the header: a line with fewer has
    // empty fields for the rest.
    std::vector<std::vector<std::string>> rows;
    // The line number of each row in the text, counting from 1.
    std::vector<std::size_t> lines;
};

// A whole table read, or why not: `fault` is a read that failed, a line too
// long, or a line with more fields than the header ("line N has more fields
// than the header"), in the words the tools print after the text's name;
// empty when `table` holds it. A text without a line gives a table without
// a header, which its reader refuses in its own words.
struct tableread {
    std::optional<texttable> table;
    std::string fault;
};

// Reads the table from `lines` to its end. `what` names the text in the
// message of a failed read ("the list", "the table").
tableread readtable(linereader& lines, std::string_view what);

// The table in the file `path` (a file named "-" too), with the message
// whole: "PATH: cannot read WHAT" when it cannot be opened, else PATH: and
// readtable's fault.
tableread readtablefile(const std::string& path, std::string_view what);
