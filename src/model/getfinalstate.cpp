#include "model/getfinalstate.hpp"

#include "numbers.hpp"

motionstate getfinalstate(std::span<const float> curve, std::span<const float> times)
{
    const std::size_t n = curve.size();
    const float dy1 = curve[n - 1] - curve[n - 2];
    const float dt1 = times[n - 1] - times[n - 2];
    const float dy2 = curve[n - 2] - curve[n - 3];
    const float dt2 = times[n - 2] - times[n - 3];

    const float lastslope = dy1 / dt1;
    const float previousslope = dy2 / dt2;
    // Divided by the last interval, not by the distance between the two
    // intervals' midpoints: stored results depend on this form.
    const float slopechange = lastslope - previousslope;

    motionstate state;
    state.level = curve[n - 1];
    state.velocity = lastslope;
    state.acceleration = slopechange / dt1;
    return state;
}
