/*
 * Hands walkchain two callbacks: one tells it where each syllable opens, the other fits the
 * syllable from the start the walk chose and passes the end state on as the next link.
 */
#include "joint/chainfirst.hpp"

#include "numbers.hpp"

std::vector<chainedsyllable> fitchain(std::span<jointsyllable> syllables, std::optional<double> maxgap)
{
    std::vector<chainedsyllable> fits(syllables.size());
    std::optional<chainlink> before;
    walkchain(
        0, syllables.size(), before, maxgap,
        [&](std::size_t i) -> std::optional<syllableopening> {
            const jointsyllable& s = syllables[i];
            if (s.times.empty())
                return s.opening;
            return syllableopening{s.times.front(), s.observed.front()};
        },
        [&](std::size_t i, const chainstart& start, chainlink& left) {
            jointsyllable& s = syllables[i];
            chainedsyllable& chained = fits[i];
            chained.start = start;
            // Cleared before anything can fail, so a point from an earlier fit does not outlive a
            // failed one.
            s.chained.reset();
            if (s.times.empty()) {
                chained.fit.status = failure::datatoofew;
                return true;
            }
            fitconfig config = s.config;
            // A start of kind own keeps the config's initial state; the other kinds replace it in
            // this local copy, leaving the syllable's config unchanged.
            if (start.decision.kind != startkind::own)
                config.initial = start.state;
            chained.initial = config.initial;
            contour data;
            data.times.assign(s.times.begin(), s.times.end());
            data.observed.assign(s.observed.begin(), s.observed.end());
            chained.fit = fitcontour(config, data);
            // A failed fit leaves the link untouched and returns true, so the later syllables are
            // still walked.
            if (chained.fit.status != failure::none)
                return true;
            s.chained = chained.fit.point;
            left = chainlink{false, chained.fit.figures.finalstate, s.times.back()};
            return true;
        });
    return fits;
}
