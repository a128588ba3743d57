#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/valueunit.hpp"

// The unit a fits table states for each row, in its columns unit, scale and
// reference (tablecolumns.hpp): the one home of how they are decided,
// written and read back.

// The three fields of a row: the unit's name ("Hz" or "st"; empty when the
// data names none), its scale ("1", "10") and its reference in Hz
// ("95.59"; empty for none), each number the shortest text that reads back
// to it. Without a unit at all (data that cannot be read), three empty
// fields.
std::array<std::string, 3> unitfields(const std::optional<valueunit>& unit);

// The unit that three such fields state, a table's or a list's: the name
// "Hz" (or "hz", as the extraction's manifest writes it) or "st", the scale
// a positive finite number, the reference empty or a finite number of 0 or
// more. None for any other fields, a unit not named among them.
std::optional<valueunit> readunitfields(std::string_view name, std::string_view scale,
                                        std::string_view reference);

// The unit of a directory's row, from the unit the header of its data names
// (readdataunit; none when the data could not be opened): that unit; when
// it names none, `listed` (what the list's own unit columns say of runs
// whose data does not); else none, at scale 1: the numbers are the data's
// own, and no unit is claimed for them. None at all without data.
std::optional<valueunit> rowunit(const std::optional<valueunit>& data,
                                 const std::optional<valueunit>& listed);

// The same, reading the header of DIR/data itself (DIR the name as given, a
// prefix as for curvoro), for a row whose fit never opened it.
std::optional<valueunit> rowunit(const std::string& directory, const std::optional<valueunit>& listed);

// Where a --columns list's own unit columns stand among the columns it
// carries into the table (copiedcolumnnames: its "unit" carried as
// "list_unit", "scale" as "list_scale", "reference" as "list_reference").
struct listunitcolumns {
    std::optional<std::size_t> name;
    std::optional<std::size_t> scale;
    std::optional<std::size_t> reference;
};
listunitcolumns findlistunitcolumns(const std::vector<std::string>& copied);

// What those columns say of one line (`fields`, the line's carried
// fields): readunitfields of its unit, scale (1 without the column) and
// reference. None without a unit column.
std::optional<valueunit> listedunit(const listunitcolumns& columns, const std::vector<std::string>& fields);
