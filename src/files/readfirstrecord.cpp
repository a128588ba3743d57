#include "files/readfirstrecord.hpp"

#include "files/readdata.hpp"
#include "files/scanspace.hpp"

std::optional<firstrecord> readfirstrecord(std::FILE* stream)
{
    const std::optional<int> count = readdatacount(stream);
    if (!count || *count < 1)
        return std::nullopt;

    firstrecord record;
    if (std::fscanf(stream, "%*s %*s %*s %f ", &record.time) != 1)
        return std::nullopt;
    // The value field whole, however long: what follows the time up to the
    // next white space, as %s would take it.
    for (int c = std::getc(stream); c != EOF && !isscanspace(static_cast<char>(c)); c = std::getc(stream))
        record.value += static_cast<char>(c);
    float parsed = 0.0f;
    if (std::sscanf(record.value.c_str(), "%f", &parsed) != 1)
        return std::nullopt;
    return record;
}
