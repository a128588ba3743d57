/*
 * Cuts a line at its tabs into owned strings.
 */
#include "files/tabfields.hpp"

std::vector<std::string> splitfields(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // With no tab left, npos takes the whole rest, so "a\t" gives "a" and "".
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}
