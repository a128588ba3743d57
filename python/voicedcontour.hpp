#pragma once

#include <span>
#include <string>
#include <vector>

#include "records/contour.hpp"

// Which frames are unvoiced, and what becomes of them. Pitch trackers mark
// an unvoiced frame with a NaN or a 0 value; in semitones 0 is a real value,
// so the marks are the caller's.
struct unvoicedrule {
    // Drop the unvoiced frames; otherwise a contour with any is refused.
    bool drop = false;
    // Every NaN value marks an unvoiced frame, whatever its sign or payload.
    bool nan = true;
    // Values that mark an unvoiced frame, compared with == (so 0 is -0 too).
    std::vector<float> marks{0.0f};
};

struct voicedcontour {
    contour data;
    // Why the contour is refused; empty when it is not.
    std::string refusal;
};

// The contour to fit from one time and one value per frame, in frame order:
// every frame when none is unvoiced; the voiced ones when the rule drops the
// others; none, with a refusal naming the first unvoiced frame, when it
// refuses them. Times and values must be as many.
voicedcontour voicedframes(std::span<const float> times, std::span<const float> values,
                           const unvoicedrule& rule);
