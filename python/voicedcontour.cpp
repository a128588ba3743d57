/*
 * Separates a contour's voiced frames from its unvoiced ones by the caller's rule, in two passes:
 * the first counts the unvoiced frames and may refuse the contour, the second copies the voiced
 * ones in order.
 */
#include "voicedcontour.hpp"

#include <algorithm>
#include <cmath>

namespace {

bool unvoiced(float value, const unvoicedrule& rule)
{
    // NaN equals nothing, itself included, so the search below could not find it; rule.nan alone
    // decides.
    if (std::isnan(value))
        return rule.nan;
    return std::find(rule.marks.begin(), rule.marks.end(), value) != rule.marks.end();
}

} // namespace

voicedcontour voicedframes(std::span<const float> times, std::span<const float> values,
                           const unvoicedrule& rule)
{
    voicedcontour voiced;
    std::size_t count = 0;
    // For values {120, 0, 0} with 0 as a mark, count ends at 2 and first at 1.
    std::size_t first = values.size();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (unvoiced(values[i], rule)) {
            first = std::min(first, i);
            ++count;
        }
    if (count > 0 && !rule.drop) {
        voiced.refusal = std::to_string(count) + " unvoiced frame" + (count == 1 ? "" : "s") +
                         " (the first at index " + std::to_string(first) +
                         "): drop them with unvoiced='drop', or fill them in";
        return voiced;
    }
    // If every frame is dropped, the contour is empty but carries no refusal.
    voiced.data.times.reserve(values.size() - count);
    voiced.data.observed.reserve(values.size() - count);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!unvoiced(values[i], rule)) {
            voiced.data.times.push_back(times[i]);
            voiced.data.observed.push_back(values[i]);
        }
    return voiced;
}
