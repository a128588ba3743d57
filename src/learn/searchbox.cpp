/*
 * Bounds the whole-number targets that the search may try for each category. categoryboxes sorts
 * the usable syllables of the chosen utterances by category, and categorybox turns the ranges and
 * those syllables into one box. Slopes and rates depend on the ranges alone, while heights also
 * depend on where each syllable ends, so categorybox merges the spans that syllableheights gives.
 */
#include "learn/searchbox.hpp"

#include <algorithm>
#include <cmath>

#include "fit/searchgrid.hpp"
#include "numbers.hpp"

namespace {

// The whole numbers within lo..hi: from ceil(lo) to floor(hi), or ceil(lo)
// alone when there is none.
void wholewithin(float lo, float hi, float& low, float& high)
{
    // 1.5..3.7 gives 2..3. For 2.2..2.8 the ceiling is 3 and the floor 2, so the maximum below
    // keeps 3..3 and never a reversed range.
    low = std::ceil(lo);
    high = std::max(low, std::floor(hi));
}

} // namespace

heightspan syllableheights(const learnranges& ranges, const contour& samples)
{
    const float last = samples.observed.back();
    const float duration = samples.times.back() - samples.times.front();
    const float lowend = last + ranges.offsetmin;
    const float highend = last + ranges.offsetmax;
    // A level slope is held at 0, so there is no rise to subtract and the offsets alone set the
    // span.
    if (islevelslope(ranges.slopemin, ranges.slopemax))
        return {lowend, highend};
    // The duration is negative for times that run backwards: the rise of
    // either end of the slope range may be the larger.
    const float riselow = ranges.slopemin * duration;
    const float risehigh = ranges.slopemax * duration;
    const float most = std::max(riselow, risehigh);
    const float least = std::min(riselow, risehigh);
    // The larger rise gives the lower height. With a last value of 100, offsets -10..10, slopes
    // -20..30 and duration 2, the rises are -40 and 60: lowest 90 - 60 = 30, highest 110 + 40 =
    // 150.
    return {lowend - most, highend - least};
}

searchbox categorybox(const learnranges& ranges, std::span<const contour* const> syllables)
{
    searchbox box;
    if (!islevelslope(ranges.slopemin, ranges.slopemax))
        wholewithin(ranges.slopemin, ranges.slopemax, box.slopelow, box.slopehigh);
    wholewithin(ranges.ratemin, ranges.ratemax, box.ratelow, box.ratehigh);
    // The first syllable seeds both extremes, so the span must not be empty; categoryboxes skips
    // categories without members for this reason.
    float lowest = syllableheights(ranges, *syllables.front()).lowest;
    float highest = syllableheights(ranges, *syllables.front()).highest;
    for (const contour* samples : syllables) {
        const heightspan span = syllableheights(ranges, *samples);
        lowest = std::min(lowest, span.lowest);
        highest = std::max(highest, span.highest);
    }
    // Rounded outward, where slopes and rates are rounded inward: 30.4..150.2 becomes 30..151, so
    // no syllable's height falls outside.
    box.heightlow = std::floor(lowest);
    box.heighthigh = std::ceil(highest);
    return box;
}

std::vector<searchbox> categoryboxes(const corpus& data, const std::vector<std::size_t>& utterances,
                                     const learnranges& ranges)
{
    std::vector<std::vector<const contour*>> members(data.categories.size());
    for (const std::size_t u : utterances)
        for (std::size_t row = data.utterances[u].begin; row < data.utterances[u].end; ++row) {
            const syllable& entry = data.syllables[row];
            // A negative category must be stopped here: cast to size_t it would index far past
            // `members`. The stored pointers refer into `data`.
            if (entry.leftout.empty() && entry.category >= 0)
                members[static_cast<std::size_t>(entry.category)].push_back(&entry.data);
        }
    std::vector<searchbox> boxes(members.size());
    for (std::size_t c = 0; c < members.size(); ++c)
        if (!members[c].empty())
            boxes[c] = categorybox(ranges, members[c]);
    return boxes;
}
