#pragma once

#include <string>

// The report page's parts, from src/report/page/, built into the program
// so that curvoro-report needs no file at run time.
namespace reportassets {
const std::string& html();
const std::string& style();
// The figure (figure.js) and the rest of the page's script (report.js),
// which uses it.
const std::string& figurescript();
const std::string& script();
} // namespace reportassets
