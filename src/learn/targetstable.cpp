/*
 * Writes learnt targets as a tab-separated table and reads such a table back. targetstable adds to
 * each target the count and error of its predicted syllables, and ends with a row over every
 * predicted syllable. readtargets checks the header, then keeps the category rows as label lists
 * with their targets, and targetsfor places those by label into the corpus's category order.
 * printedtarget gives the values a target has after that round trip.
 */
#include "learn/targetstable.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "files/writeoutput.hpp"
#include "fit/rmse.hpp"
#include "learn/runlist.hpp"
#include "text/categorylabel.hpp"
#include "text/tablereader.hpp"

namespace {

std::string numbertext(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The sum of the errors of the predicted syllables for which `include`
// holds, in list order in double, and their counts.
template <typename Include>
std::string measures(const corpus& data, const std::vector<predictedsyllable>& predictions, Include include)
{
    double sum = 0.0;
    int samples = 0;
    int syllables = 0;
    // Predictions and syllables are parallel: the same row index means the same syllable in both.
    for (std::size_t row = 0; row < predictions.size(); ++row) {
        if (!predictions[row].predicted || !include(data.syllables[row]))
            continue;
        sum += static_cast<double>(predictions[row].error);
        samples += data.syllables[row].data.samplecount();
        ++syllables;
    }
    // With no syllable counted the error field stays empty, and rmse is not called with 0 samples.
    // The sum is narrowed to float once, after all additions.
    const std::string error = syllables > 0 ? resultnumber(rmse(static_cast<float>(sum), samples)) : "";
    return std::to_string(syllables) + "\t" + error;
}

bool readnumber(const std::string& text, float& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole field must be a number: "1.5x" stops at the x and is refused, as is an empty
    // field. from_chars accepts "inf" and "nan", hence the last test.
    return error == std::errc() && stop == end && std::isfinite(value);
}

} // namespace

target printedtarget(const target& goal)
{
    // Goes through the same resultnumber text that targetstable writes, so digits lost in print
    // are lost here too.
    const auto back = [](float value) {
        const std::string text = resultnumber(value);
        float read = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), read);
        return read;
    };
    return {back(goal.slope), back(goal.height), back(goal.rate)};
}

std::string targetstable(const corpus& data, const std::vector<std::optional<target>>& targets,
                         const std::vector<predictedsyllable>& predictions, const listunit& unit)
{
    // Built once and added to each row, the last one included, so that rows keep as many fields as
    // the header.
    const std::string unitfields = unit.named ? "\t" + unit.unit + "\t" + numbertext(unit.scale) : "";
    std::string text = "scope";
    for (const std::string& column : data.bycolumns)
        text += "\t" + column;
    text += "\tslope\theight\trate\tsyllables\trmse";
    if (unit.named)
        text += "\tunit\tscale";
    text += "\n";
    for (std::size_t c = 0; c < data.categories.size(); ++c) {
        if (!targets[c])
            continue;
        text += "category";
        for (const std::string& label : data.categories[c])
            text += "\t" + label;
        const target& goal = *targets[c];
        text += "\t" + resultnumber(goal.slope) + "\t" + resultnumber(goal.height) + "\t" +
                resultnumber(goal.rate) + "\t" +
                measures(data, predictions,
                         [&](const syllable& entry) { return entry.category == static_cast<int>(c); }) +
                unitfields + "\n";
    }
    text += "all";
    for (std::size_t i = 0; i < data.bycolumns.size(); ++i)
        text += "\t";
    // Three empty fields stand for slope, height and rate; the fourth tab opens the syllables
    // field.
    text +=
        "\t\t\t\t" + measures(data, predictions, [](const syllable&) { return true; }) + unitfields + "\n";
    return text;
}

targetsreading readtargets(std::FILE* stream)
{
    targetsreading reading;
    linereader lines(stream);
    tableread table = readtable(lines, "the targets");
    if (!table.table) {
        reading.error = std::move(table.fault);
        return reading;
    }
    const std::vector<std::string>& header = table.table->header;
    const auto slope = std::find(header.begin(), header.end(), "slope");
    const auto s = static_cast<std::size_t>(slope - header.begin());
    // `s` is where slope stands, and labels fill fields 1 to s - 1: for scope, tone, slope,
    // height, rate it is 2, and 5 fields are needed. Without a slope column `s` equals the
    // header's size, so the size test fails before header[s + 1] is read.
    if (header.empty() || header.front() != "scope" || slope == header.begin() || header.size() < s + 3 ||
        header[s + 1] != "height" || header[s + 2] != "rate") {
        reading.error = "the targets need a header scope, the category columns, slope, height, rate";
        return reading;
    }
    reading.bycolumns.assign(header.begin() + 1, slope);
    for (std::size_t row = 0; row < table.table->rows.size(); ++row) {
        const std::vector<std::string>& fields = table.table->rows[row];
        // Skips the all row too, whose empty slope, height and rate would not parse as numbers.
        if (fields.front() != "category")
            continue;
        // The reader drops blank lines, so a row's index does not give its line in the file.
        const std::string linenumber = std::to_string(table.table->lines[row]);
        target goal;
        if (!readnumber(fields[s], goal.slope) || !readnumber(fields[s + 1], goal.height) ||
            !readnumber(fields[s + 2], goal.rate)) {
            reading.error = "targets line " + linenumber + " has no finite slope, height and rate";
            return reading;
        }
        std::vector<std::string> labels;
        for (std::size_t i = 1; i < s; ++i)
            labels.push_back(categorylabel(fields[i]));
        // Labels are compared after categorylabel, so two spellings with the same key count as one
        // category. With no category columns the label list is empty, and a second category row is
        // refused.
        for (const auto& [known, unused] : reading.targets)
            if (known == labels) {
                reading.error = "targets line " + linenumber + " names a category twice";
                return reading;
            }
        reading.targets.emplace_back(std::move(labels), goal);
    }
    return reading;
}

std::vector<std::optional<target>> targetsfor(const corpus& data, const targetsreading& reading)
{
    std::vector<std::optional<target>> targets(data.categories.size());
    for (const auto& [labels, goal] : reading.targets) {
        // Matched by labels, so the table's row order does not matter. A category the corpus lacks
        // gives a negative index and is passed over; one the table lacks keeps an empty optional.
        const int c = findcategory(data, labels);
        if (c >= 0)
            targets[static_cast<std::size_t>(c)] = goal;
    }
    return targets;
}
