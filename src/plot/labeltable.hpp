#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "plot/figurelabels.hpp"

// The labels of a tab-separated table with a header and a dir column (a
// fits table, or the extraction's manifest), by directory name, a trailing
// slash ignored. Empty when the table has no dir column.
using labeltable = std::map<std::string, rowlabels, std::less<>>;

std::optional<labeltable> readlabeltable(std::FILE* stream);

// The labels of `directory`; all empty when the table does not name it.
rowlabels labelsfor(const labeltable& table, const std::string& directory);

// Whether a row of the table names `directory`, a trailing slash ignored.
bool namesdirectory(const labeltable& table, const std::string& directory);
