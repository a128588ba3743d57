/*
 * Settles which unit and scale the stored values are in, and the search ranges that follow.
 * readunit takes them from the list's columns and unitofdata from the syllables' own headers; both
 * refuse mixed values and leave `named` false when nothing is named, which tells the two cases
 * apart. defaultranges then turns the recommended ranges into stored values for the unit found.
 */
#include "learn/units.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ranges/recommendedranges.hpp"

unitreading readunit(const runlist& list)
{
    unitreading reading;
    const int unitcolumn = columnindex(list, "unit");
    const int scalecolumn = columnindex(list, "scale");
    if (unitcolumn < 0 && scalecolumn < 0)
        return reading;
    // One column is enough. The other part keeps its default: a list with only a scale column of
    // 10 gives Hz at scale 10.
    reading.unit.named = true;
    std::optional<std::string> unit;
    std::optional<std::string> scale;
    for (const std::vector<std::string>& row : list.rows) {
        if (unitcolumn >= 0) {
            const std::string& text = row[static_cast<std::size_t>(unitcolumn)];
            // An empty optional means no row has been seen yet, so an empty field still counts as
            // a value and clashes with a filled one.
            if (unit && *unit != text) {
                reading.error = "the list mixes units (" + *unit + ", " + text + ")";
                return reading;
            }
            unit = text;
        }
        if (scalecolumn >= 0) {
            const std::string& text = row[static_cast<std::size_t>(scalecolumn)];
            // Compared as text, before parsing: 10 and 10.0 count as different scales.
            if (scale && *scale != text) {
                reading.error = "the list mixes scales (" + *scale + ", " + text + ")";
                return reading;
            }
            scale = text;
        }
    }
    if (unit)
        reading.unit.unit = *unit;
    if (scale) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(scale->data(), scale->data() + scale->size(), value);
        // The number must fill the whole field, so "10x" is refused. from_chars also reads "inf",
        // which only the finite test stops.
        if (error != std::errc() || end != scale->data() + scale->size() || !std::isfinite(value) ||
            value <= 0.0) {
            reading.error = "the list's scale is not a positive number: '" + *scale + "'";
            return reading;
        }
        reading.unit.scale = value;
    }
    return reading;
}

unitreading unitofdata(const std::vector<syllable>& syllables)
{
    unitreading reading;
    const auto name = [](const valueunit& unit) {
        char scale[64];
        std::snprintf(scale, sizeof scale, "%g", unit.scale);
        return unit.name + " at scale " + scale;
    };
    const valueunit* first = nullptr;
    for (const syllable& entry : syllables) {
        // A syllable left out, or one whose header names no unit, neither sets the unit nor
        // conflicts with it.
        if (!entry.leftout.empty() || entry.unit.name.empty())
            continue;
        if (!first) {
            first = &entry.unit;
            continue;
        }
        // Each later syllable is held against the first that names a unit, which is enough to show
        // that all agree.
        if (entry.unit.name != first->name || entry.unit.scale != first->scale) {
            reading.error = "the data files mix units (" + name(*first) + ", " + name(entry.unit) + ")";
            return reading;
        }
    }
    if (first)
        reading.unit = {first->name, first->scale, true};
    return reading;
}

learnranges defaultranges(const listunit& unit)
{
    // The ranges recommended for speech, in the unit itself; a unit they
    // do not know is taken as Hz.
    const bool semitones = unit.unit == "st";
    const searchranges recommended = *recommendedranges(semitones ? "st" : "Hz");
    // Multiplied in double and rounded to float once. A slope bound of 50 at scale 10 becomes 500;
    // rates are not passed through this, because the scale changes values and not time.
    const auto stored = [&](double value) { return static_cast<float>(value * unit.scale); };
    return {stored(recommended.slopemin),
            stored(recommended.slopemax),
            stored(recommended.offsetmin),
            stored(recommended.offsetmax),
            static_cast<float>(recommended.ratemin),
            static_cast<float>(recommended.ratemax)};
}
