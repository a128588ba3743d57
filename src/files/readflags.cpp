/*
 * Collects one field from each record of a data stream as text. The count comes from the same
 * header reader that readdata uses, and the fields are then taken one character at a time, so line
 * breaks count as mere spacing.
 */
#include "files/readflags.hpp"

#include "files/readdata.hpp"
#include "files/scanspace.hpp"

namespace {

constexpr int fieldsperrecord = 5;
constexpr int flagfield = 2;

// The next field of white-space-separated text; false at the end.
bool nextfield(std::FILE* stream, std::string& field)
{
    field.clear();
    int c = std::getc(stream);
    while (c != EOF && isscanspace(static_cast<char>(c)))
        c = std::getc(stream);
    for (; c != EOF && !isscanspace(static_cast<char>(c)); c = std::getc(stream))
        field += static_cast<char>(c);
    return !field.empty();
}

} // namespace

std::optional<std::vector<std::string>> readflags(std::FILE* stream)
{
    const std::optional<int> count = readdatacount(stream);
    // A count of 0 is accepted and gives an empty list, which differs from no result.
    if (!count || *count < 0)
        return std::nullopt;
    std::vector<std::string> flags;
    std::string field;
    for (int record = 0; record < *count; ++record) {
        for (int f = 0; f < fieldsperrecord; ++f) {
            if (!nextfield(stream, field))
                return std::nullopt;
            // Field numbers start at 0, so 2 is the third; the other four are read only to keep
            // step with the records.
            if (f == flagfield)
                flags.push_back(field);
        }
    }
    return flags;
}
