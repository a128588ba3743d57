/*
 * Turns a sequence of results, or a fitlist read directly, into a dict of columns with one row per
 * result. One loop fills the columns in parallel, then the dict is put together, with the chain
 * and start columns added only if some result has a chain. The two groups of numbers are masked
 * separately: the figures by ok(), the start columns by started.
 */
#include "tablecolumns.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fitlist.hpp"

namespace py = pybind11;

py::dict tablecolumns(const py::sequence& results)
{
    // fit_many's results are read where they are.
    const fitlist* many = py::isinstance<fitlist>(results) ? &results.cast<const fitlist&>() : nullptr;
    const auto n = static_cast<py::ssize_t>(many ? many->items.size() : results.size());
    py::list status(n);
    py::list chain(n);
    py::list restart(n);
    // The first eight names match own in the loop and the last four match start; the literal 8 and
    // 4 used below rest on this order.
    const char* names[] = {
        "slope", "height",      "rate",       "level",         "velocity",          "acceleration",
        "rmse",  "correlation", "startlevel", "startvelocity", "startacceleration", "jump"};
    constexpr std::size_t columns = sizeof names / sizeof names[0];
    std::vector<py::array_t<double>> numbers;
    for (std::size_t c = 0; c < columns; ++c)
        numbers.emplace_back(n);
    py::array_t<std::int64_t> counts(n);
    py::array_t<bool> missing(n);
    bool chained = false;
    const double nan = std::nan("");
    for (py::ssize_t i = 0; i < n; ++i) {
        const fitted& fit = many ? many->items[static_cast<std::size_t>(i)]
                                 : results[static_cast<std::size_t>(i)].cast<const fitted&>();
        status[static_cast<std::size_t>(i)] = statustext(fit);
        // A result without a chain gets empty strings here, not None.
        chain[static_cast<std::size_t>(i)] = fit.chain ? std::string(startname(fit.chain->kind)) : std::string();
        restart[static_cast<std::size_t>(i)] =
            fit.chain ? std::string(reasonname(fit.chain->reason)) : std::string();
        // One chained result is enough for the chain columns to appear, and they then cover every
        // row.
        chained = chained || fit.chain.has_value();
        const fitsummary& f = fit.figures;
        const bool ok = fit.ok();
        const float own[] = {f.best.slope,
                             f.best.height,
                             f.best.rate,
                             f.finalstate.level,
                             f.finalstate.velocity,
                             f.finalstate.acceleration,
                             f.rmse,
                             f.correlation};
        for (std::size_t c = 0; c < 8; ++c)
            numbers[c].mutable_at(i) = ok ? static_cast<double>(own[c]) : nan;
        // The start columns are NaN unless started is set, whatever ok() says. Empty values count
        // as a first value of 0 in the jump, so that front() is not called on an empty vector.
        const bool started = fit.started;
        // The jump in float, as the difference of the two floats.
        const float jump = fit.start.level - (fit.values.empty() ? 0.0f : fit.values.front());
        const float start[] = {fit.start.level, fit.start.velocity, fit.start.acceleration, jump};
        for (std::size_t c = 0; c < 4; ++c)
            numbers[8 + c].mutable_at(i) = started ? static_cast<double>(start[c]) : nan;
        // For a failed fit 0 is only a filler; missing tells it apart from a real count.
        counts.mutable_at(i) = ok ? static_cast<std::int64_t>(fit.times.size()) : 0;
        missing.mutable_at(i) = !ok;
    }
    py::dict table;
    table["status"] = status;
    for (std::size_t c = 0; c < 8; ++c)
        table[names[c]] = numbers[c];
    table["samplecount"] = counts;
    table["samplecount_missing"] = missing;
    table["chained"] = chained;
    // The chained entry is in the dict either way, so a caller can test it before asking for these
    // columns.
    if (chained) {
        table["chain"] = chain;
        table["restart"] = restart;
        for (std::size_t c = 8; c < columns; ++c)
            table[names[c]] = numbers[c];
    }
    return table;
}
