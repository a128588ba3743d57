/*
 * Builds a dict of table columns, with one entry per result, from a Python sequence or straight
 * from a fitlist's items. A single pass fills status, chain, figures, start state and counts.
 * Afterwards the columns are keyed by the names that tablecolumns() and chaincolumns() list, so
 * the order of those lists must match the order in which the numbers are stored here. The chain
 * columns are filled for every row but enter the dict only if at least one result has a chain.
 */
#include "resultcolumns.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "corpus/tablecolumns.hpp"
#include "fitlist.hpp"
#include "records/valueunit.hpp"

namespace py = pybind11;

namespace {

// The eight figures are matched by position in valuefigures, own and tablecolumns(), so a new one
// needs its place in all three.
constexpr std::size_t figurecount = 8;
// Level, velocity and acceleration of the start state, then the jump, in the order of
// chaincolumns() from its third name.
constexpr std::size_t startcount = 4;

// The name argument is evaluated even when present is false, so callers pass an empty text if
// there is no chain to ask.
py::object nameor(bool present, std::string_view name)
{
    if (!present)
        return py::none();
    return py::str(std::string(name));
}

} // namespace

py::dict resultcolumns(const py::sequence& results, double scale)
{
    valueunit unit;
    unit.scale = scale;
    // The figures that are values, and so scaled: all but rate and correlation.
    constexpr std::array<bool, figurecount> valuefigures{true, true, false, true, true, true, true, false};
    // fit_many's results are read where they are.
    const fitlist* many = py::isinstance<fitlist>(results) ? &results.cast<const fitlist&>() : nullptr;
    const auto n = static_cast<py::ssize_t>(many ? many->items.size() : results.size());
    py::list status(n);
    py::list chain(n);
    py::list restart(n);
    std::vector<py::array_t<double>> figures;
    for (std::size_t c = 0; c < figurecount; ++c)
        figures.emplace_back(n);
    std::vector<py::array_t<double>> starts;
    for (std::size_t c = 0; c < startcount; ++c)
        starts.emplace_back(n);
    py::array_t<std::int64_t> counts(n);
    py::array_t<bool> missing(n);
    bool chained = false;
    const double nan = std::nan("");
    for (py::ssize_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const fitted& fit = many ? many->items[at] : results[at].cast<const fitted&>();
        const bool ok = fit.ok();
        status[at] = statustext(fit);
        chained = chained || fit.chain.has_value();
        chain[at] = nameor(fit.chain.has_value(), fit.chain ? startname(fit.chain->kind) : "");
        // A chained fit with no restart reason gets None here, just like a fit with no chain; the
        // chain column tells the two apart.
        restart[at] = nameor(fit.chain && fit.chain->reason != restartreason::none,
                             fit.chain ? reasonname(fit.chain->reason) : "");
        const fitsummary& f = fit.figures;
        const std::array<float, figurecount> own{f.best.slope,
                                                 f.best.height,
                                                 f.best.rate,
                                                 f.finalstate.level,
                                                 f.finalstate.velocity,
                                                 f.finalstate.acceleration,
                                                 f.rmse,
                                                 f.correlation};
        for (std::size_t c = 0; c < figurecount; ++c)
            figures[c].mutable_at(i) =
                ok ? static_cast<double>(valuefigures[c] ? inunit(own[c], unit) : own[c]) : nan;
        // As the table has them: the start and its jump for a fit that
        // succeeded; the jump of two floats in double, which is exact.
        // Each value goes through inunit on its own, in the loop: GCC 12's
        // vectorizer, given two such quotients side by side, drops their
        // rounding to float.
        const motionstate& s = fit.start;
        // front() is undefined on an empty vector, so ok is tested before values is read.
        const double first = ok ? static_cast<double>(fit.values.front()) : nan;
        const std::array<float, startcount - 1> state{s.level, s.velocity, s.acceleration};
        for (std::size_t c = 0; c + 1 < startcount; ++c)
            starts[c].mutable_at(i) = ok ? static_cast<double>(inunit(state[c], unit)) : nan;
        // With a start level of 5, a first value of 4 and a scale of 2, the jump is 1 / 2 = 0.5.
        // The difference is taken before dividing, so only the division can round.
        const double jump = static_cast<double>(s.level) - first;
        starts[startcount - 1].mutable_at(i) = ok ? jump / scale : nan;
        // An integer column cannot hold NaN, so a failed fit gets 0 and missing marks the row.
        counts.mutable_at(i) = ok ? static_cast<std::int64_t>(fit.times.size()) : 0;
        missing.mutable_at(i) = !ok;
    }

    // The figures stand in the table from its third column on.
    const std::vector<std::string_view>& own = tablecolumns();
    py::list names;
    for (const std::string_view name : own)
        names.append(py::str(std::string(name)));
    py::dict table;
    table["status"] = status;
    for (std::size_t c = 0; c < figurecount; ++c)
        table[py::str(std::string(own[2 + c]))] = figures[c];
    table["samplecount"] = counts;
    table["samplecount_missing"] = missing;
    if (chained) {
        const std::vector<std::string_view>& chainnames = chaincolumns();
        for (const std::string_view name : chainnames)
            names.append(py::str(std::string(name)));
        table[py::str(std::string(chainnames[0]))] = chain;
        table[py::str(std::string(chainnames[1]))] = restart;
        for (std::size_t c = 0; c < startcount; ++c)
            table[py::str(std::string(chainnames[2 + c]))] = starts[c];
    }
    // Only the names are added; no column data is put into the dict for them.
    for (const std::string_view name : unitcolumns())
        names.append(py::str(std::string(name)));
    table["names"] = names;
    return table;
}
