/*
 * Decides how a syllable starts and writes that start into the directory's own config. The plan is
 * made from the syllable before alone; the gap to this one's first sample can then turn a carried
 * start into a restart. It has to run after the fit of the syllable before, whose final state it
 * needs, and before this directory's own fit. Files that cannot be read are left alone without a
 * status; only a failed write sets one.
 */
#include "batch/chainstart.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "files/configstate.hpp"
#include "files/filehandle.hpp"
#include "files/readfirstrecord.hpp"
#include "files/replacefile.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"

namespace {

bool finite(const motionstate& state)
{
    return std::isfinite(state.level) && std::isfinite(state.velocity) && std::isfinite(state.acceleration);
}

std::optional<firstrecord> firstrecordof(const std::string& directory)
{
    const filehandle stream = openfile(composepath(directory, "data"), "r");
    if (!stream)
        return std::nullopt;
    return readfirstrecord(stream.get());
}

std::optional<std::string> wholefile(const std::string& path)
{
    const filehandle stream = openfile(path, "r");
    if (!stream)
        return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream.get())) > 0;)
        text.append(block, got);
    if (std::ferror(stream.get()) != 0)
        return std::nullopt;
    return text;
}

} // namespace

const char* startname(startkind kind)
{
    switch (kind) {
    case startkind::own:
        return "own";
    case startkind::carried:
        return "carried";
    case startkind::restarted:
        return "restarted";
    }
    // Reached only by a value outside the enumerators.
    return "own";
}

startkind plannedstart(const std::optional<chainlink>& before)
{
    if (!before)
        return startkind::own;
    // One NaN or infinite component is enough to restart, since it would otherwise be written into
    // the next config.
    if (before->failed || !finite(before->finalstate))
        return startkind::restarted;
    return startkind::carried;
}

chainstart startsyllable(const std::string& directory, const std::optional<chainlink>& before,
                         std::optional<double> maxgap)
{
    chainstart start;
    start.kind = plannedstart(before);
    if (start.kind == startkind::own)
        return start;
    if (start.kind == startkind::restarted)
        start.reason = before->failed ? restartreason::failed : restartreason::nonfinite;

    // Kept outside the gap test so that a restart caused by the gap reuses the record instead of
    // reading the data again.
    std::optional<firstrecord> first;
    if (start.kind == startkind::carried && maxgap) {
        first = firstrecordof(directory);
        // Without a first record the start is still reported as carried, but the config is not
        // touched.
        if (!first)
            return start;
        // Both times as the data files hold them, subtracted in double.
        const double gap = static_cast<double>(first->time) - static_cast<double>(before->lasttime);
        // A gap equal to the limit still carries: with a last time of 1.5 and a first time of 2.0,
        // a limit of 0.5 keeps the carried start and a limit of 0.25 restarts.
        if (gap > *maxgap) {
            start.kind = startkind::restarted;
            start.reason = restartreason::gap;
        }
    }

    // Held as text, not as numbers, so that an observed value reaches the config exactly as the
    // data writes it.
    std::array<std::string, 3> state;
    if (start.kind == startkind::carried) {
        // The text of line 2 of the result file before it.
        state = {resultnumber(before->finalstate.level), resultnumber(before->finalstate.velocity),
                 resultnumber(before->finalstate.acceleration)};
    } else {
        if (!first)
            first = firstrecordof(directory);
        if (!first)
            return start;
        state = {first->value, "0", "0"};
    }

    const std::string path = composepath(directory, "config");
    const std::optional<std::string> config = wholefile(path);
    if (!config)
        return start;
    const std::optional<std::string> rewritten = replaceinitialstate(*config, state);
    // Unchanged (a rerun): nothing to write.
    if (!rewritten || *rewritten == *config)
        return start;
    // The kind and reason stay as decided when the write fails; the status alone tells the caller.
    if (!replacefile(
            path, [&](std::FILE* stream) { std::fwrite(rewritten->data(), 1, rewritten->size(), stream); }))
        start.status = batchfailure::configunwritable;
    return start;
}
