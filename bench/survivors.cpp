// survivors DIRECTORY: why the error bound lets candidates through, for the
// analysis of long contours. Runs the search on the directory's inputs,
// then takes each phase's grid again and asks the bound about every
// candidate with the final best error as its limit (the tightest limit the
// search ever has). A candidate the bound does not rule out is counted by
// what would have ruled it out: without the quadratic's slack or without
// the curve's allowance (either would do), without one of them, only
// without both, or nothing (its quadratic is below
// the limit: a true near-tie). For those, the true gap between its error
// and the best error, relative to the best.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "fit/errorbound.hpp"
#include "fit/fastscoregrid.hpp"
#include "fit/searchgrid.hpp"
#include "fit/sse.hpp"
#include "inputs/readinputs.hpp"
#include "model/qta.hpp"
#include "model/transient.hpp"

namespace {

// Each candidate adds one to candidates and one to exactly one of skipped, either, slackonly,
// allowanceonly, both and neartie, so those six sum to candidates. The three figures at the best
// stay zero until a candidate matches the best error.
struct tally {
    double candidates = 0, skipped = 0, either = 0, slackonly = 0, allowanceonly = 0, both = 0, neartie = 0;
    double slackatbest = 0, allowanceatbest = 0, sigmaatbest = 0;
    std::vector<double> gaps;
};

// The work is split by what it depends on: decay factors and sums once per rate, the row once per
// slope, and only a quadratic in the height for each candidate.
tally classify(const searchframe& frame, const searchgrid& grid, float besterror)
{
    const std::size_t n = frame.times.size();
    std::vector<float> elapsed(n);
    for (std::size_t i = 0; i < n; ++i)
        elapsed[i] = frame.times[i] - frame.times[0];
    const samplescale scale = scaleofsamples(elapsed.data(), frame.observed.data(), n);
    const double sigma = reachthreshold(static_cast<double>(besterror), n);
    // Raises the limit by about one part in 10^12, so a quadratic that merely ties with it is not
    // counted as ruled out.
    constexpr double roundup = 1.0 + 0x1p-40;
    tally result;
    std::vector<double> decay(n);
    for (const float rate : grid.rates) {
        for (std::size_t i = 0; i < n; ++i)
            decay[i] = decayfactor(rate, elapsed[i]);
        ratesums sums(rate, frame.initial);
        sums.add(elapsed.data(), frame.observed.data(), decay.data(), n);
        const ratebound bound = sums.finish(scale);
        for (const float slope : grid.slopes) {
            const rowbound row = boundrow(bound, slope);
            for (const float offset : grid.offsets) {
                result.candidates += 1;
                const float height = candidateheight(frame, slope, offset);
                const double b = static_cast<double>(height);
                // Horner's rule for q0 + q1 * b + bb * b * b. The slack grows with the square of
                // rootscale, the allowance linearly with the height's magnitude.
                const double q = row.q0 + b * (row.q1 + b * row.bb);
                const double rootscale = row.root0 + std::fabs(b) * row.rootbb;
                const double slack = row.quadraticslack * (rootscale * rootscale);
                const double allowance = row.allowance0 + std::fabs(b) * row.allowanceheight;
                const double need = allowance + sigma;
                // An unusable bound rules nothing out, so its candidates land among the near-ties,
                // and no gap is recorded for them.
                if (!bound.usable) {
                    result.neartie += 1;
                    continue;
                }
                // To be skipped, the quadratic less its slack must reach (allowance + sigma)
                // squared. With sigma 10, allowance 1 and slack 5 that limit is 121, so a q of 125
                // gives 120 and is let through.
                if (q - slack >= need * need * roundup) {
                    result.skipped += 1;
                    continue;
                }
                // Each test drops one term. The q of 125 above passes both, 125 against 121 and
                // 120 against 100, and counts as either. With slack 20 and q 118 both fail, 118
                // against 121 and 98 against 100, but 118 alone reaches 100, so it counts as both.
                const bool withoutslack = q >= need * need * roundup;
                const bool withoutallowance = q - slack >= sigma * sigma * roundup;
                if (withoutslack && withoutallowance)
                    result.either += 1;
                else if (withoutslack)
                    result.slackonly += 1;
                else if (withoutallowance)
                    result.allowanceonly += 1;
                else if (q >= sigma * sigma * roundup)
                    result.both += 1;
                else
                    result.neartie += 1;
                const float error =
                    sse(frame.observed, qta(frame.times, {slope, height, rate}, frame.initial));
                result.gaps.push_back(static_cast<double>(error - besterror) /
                                      static_cast<double>(besterror));
                // Exact equality picks a candidate whose recomputed error is the very float the
                // search kept. A zero sigmaatbest marks that none is recorded yet, so the first of
                // several ties stays.
                if (error == besterror && result.sigmaatbest == 0) {
                    result.slackatbest = slack;
                    // This is (allowance + sigma) squared less sigma squared, the amount the
                    // allowance adds to the limit: 21 for an allowance of 1 and a sigma of 10.
                    result.allowanceatbest = 2.0 * allowance * sigma + allowance * allowance;
                    result.sigmaatbest = sigma * sigma;
                }
            }
        }
    }
    std::sort(result.gaps.begin(), result.gaps.end());
    return result;
}

void report(const char* phase, const tally& t, const scoringcounts& counts)
{
    auto quantile = [&](double p) {
        // Relies on classify having sorted the gaps, and rounds the position down: of 5 gaps, the
        // 0.9 quantile falls at 3.6 and takes index 3.
        return t.gaps.empty() ? 0.0
                              : t.gaps[static_cast<std::size_t>(p * static_cast<double>(t.gaps.size() - 1))];
    };
    std::printf("%s: %.0f candidates; the search scored %.0f and completed %.0f\n", phase, t.candidates,
                counts.scored, counts.completed);
    std::printf("  with the final best as limit: %.0f skipped; let through, and ruled out without: the slack "
                "or the allowance %.0f, the slack %.0f, the allowance %.0f, only both %.0f; near-ties %.0f\n",
                t.skipped, t.either, t.slackonly, t.allowanceonly, t.both, t.neartie);
    std::printf("  their errors above the best, relative: median %.3g, 90%% %.3g, largest %.3g\n",
                quantile(0.5), quantile(0.9), quantile(1.0));
    // Without a match in this grid sigmaatbest is still zero, and the shares below would divide by
    // it.
    if (t.sigmaatbest > 0)
        std::printf(
            "  at the best: limit %.6g, slack %.3g (%.3g of it), allowance's share %.3g (%.3g of it)\n",
            t.sigmaatbest, t.slackatbest, t.slackatbest / t.sigmaatbest, t.allowanceatbest,
            t.allowanceatbest / t.sigmaatbest);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: survivors DIRECTORY\n", stderr);
        return 2;
    }
    const runinputs inputs = readinputs(argv[1]);
    if (inputs.status != failure::none) {
        std::fputs("survivors: cannot read the inputs\n", stderr);
        return 1;
    }
    const searchframe frame = makesearchframe(inputs.config, inputs.data.times, inputs.data.observed);
    const searchgrid coarse = coarsegrid(inputs.config, frame.levelslope);
    // One best runs through both phases: the fine grid is built from the coarse winner's point, so
    // the coarse scoring has to come first.
    searchbest best{{}, 1e20f};
    scoringcounts coarsecounts, finecounts;
    fastscoregrid(frame, coarse, best, bestlanekernel(), &coarsecounts);
    const searchgrid fine = finegrid(inputs.config, frame.levelslope, best.point);
    fastscoregrid(frame, fine, best, bestlanekernel(), &finecounts);
    std::printf("%zu samples, best slope %g offset %g rate %g, error %.9g\n", frame.times.size(),
                static_cast<double>(best.point.slope), static_cast<double>(best.point.offset),
                static_cast<double>(best.point.rate), static_cast<double>(best.error));
    report("coarse", classify(frame, coarse, best.error), coarsecounts);
    report("fine", classify(frame, fine, best.error), finecounts);
    return 0;
}
