/*
 * Converts between a row's unit and its three text fields, and decides which unit a row gets. The
 * data's own header comes first, and the list's unit columns step in only when that header names
 * no unit. For those columns, findlistunitcolumns finds their positions once from the header, and
 * listedunit applies them to each line. Both a table's and a list's fields are read through
 * readunitfields, so the same checks hold for both.
 */
#include "corpus/tableunit.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "files/filehandle.hpp"
#include "files/readdataunit.hpp"
#include "inputs/composepath.hpp"

namespace {

// The shortest decimal that reads back to the value: the header's "95.59"
// stays "95.59", not the seventeen digits of its double.
std::string shortest(double value)
{
    char text[64];
    // to_chars writes no terminating null, so the string is built up to written.ptr.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// The entire text must be one finite number: "10x" stops before the end and is refused, and so are
// "inf" and "nan", which from_chars itself accepts.
std::optional<double> wholenumber(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (text.empty() || read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::array<std::string, 3> unitfields(const std::optional<valueunit>& unit)
{
    if (!unit)
        return {};
    // A reference of 0 is written as an empty field, the same as having none.
    return {unit->name, shortest(unit->scale),
            unit->reference > 0 ? shortest(unit->reference) : std::string()};
}

std::optional<valueunit> readunitfields(std::string_view name, std::string_view scale,
                                        std::string_view reference)
{
    valueunit unit;
    if (name == "Hz" || name == "hz")
        unit.name = "Hz";
    else if (name == "st")
        unit.name = "st";
    else
        return std::nullopt;
    const std::optional<double> factor = wholenumber(scale);
    // A scale of 0 is refused along with negative ones, while the reference below may be 0.
    if (!factor || *factor <= 0)
        return std::nullopt;
    unit.scale = *factor;
    if (!reference.empty()) {
        const std::optional<double> hertz = wholenumber(reference);
        if (!hertz || *hertz < 0)
            return std::nullopt;
        unit.reference = *hertz;
    }
    return unit;
}

std::optional<valueunit> rowunit(const std::optional<valueunit>& data, const std::optional<valueunit>& listed)
{
    // A header that names no unit reads as none at scale 1.
    if (data && data->name.empty() && listed)
        return listed;
    return data;
}

std::optional<valueunit> rowunit(const std::string& directory, const std::optional<valueunit>& listed)
{
    // Data that cannot be opened ends here with no unit, even when the list states one; listed
    // only fills in for data that was read.
    const filehandle data = openfile(composepath(directory, "data"), "r");
    if (!data)
        return std::nullopt;
    return rowunit(readdataunit(data.get()), listed);
}

listunitcolumns findlistunitcolumns(const std::vector<std::string>& copied)
{
    const auto at = [&](const char* name) -> std::optional<std::size_t> {
        const auto found = std::find(copied.begin(), copied.end(), name);
        if (found == copied.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - copied.begin());
    };
    // The prefixed names are looked up because unit, scale and reference are reserved columns, so
    // copiedcolumnnames has already renamed them.
    return {at("list_unit"), at("list_scale"), at("list_reference")};
}

std::optional<valueunit> listedunit(const listunitcolumns& columns, const std::vector<std::string>& fields)
{
    // A missing column and a missing field differ: without a scale column the scale is "1", but a
    // line too short to reach its scale column gives an empty text, which readunitfields refuses,
    // so that line has no unit.
    const auto field = [&](const std::optional<std::size_t>& at,
                           std::string_view absent) -> std::string_view {
        if (!at)
            return absent;
        return *at < fields.size() ? std::string_view(fields[*at]) : std::string_view();
    };
    if (!columns.name)
        return std::nullopt;
    return readunitfields(field(columns.name, ""), field(columns.scale, "1"), field(columns.reference, ""));
}
