#pragma once

#include <string>
#include <vector>

// The lines of a text without their line breaks; a last line without one
// counts too.
inline std::vector<std::string> splitlines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}
