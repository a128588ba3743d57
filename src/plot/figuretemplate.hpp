#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// The markup of a figure (src/plot/figure.svg.in), built into the program:
// the parts curvoro-plot fills, and the whole text for curvoro-report's
// page, whose script fills the same parts.
const std::string& figuretemplatetext();

// The part called `name`, with each {key} replaced by its value in one pass
// (a value is never searched again). An unknown part is empty; an unknown
// key stays as written.
std::string fillpart(std::string_view name,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> values);
