#include "corpus/restart.hpp"

#include <cmath>
#include <cstdio>

namespace {

bool finite(const motionstate& state)
{
    return std::isfinite(state.level) && std::isfinite(state.velocity) && std::isfinite(state.acceleration);
}

startdecision restart(restartreason reason)
{
    return {startkind::restarted, reason};
}

} // namespace

startdecision decidestart(const std::optional<chainlink>& before, std::optional<float> firsttime,
                          std::optional<double> maxgap)
{
    if (!before)
        return {};
    if (before->failed)
        return restart(restartreason::failed);
    if (!finite(before->finalstate))
        return restart(restartreason::nonfinite);
    if (firsttime) {
        if (*firsttime < before->lasttime)
            return restart(restartreason::backward);
        const double gap = static_cast<double>(*firsttime) - static_cast<double>(before->lasttime);
        if (maxgap) {
            const double limit = *maxgap + gaptolerance;
            if (gap > limit)
                return restart(restartreason::gap);
        }
    }
    return {startkind::carried, restartreason::none};
}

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
    return asked ? given : std::optional<double>(defaultmaxgap);
}

void countstart(startcounts& counts, const startdecision& start)
{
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
    const std::size_t restarted = counts.failed + counts.nonfinite + counts.backward + counts.gap;
    const std::size_t all = counts.own + counts.carried + restarted;
    std::string limit = "none";
    if (counts.maxgap) {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%g s", *counts.maxgap);
        limit = seconds;
    }
    return "chained " + std::to_string(all) + " syllables: " + std::to_string(counts.own) + " own, " +
           std::to_string(counts.carried) + " carried, " + std::to_string(restarted) + " restarted (failed " +
           std::to_string(counts.failed) + ", nonfinite " + std::to_string(counts.nonfinite) + ", backward " +
           std::to_string(counts.backward) + ", gap " + std::to_string(counts.gap) + "; gap limit " + limit +
           ")";
}
