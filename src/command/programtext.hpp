#pragma once

#include <string>
#include <string_view>

// The lines our tools (curvoro-batch, curvoro-plot, curvoro-report) print
// in one form, each with its line break. curvoro itself keeps its own
// messages. Only a program's main prints them.

// "prog: message": every failure and refusal, on standard error.
std::string programmessage(std::string_view program, std::string_view message);

// A usage error: the message, then the usage line. Its exit status is
// usagestatus.
std::string usageerror(std::string_view program, std::string_view why, std::string_view usage);
inline constexpr int usagestatus = 2;

// "prog VERSION", the one version of every program (the project's own).
std::string versionline(std::string_view program);
