#pragma once

#include <string>

// The report page's parts, from src/report/page/, built into the program
// so that curvoro-report needs no file at run time.
namespace reportassets {
extern const std::string html;
extern const std::string style;
extern const std::string script;
} // namespace reportassets
