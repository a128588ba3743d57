/*
 * Decides the state a syllable starts from, given how the one before it ended. With none before,
 * it takes its own state; after a failure, a nonfinite end or too long a gap it restarts at its
 * first value with zero velocity and acceleration; otherwise it carries on from the final state,
 * passed through text and back.
 */
#include "chainrule.hpp"

#include <cmath>
#include <cstdio>

#include "files/writeoutput.hpp"

namespace {

bool finite(const motionstate& state)
{
    return std::isfinite(state.level) && std::isfinite(state.velocity) && std::isfinite(state.acceleration);
}

// "%f" as the config reader's fscanf reads it (the caller holds the C
// locale).
float readback(float value)
{
    float read = 0.0f;
    std::sscanf(resultnumber(value).c_str(), "%f", &read);
    return read;
}

} // namespace

motionstate carriedstate(const motionstate& state)
{
    return {readback(state.level), readback(state.velocity), readback(state.acceleration)};
}

syllablestart startafter(const std::optional<syllableend>& before, const motionstate& own, float firsttime,
                         float firstvalue, std::optional<double> maxgap)
{
    syllablestart start;
    if (!before) {
        start.state = own;
        return start;
    }
    // The first reason that holds is the one reported. A gap equal to maxgap still carries, and
    // without maxgap no gap restarts the chain.
    if (!before->ok)
        start.restart = "failed";
    else if (!finite(before->finalstate))
        start.restart = "nonfinite";
    // Both times as the data files hold them, subtracted in double.
    else if (maxgap && static_cast<double>(firsttime) - static_cast<double>(before->lasttime) > *maxgap)
        start.restart = "gap";
    if (start.restart.empty()) {
        start.kind = chainkind::carried;
        start.state = carriedstate(before->finalstate);
    } else {
        start.kind = chainkind::restarted;
        start.state = {firstvalue, 0.0f, 0.0f};
    }
    return start;
}
