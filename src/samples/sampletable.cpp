/*
 * Builds the text of the long table: one header line, then for each table row a block of lines,
 * one per sample. Both put the table's own columns first and the sample's after them, in the order
 * of samplecolumns(), so the header and the rows must change together.
 */
#include "samples/sampletable.hpp"

#include <cmath>

#include "files/writeoutput.hpp"

namespace {

void addnumber(std::string& row, float value)
{
    row += '\t';
    row += resultnumber(value);
}

} // namespace

const std::vector<std::string_view>& samplecolumns()
{
    static const std::vector<std::string_view> names{"time", "normtime", "observed", "fitted", "flag"};
    return names;
}

std::string sampleheader(const std::vector<std::string>& tableheader)
{
    std::string header;
    for (std::size_t c = 0; c < tableheader.size(); ++c) {
        if (c > 0)
            header += '\t';
        bool taken = false;
        for (const std::string_view own : samplecolumns())
            taken = taken || tableheader[c] == own;
        if (taken)
            header += "table_";
        header += tableheader[c];
    }
    for (const std::string_view own : samplecolumns()) {
        if (!header.empty())
            header += '\t';
        header += own;
    }
    return header + '\n';
}

std::string samplerows(const std::vector<std::string>& fields, const syllablesamples& samples)
{
    std::string prefix;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0)
            prefix += '\t';
        prefix += fields[c];
    }
    const std::size_t n = samples.times.size();
    const double first = n ? static_cast<double>(samples.times.front()) : 0.0;
    const double span = n ? static_cast<double>(samples.times.back()) - first : 0.0;
    std::string rows;
    for (std::size_t i = 0; i < n; ++i) {
        rows += prefix;
        addnumber(rows, samples.times[i]);
        // Times 0.2, 0.3 and 0.4 give about 0, 0.5 and 1. With one sample the span is 0 and this
        // is 0/0, a NaN in floating point, which the test below turns into an empty field.
        const double normalised = (static_cast<double>(samples.times[i]) - first) / span;
        if (span > 0 && std::isfinite(normalised))
            addnumber(rows, static_cast<float>(normalised));
        else
            rows += '\t';
        // observed must hold at least as many values as times; only fitted and flags may be
        // shorter.
        addnumber(rows, samples.observed[i]);
        if (i < samples.fitted.size())
            addnumber(rows, samples.fitted[i]);
        else
            rows += '\t';
        rows += '\t';
        if (i < samples.flags.size())
            rows += samples.flags[i];
        rows += '\n';
    }
    return rows;
}
