/*
 * Turns chain starts into text and totals: names for the table's fields, counts by kind and
 * reason, and a one-line summary. countstart adds one decision at a time to a startcounts, which
 * startsummary then prints with its gap limit.
 */
#include "corpus/restart.hpp"

#include <cstdio>

std::string_view startname(startkind kind)
{
    switch (kind) {
    case startkind::own:
        return "own";
    case startkind::carried:
        return "carried";
    case startkind::restarted:
        return "restarted";
    }
    // Reached only for a value outside the enumerators.
    return "own";
}

std::string_view reasonname(restartreason reason)
{
    switch (reason) {
    case restartreason::none:
        return {};
    case restartreason::failed:
        return "failed";
    case restartreason::nonfinite:
        return "nonfinite";
    case restartreason::backward:
        return "backward";
    case restartreason::gap:
        return "gap";
    }
    return {};
}

std::optional<double> chainmaxgap(bool asked, std::optional<double> given)
{
    // When a limit was asked for, an empty given is passed on as it is, since it means no limit;
    // the default must not replace it.
    return asked ? given : std::optional<double>(defaultmaxgap);
}

void countstart(startcounts& counts, const startdecision& start)
{
    // The reason is looked at before the kind because decidestart gives every restart a reason;
    // with none, the start can only be own or carried.
    switch (start.reason) {
    case restartreason::failed:
        ++counts.failed;
        return;
    case restartreason::nonfinite:
        ++counts.nonfinite;
        return;
    case restartreason::backward:
        ++counts.backward;
        return;
    case restartreason::gap:
        ++counts.gap;
        return;
    case restartreason::none:
        ++(start.kind == startkind::own ? counts.own : counts.carried);
        return;
    }
}

std::string startsummary(const startcounts& counts)
{
    // The restarts are summed from their reasons rather than counted apart, so the printed figures
    // always add up.
    const std::size_t restarted = counts.failed + counts.nonfinite + counts.backward + counts.gap;
    const std::size_t all = counts.own + counts.carried + restarted;
    std::string limit = "none";
    if (counts.maxgap) {
        char seconds[64];
        // %g keeps six significant digits and drops trailing zeros, so 0.03 prints as "0.03 s".
        std::snprintf(seconds, sizeof seconds, "%g s", *counts.maxgap);
        limit = seconds;
    }
    return "chained " + std::to_string(all) + " syllables: " + std::to_string(counts.own) + " own, " +
           std::to_string(counts.carried) + " carried, " + std::to_string(restarted) + " restarted (failed " +
           std::to_string(counts.failed) + ", nonfinite " + std::to_string(counts.nonfinite) + ", backward " +
           std::to_string(counts.backward) + ", gap " + std::to_string(counts.gap) + "; gap limit " + limit +
           ")";
}
