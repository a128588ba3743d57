#pragma once

#include <string>
#include <vector>

#include "records/fitconfig.hpp"
#include "records/fitresult.hpp"
#include "records/valueunit.hpp"

// What the report says of one fit beyond its figures, by fixed rules
// (README: "What the report flags").
struct fitflags {
    // The parameters whose best value lies on the edge of the grid they
    // were searched on, the lowest or highest value the fine search could
    // reach ("slope", "offset", "rate"; a rate only on the lowest edge):
    // the configured range was likely too narrow.
    std::vector<std::string> edges;
    // In this order, each at most once:
    //   "onset jump"            the rate on the highest edge of a range that
    //                           reaches 100/s or more: the contour starts
    //                           with a jump no rate follows;
    //   "rate range too narrow" the rate on the highest edge of a range that
    //                           reaches less than 100/s;
    //   "implausible target"    the target line leaves the recording's pitch
    //                           floor-ceiling at the first or last sample time;
    //   "octave jump or creak"  two neighbouring observed values a factor of
    //                           1.5 or more apart in Hz.
    // The last two need the unit (and the range) from the data's header.
    std::vector<std::string> notes;
};

// The flags of the result `result` of `config` over these samples (at
// least three, as curvoro needs) in `unit`.
fitflags flagfit(const fitconfig& config, const std::vector<float>& times, const std::vector<float>& observed,
                 const savedresult& result, const valueunit& unit);

// The factor between two neighbouring frames from which a contour is
// flagged as an octave jump or creak.
inline constexpr double jumpfactor = 1.5;
// The highest reachable rate from which a rate on that edge is an onset
// jump rather than a range too narrow, in 1/s.
inline constexpr double onsetrate = 100.0;
