#include "learn/affinesearch.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "corpus/chainwalk.hpp"
#include "fit/affinechain.hpp"
#include "fit/leastsquares.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "numbers.hpp"

namespace {

// One syllable the model predicts, in walk order.
struct entry {
    const contour* samples = nullptr;
    std::size_t category = 0;
    // Carried from the syllable before; otherwise it starts at
    // `firstvalue`, at rest.
    bool carried = false;
    float firstvalue = 0.0f;
};

// The syllables of `utterances` that have a target, each with the start the
// walk decides for it. The model's final states are finite except where a
// syllable's last intervals vanish (getfinalstate divides by them), so the
// walk restarts after those as it would after a state that is not finite.
std::vector<entry> planned(const corpus& data, const std::vector<std::size_t>& utterances,
                           const std::vector<std::optional<target>>& start, std::optional<double> maxgap)
{
    std::vector<entry> entries;
    for (const std::size_t u : utterances) {
        const utterancespan span = data.utterances[u];
        std::optional<chainlink> before;
        walkchain(
            span.begin, span.end, before, maxgap,
            [&](std::size_t row) { return openingof(data.syllables[row]); },
            [&](std::size_t row, const chainstart& begin, chainlink& left) {
                const syllable& one = data.syllables[row];
                if (!one.leftout.empty() || one.category < 0 ||
                    static_cast<std::size_t>(one.category) >= start.size() ||
                    !start[static_cast<std::size_t>(one.category)])
                    return true;
                entries.push_back({&one.data, static_cast<std::size_t>(one.category),
                                   begin.decision.kind == startkind::carried, begin.state.level});
                const std::vector<float>& times = one.data.times;
                const std::size_t n = times.size();
                const bool intervals =
                    times[n - 1] - times[n - 2] != 0.0f && times[n - 2] - times[n - 3] != 0.0f;
                const float velocity = intervals ? 0.0f : std::numeric_limits<float>::quiet_NaN();
                left = chainlink{false, {0.0f, velocity, 0.0f}, times.back()};
                return true;
            });
    }
    return entries;
}

// How many values the walk over the lattice of whole numbers may try: far
// more than a well-posed corpus needs, a bound on a degenerate one.
constexpr std::size_t latticesteps = std::size_t{1} << 20;

// The nearest whole number, without the sign of a zero.
float wholenumber(double value)
{
    return static_cast<float>(std::nearbyint(value)) + 0.0f;
}

// The utterances' entries: entries begin..end-1 of `entries`.
struct walkspan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class affinemodel {
  public:
    affinemodel(const corpus& data, const std::vector<std::size_t>& utterances,
                const std::vector<std::optional<target>>& start, const std::vector<searchbox>& boxes,
                const affinesettings& chosen)
        : settings(chosen), categories(start.size()), unknowns(2 * categories)
    {
        for (const std::size_t u : utterances) {
            const std::size_t first = entries.size();
            std::vector<entry> more = planned(data, {u}, start, chosen.maxgap);
            entries.insert(entries.end(), more.begin(), more.end());
            if (entries.size() > first)
                walks.push_back({first, entries.size()});
        }
        used.assign(categories, false);
        for (const entry& one : entries)
            used[one.category] = true;
        rates.assign(categories, 0.0f);
        level.assign(categories, false);
        reference.assign(unknowns, 0.0);
        low.assign(unknowns, 0.0);
        high.assign(unknowns, 0.0);
        for (std::size_t c = 0; c < categories; ++c) {
            if (!start[c])
                continue;
            const searchbox& box = boxes[c];
            level[c] = box.slopelow == 0.0f && box.slopehigh == 0.0f;
            rates[c] =
                std::clamp(wholenumber(static_cast<double>(start[c]->rate)), box.ratelow, box.ratehigh);
            reference[2 * c] = level[c] ? 0.0 : static_cast<double>(start[c]->slope);
            reference[2 * c + 1] = static_cast<double>(start[c]->height);
            low[2 * c] = static_cast<double>(box.slopelow);
            high[2 * c] = static_cast<double>(box.slopehigh);
            low[2 * c + 1] = static_cast<double>(box.heightlow);
            high[2 * c + 1] = static_cast<double>(box.heighthigh);
        }
        bases.resize(entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e)
            bases[e] = basisof(entries[e], rates[entries[e].category]);
    }

    // What every rate of one category shares while the others hold theirs:
    // the equations of the walks it does not reach (utterances without it,
    // and the entries before its first one in each other), and the state
    // in which each other walk reaches it.
    struct prepared {
        std::size_t category = 0;
        normalequations base;
        std::vector<walkspan> reached;
        std::vector<affinestate> states;
    };

    prepared prepare(std::size_t category) const
    {
        prepared out;
        out.category = category;
        out.base = emptyequations(unknowns);
        affinestate state, next;
        for (const walkspan& walk : walks) {
            std::size_t e = walk.begin;
            for (; e < walk.end && entries[e].category != category; ++e)
                add(e, bases[e], state, next, out.base);
            if (e < walk.end) {
                out.reached.push_back({e, walk.end});
                out.states.push_back(state);
            }
        }
        return out;
    }

    // The model's least total with the category of `shared` at `rate`, its
    // slopes and heights within their boxes: those the solve puts outside
    // are held on the edge they cross and the rest solved again.
    struct solution {
        double total = 0.0;
        std::vector<double> departures;
        normalequations equations;
    };

    solution solve(const prepared& shared, float rate) const
    {
        solution found;
        found.equations = shared.base;
        affinestate state, next;
        curvebasis moved;
        for (std::size_t w = 0; w < shared.reached.size(); ++w) {
            state = shared.states[w];
            for (std::size_t e = shared.reached[w].begin; e < shared.reached[w].end; ++e) {
                if (entries[e].category == shared.category && rate != rates[shared.category]) {
                    moved = basisof(entries[e], rate);
                    add(e, moved, state, next, found.equations);
                } else {
                    add(e, bases[e], state, next, found.equations);
                }
            }
        }
        std::vector<std::optional<double>> held(unknowns);
        for (std::size_t c = 0; c < categories; ++c)
            if (used[c] && level[c])
                held[2 * c] = 0.0;
        for (std::size_t round = 0; round <= unknowns; ++round) {
            const leastsquares solved = solveequations(found.equations, held);
            found.departures = solved.departures;
            bool outside = false;
            for (std::size_t i = 0; i < unknowns; ++i) {
                if (!used[i / 2] || solved.held[i])
                    continue;
                const double value = reference[i] + solved.departures[i];
                if (value < low[i]) {
                    held[i] = low[i] - reference[i];
                    outside = true;
                } else if (value > high[i]) {
                    held[i] = high[i] - reference[i];
                    outside = true;
                }
            }
            if (!outside)
                break;
        }
        found.total = objectiveat(found.equations, found.departures);
        return found;
    }

    // The totals of `candidates` for the prepared category, `jobs` at a
    // time.
    std::vector<double> totals(const prepared& shared, const std::vector<float>& candidates) const
    {
        std::vector<double> out(candidates.size());
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < candidates.size();)
                out[i] = solve(shared, candidates[i]).total;
        };
        std::vector<std::jthread> threads;
        for (int j = 1; j < settings.jobs && static_cast<std::size_t>(j) < candidates.size(); ++j)
            threads.emplace_back(work);
        work();
        return out;
    }

    void setrate(std::size_t category, float rate)
    {
        rates[category] = rate;
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (entries[e].category == category)
                bases[e] = basisof(entries[e], rate);
    }

    const affinesettings& settings;
    std::vector<entry> entries;
    std::vector<walkspan> walks;
    std::size_t categories = 0;
    std::size_t unknowns = 0;
    std::vector<bool> used;
    std::vector<bool> level;
    std::vector<float> rates;
    std::vector<double> reference;
    std::vector<double> low;
    std::vector<double> high;
    std::vector<curvebasis> bases;

  private:
    static curvebasis basisof(const entry& one, float rate)
    {
        return curvebasisof(one.samples->times, one.samples->observed, rate);
    }

    // Adds entry e from `state` (a fresh start when it is not carried) and
    // leaves its final state in `state`.
    void add(std::size_t e, const curvebasis& basis, affinestate& state, affinestate& next,
             normalequations& equations) const
    {
        const entry& one = entries[e];
        if (!one.carried)
            state = fixedstate(static_cast<double>(one.firstvalue));
        const std::size_t c = one.category;
        const targetterm slope{reference[2 * c], level[c] ? std::nullopt : std::optional<std::size_t>(2 * c)};
        const targetterm height{reference[2 * c + 1], 2 * c + 1};
        addsyllable(basis, state, slope, height, equations, next);
        std::swap(state, next);
    }
};

// Moves the category's rate to the best of `candidates` (its own rate
// among them, first, so that it stays on a tie). True when it moved.
bool scan(affinemodel& model, const affinemodel::prepared& shared, const std::vector<float>& candidates)
{
    const std::vector<double> totals = model.totals(shared, candidates);
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (totals[i] < totals[best])
            best = i;
    if (candidates[best] == model.rates[shared.category])
        return false;
    model.setrate(shared.category, candidates[best]);
    return true;
}

// The category's rate, then every other whole rate of its box one step
// of the fine grid from it, while one of them lowers the total. True when
// it moved.
bool descend(affinemodel& model, std::size_t category, const searchbox& box)
{
    const affinemodel::prepared shared = model.prepare(category);
    bool moved = false;
    for (;;) {
        const float rate = model.rates[category];
        std::vector<float> candidates{rate};
        for (const float next : {rate - finestep, rate + finestep})
            if (next >= box.ratelow && next <= box.ratehigh)
                candidates.push_back(next);
        if (!scan(model, shared, candidates))
            return moved;
        moved = true;
    }
}

} // namespace

std::vector<std::optional<target>> affinetargets(const corpus& data,
                                                 const std::vector<std::size_t>& utterances,
                                                 const std::vector<std::optional<target>>& start,
                                                 const std::vector<searchbox>& boxes,
                                                 const affinesettings& settings)
{
    affinemodel model(data, utterances, start, boxes, settings);
    if (model.entries.empty())
        return start;
    const auto rounds = [&](const auto& move) {
        for (int round = 0; round < 100; ++round) {
            bool moved = false;
            for (std::size_t c = 0; c < model.categories; ++c)
                if (model.used[c] && move(c))
                    moved = true;
            if (!moved)
                return;
        }
    };
    if (settings.coarse)
        rounds([&](std::size_t c) {
            std::vector<float> candidates{model.rates[c]};
            for (const float rate : coarsesequence(boxes[c].ratelow, boxes[c].ratehigh, ratestep))
                if (rate != model.rates[c])
                    candidates.push_back(rate);
            return scan(model, model.prepare(c), candidates);
        });
    rounds([&](std::size_t c) { return descend(model, c, boxes[c]); });

    // The whole numbers nearest the solution at the rates found, in the
    // model's own metric: the slopes and heights of a category move along
    // a valley, and those of two categories together, where rounding each
    // value alone would leave the lattice's best point.
    const affinemodel::solution best = model.solve(model.prepare(0), model.rates[0]);
    std::vector<double> rounded(model.unknowns);
    for (std::size_t i = 0; i < model.unknowns; ++i)
        rounded[i] = std::clamp(static_cast<double>(wholenumber(model.reference[i] + best.departures[i])),
                                model.low[i], model.high[i]) -
                     model.reference[i];
    std::vector<std::optional<double>> held(model.unknowns);
    for (std::size_t c = 0; c < model.categories; ++c)
        if (model.level[c])
            held[2 * c] = 0.0;
    const std::vector<double> whole =
        wholeminimum(best.equations, model.reference, rounded, model.low, model.high, held, latticesteps);
    std::vector<double> values(model.unknowns);
    for (std::size_t i = 0; i < model.unknowns; ++i)
        values[i] = model.reference[i] + whole[i];

    std::vector<std::optional<target>> found(start.size());
    for (std::size_t c = 0; c < start.size(); ++c) {
        if (!start[c])
            continue;
        if (!model.used[c]) {
            found[c] = start[c];
            continue;
        }
        found[c] = target{model.level[c] ? 0.0f : static_cast<float>(values[2 * c]) + 0.0f,
                          static_cast<float>(values[2 * c + 1]) + 0.0f, model.rates[c]};
    }
    return found;
}
