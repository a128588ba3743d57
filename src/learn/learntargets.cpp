#include "learn/learntargets.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "corpus/chainwalk.hpp"
#include "fit/errorbound.hpp"
#include "fit/predictsyllable.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "fit/summedbound.hpp"
#include "learn/affinesearch.hpp"
#include "model/tabledcurve.hpp"
#include "numbers.hpp"

namespace {

// One list row of the utterances learnt from, in list order.
struct position {
    const syllable* entry = nullptr;
    bool firstofutterance = false;
    // Its samples' place in the tables of all samples.
    std::size_t sampleoffset = 0;
};

// The lines of the positions from `begin` to the end of an utterance whose
// curves change with one category's target: from the utterance's first
// syllable of that category to its end (everything after it is carried).
struct segment {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct ranked {
    double total = 0.0;
    // Grid order; -1 for the target the phase started from.
    long index = -1;
};

// A final state by its bits.
using finalbits = std::array<std::uint32_t, 3>;
static_assert(sizeof(finalbits) == sizeof(motionstate));

// A candidate by the bits of its three values.
struct candidatekey {
    std::uint32_t slope = 0;
    std::uint32_t height = 0;
    std::uint32_t rate = 0;
    bool operator==(const candidatekey&) const = default;
};

candidatekey keyof(const target& goal)
{
    return {std::bit_cast<std::uint32_t>(goal.slope), std::bit_cast<std::uint32_t>(goal.height),
            std::bit_cast<std::uint32_t>(goal.rate)};
}

struct candidatehash {
    std::size_t operator()(const candidatekey& key) const
    {
        const std::uint64_t mixed = (static_cast<std::uint64_t>(key.slope) * 0x9E3779B97F4A7C15u) ^
                                    (static_cast<std::uint64_t>(key.height) * 0xC2B2AE3D27D4EB4Fu) ^ key.rate;
        return static_cast<std::size_t>(mixed ^ mixed >> 29);
    }
};

// Candidates of one category already scored with the other targets as they
// are now: none of them can beat the target the category holds, which won
// against them (or against a best no worse than it).
using scoredset = std::unordered_set<candidatekey, candidatehash>;

bool better(const ranked& a, const ranked& b)
{
    return a.total < b.total || (a.total == b.total && a.index < b.index);
}

// A total summed in double in list order from non-negative terms is at
// least the exact sum of the terms times (1 - 2^-53) per addition, and a
// sum of them computed in another order at most the exact one times
// (1 + 2^-53) per addition: for fewer than 2^31 lines, both within this
// factor.
constexpr double sumshrink = 1.0 - 0x1p-20;

// What a candidate of one category's grid can no longer change: for each
// rate of the grid, the bound on the first lines of the segments from each
// on (docs/errorbound.md, section 9), and the errors of the lines that the
// category's target does not change, summed from each position to the end.
struct skipbounds {
    std::vector<std::vector<summedbound>> later;
    std::vector<double> unchanged;
};

class learner {
  public:
    learner(const corpus& data, const std::vector<std::size_t>& utterances, const learnsettings& chosen)
        : settings(chosen)
    {
        std::size_t samples = 0;
        for (const std::size_t u : utterances) {
            const utterancespan span = data.utterances[u];
            for (std::size_t row = span.begin; row < span.end; ++row) {
                const syllable& entry = data.syllables[row];
                positions.push_back({&entry, row == span.begin, samples});
                samples += entry.data.times.size();
                longest = std::max(longest, entry.data.times.size());
            }
            spans.push_back({positions.size() - (span.end - span.begin), positions.size()});
        }
        currentdecay.resize(samples);
        errors.resize(positions.size());
        left.resize(positions.size());
        targets.resize(data.categories.size());
        segments.resize(data.categories.size());
        members.resize(data.categories.size());
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const syllable& entry = *positions[k].entry;
            if (entry.leftout.empty() && entry.category >= 0)
                members[static_cast<std::size_t>(entry.category)].push_back(k);
        }
        for (std::size_t c = 0; c < members.size(); ++c) {
            std::size_t utteranceend = 0;
            for (const std::size_t k : members[c]) {
                if (k < utteranceend)
                    continue;
                utteranceend = k + 1;
                while (utteranceend < positions.size() && !positions[utteranceend].firstofutterance)
                    ++utteranceend;
                segments[c].push_back({k, utteranceend});
            }
        }
    }

    void settarget(std::size_t category, const target& goal)
    {
        targets[category] = goal;
        for (const std::size_t k : members[category]) {
            const contour& samples = positions[k].entry->data;
            tabledecays(samples.times, goal.rate,
                        std::span(currentdecay).subspan(positions[k].sampleoffset, samples.times.size()));
        }
    }

    // What the chain walk sees of position k before its step.
    std::optional<syllableopening> openingat(std::size_t k) const { return openingof(*positions[k].entry); }

    // Predicts every position with the current targets.
    double predictall()
    {
        std::vector<float> curve(longest);
        double total = 0.0;
        const auto step = [&](std::size_t k, const chainstart& start, chainlink& leaves) {
            const position& at = positions[k];
            errors[k].reset();
            const syllable& entry = *at.entry;
            if (!entry.leftout.empty() || entry.category < 0 ||
                !targets[static_cast<std::size_t>(entry.category)]) {
                left[k] = leaves;
                return true;
            }
            const contour& samples = entry.data;
            const target goal = *targets[static_cast<std::size_t>(entry.category)];
            const syllablefit fit = predictsyllable(
                samples.times, samples.observed, goal, start.state,
                std::span<const double>(currentdecay).subspan(at.sampleoffset, samples.times.size()), curve);
            errors[k] = fit.error;
            total += static_cast<double>(fit.error);
            leaves = chainlink{false, fit.finalstate, samples.times.back()};
            left[k] = leaves;
            return true;
        };
        for (const segment& utterance : spans) {
            std::optional<chainlink> before;
            walkchain(
                utterance.begin, utterance.end, before, settings.maxgap,
                [&](std::size_t k) { return openingat(k); }, step);
        }
        return total;
    }

    // Walks `grid` for `category`, the others held, and moves its target
    // to the best candidate if that lowers `total`. True when it moved.
    // Candidates in `scored` are passed over; the grid's are added to it.
    bool searchcategory(std::size_t category, const categorygrid& grid, double& total, scoredset& scored)
    {
        const std::vector<std::size_t>& own = members[category];
        const std::size_t candidates = grid.slopes.size() * grid.heights.size() * grid.rates.size();
        if (candidates == 0 || own.empty())
            return false;

        // The exponentials of the category's syllables at every rate of the
        // grid, once; each candidate only looks them up.
        std::vector<std::size_t> ownoffset(positions.size());
        std::size_t ownsamples = 0;
        for (const std::size_t k : own) {
            ownoffset[k] = ownsamples;
            ownsamples += positions[k].entry->data.times.size();
        }
        std::vector<double> ratedecay(ownsamples * grid.rates.size());
        for (std::size_t r = 0; r < grid.rates.size(); ++r)
            for (const std::size_t k : own) {
                const contour& samples = positions[k].entry->data;
                tabledecays(
                    samples.times, grid.rates[r],
                    std::span(ratedecay).subspan(r * ownsamples + ownoffset[k], samples.times.size()));
            }

        const std::vector<segment>& changed = segments[category];
        // The sum of the errors before the first line that changes.
        double before = 0.0;
        for (std::size_t k = 0; k < changed.front().begin; ++k)
            if (errors[k])
                before += static_cast<double>(*errors[k]);
        const skipbounds bounds = boundsof(category, grid, ratedecay, ownsamples, ownoffset);
        // Where each line's next line of the category is, within its
        // utterance (the utterance's end when there is none).
        std::vector<std::size_t> nextown(positions.size() + 1, positions.size());
        for (std::size_t k = positions.size(); k-- > 0;) {
            const bool ownnext = k + 1 < positions.size() && !positions[k + 1].firstofutterance &&
                                 positions[k + 1].entry->leftout.empty() &&
                                 positions[k + 1].entry->category == static_cast<int>(category);
            const bool lastofutterance = k + 1 == positions.size() || positions[k + 1].firstofutterance;
            nextown[k] = ownnext || lastofutterance ? k + 1 : nextown[k + 1];
        }

        std::atomic<double> shared{total};
        std::atomic<std::size_t> nextblock{0};
        std::mutex resultlock;
        ranked winner{total, -1};
        constexpr std::size_t blocksize = 16;

        const auto score = [&](const target& goal, std::size_t r, const ranked& mine,
                               std::vector<float>& curve) -> double {
            // A candidate cannot win once the total it is sure to reach (the
            // errors so far, those of the lines it does not change still
            // to come, and the bound on the first lines of its category
            // still to come) reaches the best so far: a tie loses to an
            // earlier candidate of this thread, not to another thread's.
            const auto cannotwin = [&](double sofar, double ahead) {
                const double surely = (sofar + ahead) * sumshrink;
                return surely >= mine.total || surely > shared.load(std::memory_order_relaxed);
            };
            const auto aheadof = [&](std::size_t line, std::size_t segmentnumber) {
                return bounds.unchanged[line] * sumshrink +
                       lowesterror(bounds.later[r][segmentnumber], goal.slope, goal.height);
            };
            double partial = before;
            std::size_t k = changed.front().begin;
            for (std::size_t p = 0; p < changed.size(); ++p) {
                const segment& part = changed[p];
                for (; k < part.begin; ++k)
                    if (errors[k])
                        partial += static_cast<double>(*errors[k]);
                if (cannotwin(partial, aheadof(part.begin, p)))
                    return std::numeric_limits<double>::infinity();
                const double after = aheadof(part.end, p + 1);
                std::optional<chainlink> chain;
                if (!positions[part.begin].firstofutterance)
                    chain = left[part.begin - 1];
                for (std::size_t from = part.begin; from < part.end;) {
                    // The line after which the candidate's chain is the
                    // target's own again, if it becomes so.
                    std::optional<std::size_t> merged;
                    const bool whole = walkchain(
                        from, part.end, chain, settings.maxgap, [&](std::size_t i) { return openingat(i); },
                        [&](std::size_t i, const chainstart& start, chainlink& leaves) -> bool {
                            const position& at = positions[i];
                            const syllable& entry = *at.entry;
                            if (!entry.leftout.empty())
                                return true;
                            const contour& samples = entry.data;
                            const std::size_t n = samples.times.size();
                            const bool mineline = static_cast<std::size_t>(entry.category) == category;
                            const target lined =
                                mineline ? goal : *targets[static_cast<std::size_t>(entry.category)];
                            const std::span<const double> decays =
                                mineline ? std::span<const double>(ratedecay).subspan(
                                               r * ownsamples + ownoffset[i], n)
                                         : std::span<const double>(currentdecay).subspan(at.sampleoffset, n);
                            const syllablefit fit = predictsyllable(samples.times, samples.observed, lined,
                                                                    start.state, decays, curve);
                            partial += static_cast<double>(fit.error);
                            // Errors are never negative, so a running total
                            // in round-to-nearest never falls: once it
                            // reaches the best so far this candidate cannot
                            // win, and the walk stops.
                            if (partial >= mine.total || partial > shared.load(std::memory_order_relaxed) ||
                                cannotwin(partial, after))
                                return false;
                            leaves = chainlink{false, fit.finalstate, samples.times.back()};
                            // A final state of the same bits as the one the
                            // held targets left makes every line up to the
                            // category's next one what it was: their errors
                            // are known.
                            if (nextown[i] > i + 1 &&
                                std::bit_cast<finalbits>(fit.finalstate) ==
                                    std::bit_cast<finalbits>(left[i].finalstate) &&
                                !left[i].failed) {
                                merged = i;
                                return false;
                            }
                            return true;
                        });
                    if (!whole && !merged)
                        return std::numeric_limits<double>::infinity();
                    if (!merged)
                        break;
                    const std::size_t next = nextown[*merged];
                    for (std::size_t j = *merged + 1; j < next; ++j)
                        if (errors[j])
                            partial += static_cast<double>(*errors[j]);
                    if (cannotwin(partial, after))
                        return std::numeric_limits<double>::infinity();
                    chain = left[next - 1];
                    from = next;
                }
                k = part.end;
            }
            for (; k < positions.size(); ++k)
                if (errors[k])
                    partial += static_cast<double>(*errors[k]);
            return partial;
        };

        const auto work = [&] {
            std::vector<float> curve(longest);
            ranked mine{total, -1};
            const std::size_t hr = grid.heights.size() * grid.rates.size();
            for (std::size_t block; (block = nextblock.fetch_add(1)) * blocksize < candidates;) {
                const std::size_t end = std::min(candidates, (block + 1) * blocksize);
                for (std::size_t i = block * blocksize; i < end; ++i) {
                    const std::size_t s = i / hr;
                    const std::size_t h = i % hr / grid.rates.size();
                    const std::size_t r = i % grid.rates.size();
                    const target goal{grid.slopes[s], grid.heights[h], grid.rates[r]};
                    if (scored.contains(keyof(goal)))
                        continue;
                    const double result = score(goal, r, mine, curve);
                    const ranked candidate{result, static_cast<long>(i)};
                    if (better(candidate, mine)) {
                        mine = candidate;
                        for (double seen = shared.load();
                             result < seen && !shared.compare_exchange_weak(seen, result);)
                            ;
                    }
                }
            }
            const std::lock_guard hold(resultlock);
            if (better(mine, winner))
                winner = mine;
        };
        {
            std::vector<std::jthread> threads;
            for (int j = 1; j < settings.jobs; ++j)
                threads.emplace_back(work);
            work();
        }
        for (const float slope : grid.slopes)
            for (const float height : grid.heights)
                for (const float rate : grid.rates)
                    scored.insert(keyof({slope, height, rate}));
        if (winner.index < 0)
            return false;
        const auto i = static_cast<std::size_t>(winner.index);
        const std::size_t hr = grid.heights.size() * grid.rates.size();
        settarget(category, {grid.slopes[i / hr], grid.heights[i % hr / grid.rates.size()],
                             grid.rates[i % grid.rates.size()]});
        total = predictall();
        return true;
    }

    // The bounds a candidate of `grid` for `category` is checked against:
    // each segment's first line starts from what the lines before it left,
    // which the candidate does not change.
    skipbounds boundsof(std::size_t category, const categorygrid& grid, const std::vector<double>& ratedecay,
                        std::size_t ownsamples, const std::vector<std::size_t>& ownoffset) const
    {
        const std::vector<segment>& changed = segments[category];
        skipbounds bounds;
        std::vector<bool> inside(positions.size(), false);
        for (const segment& part : changed)
            for (std::size_t k = part.begin; k < part.end; ++k)
                inside[k] = true;
        bounds.unchanged.assign(positions.size() + 1, 0.0);
        for (std::size_t k = positions.size(); k-- > 0;)
            bounds.unchanged[k] =
                bounds.unchanged[k + 1] + (!inside[k] && errors[k] ? static_cast<double>(*errors[k]) : 0.0);
        double largestslope = 0.0;
        double largestheight = 0.0;
        for (const float slope : grid.slopes)
            largestslope = std::max(largestslope, std::fabs(static_cast<double>(slope)));
        for (const float height : grid.heights)
            largestheight = std::max(largestheight, std::fabs(static_cast<double>(height)));
        bounds.later.assign(grid.rates.size(), std::vector<summedbound>(changed.size() + 1));
        std::vector<float> elapsed;
        for (std::size_t p = changed.size(); p-- > 0;) {
            const std::size_t k = changed[p].begin;
            std::optional<chainlink> chain;
            if (!positions[k].firstofutterance)
                chain = left[k - 1];
            const motionstate initial = startafter(chain, openingat(k), settings.maxgap).state;
            const contour& samples = positions[k].entry->data;
            const std::size_t n = samples.times.size();
            elapsed.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                elapsed[i] = samples.times[i] - samples.times[0];
            const samplescale scale = scaleofsamples(elapsed.data(), samples.observed.data(), n);
            for (std::size_t r = 0; r < grid.rates.size(); ++r) {
                ratesums sums(grid.rates[r], initial);
                sums.add(elapsed.data(), samples.observed.data(),
                         ratedecay.data() + r * ownsamples + ownoffset[k], n);
                summedbound& here = bounds.later[r][p];
                here = bounds.later[r][p + 1];
                addsyllablebound(here, sums.finish(scale), n, largestslope, largestheight);
            }
        }
        return bounds;
    }

    const learnsettings& settings;
    std::vector<position> positions;
    // The positions of each utterance learnt from, in list order.
    std::vector<segment> spans;
    std::size_t longest = 0;
    std::vector<double> currentdecay;
    std::vector<std::optional<float>> errors;
    // What each position left for the next in the last predictall.
    std::vector<chainlink> left;
    std::vector<std::optional<target>> targets;
    std::vector<std::vector<std::size_t>> members;
    std::vector<std::vector<segment>> segments;
};

// The nearest whole number, a zero without its sign ("-0.000000" would
// read as a distinct target).
float wholenumber(float value)
{
    return std::nearbyint(value) + 0.0f;
}

// The lower median: the middle value, or the lower of the two middle ones.
float lowermedian(std::vector<float> values)
{
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

} // namespace

categorygrid coarsecategorygrid(const learnranges& ranges, const searchbox& box)
{
    categorygrid grid;
    if (islevelslope(ranges.slopemin, ranges.slopemax))
        grid.slopes = {0.0f};
    else
        grid.slopes = coarsesequence(ranges.slopemin, ranges.slopemax, slopestep);
    // coarsesequence never holds its ends: one step beyond each end of the
    // box makes its lowest height the first.
    const float below = box.heightlow - heightstep;
    const float above = box.heighthigh + heightstep;
    grid.heights = coarsesequence(below, above, heightstep);
    // Not beyond the box, which the fine grids keep to as well.
    std::erase_if(grid.heights, [&](float height) { return !(height <= box.heighthigh); });
    grid.rates = coarsesequence(ranges.ratemin, ranges.ratemax, ratestep);
    return grid;
}

namespace {

// The values of `values` from lo to hi, both included.
std::vector<float> within(std::vector<float> values, float lo, float hi)
{
    std::erase_if(values, [&](float value) { return !(value >= lo && value <= hi); });
    return values;
}

// The box of a categorywise search: the whole slopes and rates of the
// ranges, heights from the floor of the lowest value the category's
// syllables reach to the ceiling of the highest.
searchbox observedbox(const learnranges& ranges, const std::vector<const contour*>& syllables)
{
    searchbox box = categorybox(ranges, syllables);
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    for (const contour* samples : syllables)
        for (const float value : samples->observed) {
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    box.heightlow = std::floor(lo);
    box.heighthigh = std::ceil(hi);
    return box;
}

} // namespace

categorygrid finecategorygrid(const searchbox& box, const target& centre)
{
    categorygrid grid;
    grid.slopes = within(finesequence(centre.slope, slopestep), box.slopelow, box.slopehigh);
    grid.heights = within(finesequence(centre.height, heightstep), box.heightlow, box.heighthigh);
    grid.rates = within(finesequence(centre.rate, ratestep), box.ratelow, box.ratehigh);
    return grid;
}

target startwithin(const searchbox& box, target start)
{
    start.slope = std::clamp(start.slope, box.slopelow, box.slopehigh);
    start.height = std::clamp(start.height, box.heightlow, box.heighthigh);
    start.rate = std::clamp(start.rate, box.ratelow, box.ratehigh);
    return start;
}

learnoutcome learntargets(const corpus& data, const std::vector<std::size_t>& utterances,
                          const std::vector<chainedfit>& fits, const learnsettings& settings)
{
    learner state(data, utterances, settings);
    const std::size_t categories = data.categories.size();
    const bool joint = settings.search == learnsearch::joint;
    std::vector<searchbox> boxes(categories);
    std::vector<std::optional<target>> starts(categories);
    for (std::size_t c = 0; c < categories; ++c) {
        if (state.members[c].empty())
            continue;
        std::vector<const contour*> syllables;
        std::vector<float> slopes, heights, rates, firsts;
        for (const std::size_t k : state.members[c]) {
            const syllable& entry = *state.positions[k].entry;
            syllables.push_back(&entry.data);
            firsts.push_back(entry.data.observed.front());
            const chainedfit& fit = fits[static_cast<std::size_t>(&entry - data.syllables.data())];
            if (fit.found) {
                slopes.push_back(fit.best.slope);
                heights.push_back(fit.best.height);
                rates.push_back(fit.best.rate);
            }
        }
        boxes[c] = joint ? categorybox(settings.ranges, syllables) : observedbox(settings.ranges, syllables);
        target start{0.0f, wholenumber(lowermedian(firsts)), settings.ranges.ratemin};
        if (!slopes.empty())
            start = {wholenumber(lowermedian(slopes)), wholenumber(lowermedian(heights)),
                     wholenumber(lowermedian(rates))};
        if (settings.start && c < settings.start->size() && (*settings.start)[c])
            start = *(*settings.start)[c];
        starts[c] = startwithin(boxes[c], start);
    }
    const auto settargets = [&](const std::vector<std::optional<target>>& goals) {
        for (std::size_t c = 0; c < categories; ++c)
            if (goals[c])
                state.settarget(c, *goals[c]);
        return state.predictall();
    };
    if (joint) {
        affinesettings model;
        model.maxgap = settings.maxgap;
        model.jobs = settings.jobs;
        model.coarse = !settings.start;
        const std::vector<std::optional<target>> modelled =
            affinetargets(data, utterances, starts, boxes, model);
        // The model's best and the program's differ by roundings: targets
        // given that the program scores no worse stay where they are.
        bool modelwins = true;
        if (settings.start) {
            const double given = settargets(starts);
            modelwins = settargets(modelled) < given;
        }
        if (modelwins)
            starts = modelled;
    }
    settargets(starts);

    learnoutcome outcome;
    double total = state.predictall();
    // Searches are numbered; a category whose last fine search found
    // nothing better, with no target moved since, would find nothing again
    // and is passed over.
    long searches = 0;
    long lastmove = -1;
    std::vector<long> settled(categories, -2);
    scoredset scored;
    const auto settle = [&](std::size_t c) {
        // The fine grid around the category's target until it stays put:
        // every move lowers the total strictly.
        for (int moves = 0; moves < settings.maxmoves; ++moves) {
            const long number = searches++;
            if (!state.searchcategory(c, finecategorygrid(boxes[c], *state.targets[c]), total, scored)) {
                settled[c] = number;
                return;
            }
            lastmove = number;
        }
    };
    // The coarse grids of a categorywise search from the chained fits.
    const bool coarse = !joint && !settings.start;
    for (int pass = 1; pass <= settings.maxpasses; ++pass) {
        outcome.passes = pass;
        const long movedbefore = lastmove;
        for (std::size_t c = 0; c < categories; ++c) {
            if (state.members[c].empty())
                continue;
            if (pass > 1 && settled[c] > lastmove)
                continue;
            if (settings.progress)
                settings.progress(pass, c, categories, total);
            // Scores of this category's candidates hold until another
            // category moves.
            scored.clear();
            scored.insert(keyof(*state.targets[c]));
            if (pass == 1 && coarse &&
                state.searchcategory(c, coarsecategorygrid(settings.ranges, boxes[c]), total, scored))
                lastmove = searches++;
            settle(c);
        }
        if (lastmove == movedbefore) {
            outcome.converged = true;
            break;
        }
    }
    outcome.targets = state.targets;
    outcome.searched = boxes;
    outcome.total = total;
    return outcome;
}

double totalerror(const corpus& data, const std::vector<std::size_t>& utterances,
                  const std::vector<std::optional<target>>& targets, std::optional<double> maxgap)
{
    learnsettings settings;
    settings.maxgap = maxgap;
    learner state(data, utterances, settings);
    for (std::size_t c = 0; c < targets.size(); ++c)
        if (targets[c] && !state.members[c].empty())
            state.settarget(c, *targets[c]);
    return state.predictall();
}
