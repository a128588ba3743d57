#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/fitresult.hpp"
#include "records/valueunit.hpp"

// What a figure shows, before any drawing: one syllable (a fit), or the
// syllables of an utterance side by side on one time axis.
// The report page draws the same in src/report/page/figure.js: a change
// here is made there too.
struct figuresyllable {
    // Its label (the table's label column, or the last component of the
    // directory's name), shown at its start.
    std::string label;
    std::vector<float> times;
    std::vector<float> observed;
    // The fit, when the directory holds a valid result.
    std::optional<savedresult> result;
};

struct figure {
    std::vector<figuresyllable> syllables;
    // The directory's name (one syllable) or the parent folder (several),
    // with the label and the recording where a table gives them
    // (figurelabels.hpp). The caption shortens it to the picture's width.
    std::string title;
    // A line and a label where each syllable starts: several syllables, or
    // one with a label of its own.
    bool boundaries = false;
    // The unit the values are shown in (after inunits), named on the axis
    // and in the caption; none, as in a data file that names none: "f0".
    valueunit unit;
};

// A syllable's values in its unit itself: the samples, the fitted curve and
// the result's slope, height, final state and rmse through inunit; times,
// rate and correlation as they are.
figuresyllable inunits(figuresyllable syllable, const valueunit& unit);

// A target line's two ends over its syllable's span, measured from the
// syllable's first sample time as the model measures it.
struct targetsegment {
    double t0 = 0, t1 = 0;
    double v0 = 0, v1 = 0;
};

std::optional<targetsegment> targetof(const figuresyllable& syllable);

// The values the vertical axis must show: every finite sample and fitted
// value, and each target line as far as it lies within the samples' range
// widened by that range on both sides. A target further away is clipped at
// that widened edge.
struct valuerange {
    double lo = 0;
    double hi = 1;
};

valuerange verticalrange(const figure& shown);

// The times the horizontal axis must show: every finite sample time and
// fitted-curve time; 0 to 1 when there is none.
valuerange timerange(const figure& shown);
