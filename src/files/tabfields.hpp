#pragma once

#include <string>
#include <string_view>
#include <vector>

// The fields of a line of a tab-separated table between its tabs; a line
// without a tab is one field. The lists, the fits tables and the tables
// the figures take their labels from are all split here.
std::vector<std::string> splitfields(std::string_view line);
