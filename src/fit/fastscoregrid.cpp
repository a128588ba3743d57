#include "fit/fastscoregrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "fit/errorbound.hpp"
#include "model/transient.hpp"
#include "numbers.hpp"

namespace {

// Exponentials kept at a time, in doubles (8 MiB). A contour whose every
// column fits is tabled once per phase; a longer one is taken in pieces of
// at least 256 samples, so memory stays within the larger of this budget
// and 256 doubles per distinct rate at every contour length.
constexpr std::size_t tablebudget = std::size_t{1} << 20;
constexpr std::size_t shortestpiece = 256;

// The grid's rates without repeats (equal bits), and each rate's column.
struct ratecolumns {
    std::vector<float> rates;
    std::vector<std::size_t> columnof;
};

ratecolumns distinctrates(const std::vector<float>& rates)
{
    ratecolumns columns;
    for (const float rate : rates) {
        std::size_t c = 0;
        while (c < columns.rates.size() &&
               std::bit_cast<std::uint32_t>(columns.rates[c]) != std::bit_cast<std::uint32_t>(rate))
            ++c;
        if (c == columns.rates.size())
            columns.rates.push_back(rate);
        columns.columnof.push_back(c);
    }
    return columns;
}

// The exponentials exp(-rate·t) the lanes read: one column per distinct
// rate over the samples of the current piece. A column is filled only when
// asked for, and only once per piece.
class decaytable {
  public:
    decaytable(const std::vector<float>& columnrates, const std::vector<float>& sampleelapsed)
        : rates(columnrates), elapsed(sampleelapsed)
    {
        const std::size_t n = elapsed.size();
        const std::size_t count = std::max<std::size_t>(rates.size(), 1);
        piece = n * count <= tablebudget ? n : std::max(shortestpiece, tablebudget / count);
        piece = std::min(piece, n);
        // Every value is written before it is read.
        values = std::make_unique_for_overwrite<double[]>(piece * rates.size());
        filled.assign(rates.size(), false);
    }

    std::size_t piecelength() const { return piece; }

    // Makes column c hold the piece of samples that starts at `first`.
    void require(std::size_t first, std::size_t c)
    {
        if (first != piecefirst) {
            piecefirst = first;
            filled.assign(rates.size(), false);
        }
        if (filled[c])
            return;
        filled[c] = true;
        const std::size_t end = std::min(first + piece, elapsed.size());
        double* into = values.get() + c * piece;
        for (std::size_t i = first; i < end; ++i)
            into[i - first] = decayfactor(rates[c], elapsed[i]);
    }

    const double* column(std::size_t c) const { return values.get() + c * piece; }

  private:
    const std::vector<float>& rates;
    const std::vector<float>& elapsed;
    std::size_t piece = 0;
    std::size_t piecefirst = 0;
    std::unique_ptr<double[]> values;
    std::vector<bool> filled;
};

// The index of the value nearest `target` (the first of equals).
std::size_t nearest(const std::vector<float>& values, float target)
{
    std::size_t found = 0;
    for (std::size_t k = 1; k < values.size(); ++k)
        if (std::fabs(values[k] - target) < std::fabs(values[found] - target))
            found = k;
    return found;
}

// 0 .. count-1 from `start` outward, alternating sides.
std::vector<std::size_t> outward(std::size_t count, std::size_t start)
{
    std::vector<std::size_t> order;
    order.reserve(count);
    if (count > 0)
        order.push_back(start);
    for (std::size_t step = 1; order.size() < count; ++step) {
        if (start + step < count)
            order.push_back(start + step);
        if (step <= start)
            order.push_back(start - step);
    }
    return order;
}

// The best so far, with the place of its candidate in scoring order. The
// candidates are not scored in that order, so a candidate wins with a
// smaller error, or with an equal error and an earlier place: exactly the
// candidate that scoring in order and keeping the first of equal errors
// would keep.
class rankedbest {
  public:
    // Places count from 1; 0 stands before every candidate of the grid, for
    // a best carried in from an earlier phase.
    rankedbest(const searchbest& carried, std::size_t samplecount) : samples(samplecount) { set(carried, 0); }

    const searchbest& best() const { return current; }

    void offer(const gridpoint& point, float error, std::size_t candidate)
    {
        if (current.error > error || (current.error == error && candidate < place))
            set({point, error}, candidate);
    }

    // The running sum from which a candidate can no longer win: its error,
    // rounded to float, then reaches the best error, or passes it for a
    // candidate placed before the best. The limits are floats and rounding
    // is monotonic, so a double sum at or above one rounds at or above it.
    double limit(std::size_t candidate) const { return candidate < place ? limitbefore : limitafter; }

    // The same limit as the distance a curve must keep from the observed
    // values, for the error bound.
    double threshold(std::size_t candidate) const
    {
        return candidate < place ? thresholdbefore : thresholdafter;
    }

  private:
    void set(const searchbest& best, std::size_t candidate)
    {
        current = best;
        place = candidate;
        limitafter = static_cast<double>(best.error);
        limitbefore = static_cast<double>(std::nextafter(best.error, std::numeric_limits<float>::infinity()));
        thresholdafter = reachthreshold(limitafter, samples);
        thresholdbefore = reachthreshold(limitbefore, samples);
    }

    std::size_t samples;
    searchbest current;
    std::size_t place = 0;
    double limitbefore = 0.0;
    double limitafter = 0.0;
    double thresholdbefore = 0.0;
    double thresholdafter = 0.0;
};

// Up to eight candidates of one slope scored together, and their sums so
// far.
struct lanegroup {
    std::size_t slopeindex = 0;
    int used = 0;
    std::size_t offsetindex[lanecount] = {};
    std::size_t rateindex[lanecount] = {};
    std::size_t place[lanecount] = {};
    laneoutput sums;
    bool live = true;
};

class phasescorer {
  public:
    phasescorer(const searchframe& frame_, const searchgrid& grid_, lanekernel kernel_,
                const searchbest& carried)
        : frame(frame_), grid(grid_), kernel(kernel_), n(frame.times.size()), elapsed(n),
          columns(distinctrates(grid.rates)), table(columns.rates, elapsed), ranked(carried, n)
    {
        for (std::size_t i = 0; i < n; ++i)
            elapsed[i] = frame.times[i] - frame.times[0];
        perslope = grid.offsets.size() * grid.rates.size();
    }

    const searchbest& best() const { return ranked.best(); }

    scoringcounts tally;

    // One sum per distinct rate for its bound, the exponentials tabled on
    // the way.
    void boundrates()
    {
        std::vector<ratesums> sums;
        for (const float rate : columns.rates)
            sums.emplace_back(rate, frame.initial);
        const std::size_t piece = table.piecelength();
        for (std::size_t first = 0; first < n; first += piece) {
            const std::size_t count = std::min(piece, n - first);
            for (std::size_t c = 0; c < columns.rates.size(); ++c) {
                table.require(first, c);
                sums[c].add(elapsed.data() + first, frame.observed.data() + first, table.column(c), count);
            }
        }
        const samplescale scale = scaleofsamples(elapsed.data(), frame.observed.data(), n);
        for (const ratesums& s : sums)
            bounds.push_back(s.finish(scale));
    }

    // For each row (a slope and a distinct rate, across the offsets) a
    // lower bound on its quadratic, and per slope its heights and their
    // span.
    void boundrows()
    {
        const std::size_t count = columns.rates.size();
        lowest.resize(grid.slopes.size() * count);
        heights.resize(grid.slopes.size() * grid.offsets.size());
        spans.resize(grid.slopes.size());
        for (std::size_t s = 0; s < grid.slopes.size(); ++s) {
            const float slope = grid.slopes[s];
            // NaN heights stay outside the span; their candidates cannot win.
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            for (std::size_t j = 0; j < grid.offsets.size(); ++j) {
                const float height = candidateheight(frame, slope, grid.offsets[j]);
                heights[s * grid.offsets.size() + j] = height;
                lo = std::min(lo, static_cast<double>(height));
                hi = std::max(hi, static_cast<double>(height));
            }
            spans[s] = {lo, hi};
            for (std::size_t c = 0; c < count; ++c)
                lowest[s * count + c] = bounds[c].usable ? rowlowest(boundrow(bounds[c], slope), lo, hi)
                                                         : std::numeric_limits<double>::quiet_NaN();
        }
    }

    // Scores first the candidate the bounds' quadratic puts lowest: nearly
    // always the winner, or close to it, so that the limits are tight from
    // the start.
    void scorelikeliest()
    {
        const std::size_t count = columns.rates.size();
        std::size_t row = lowest.size();
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t r = 0; r < lowest.size(); ++r) {
            const bool lower = lowest[r] < least;
            least = lower ? lowest[r] : least;
            row = lower ? r : row;
        }
        if (row == lowest.size())
            return;
        const std::size_t s = row / count;
        const std::size_t c = row % count;
        std::size_t k = 0;
        while (columns.columnof[k] != c)
            ++k;
        std::size_t offset = 0;
        least = std::numeric_limits<double>::infinity();
        const rowbound bound = boundrow(bounds[c], grid.slopes[s]);
        for (std::size_t j = 0; j < grid.offsets.size(); ++j) {
            const double b = static_cast<double>(heights[s * grid.offsets.size() + j]);
            const double q = bound.q0 + b * (bound.q1 + b * bound.bb);
            if (q < least) {
                least = q;
                offset = j;
            }
        }
        lanegroup group;
        group.slopeindex = s;
        group.offsetindex[0] = offset;
        group.rateindex[0] = k;
        group.place[0] = probe = placeof(s, offset, k);
        group.used = 1;
        std::vector<lanegroup> one{group};
        scoregroups(one);
    }

    // Every other candidate whose bound does not already reach its limit:
    // whole rows first, then one by one.
    void scorerest()
    {
        const bool whole = table.piecelength() == n;
        std::vector<lanegroup> pending;
        const std::size_t ratecount = grid.rates.size();
        const std::size_t count = columns.rates.size();
        const std::vector<char> rateopen = openrates();
        // The rates of the slope whose row is not skipped as a whole, and
        // their rows' bounds.
        std::vector<std::size_t> open;
        open.reserve(ratecount);
        rows.resize(count);
        for (const std::size_t s : outward(grid.slopes.size(), nearest(grid.slopes, best().point.slope))) {
            const auto [lo, hi] = spans[s];
            open.clear();
            for (std::size_t k = 0; k < ratecount; ++k) {
                const std::size_t c = columns.columnof[k];
                if (!rateopen[c])
                    continue;
                rows[c] = boundrow(bounds[c], grid.slopes[s]);
                if (!rowcannotreach(rows[c], lowest[s * count + c], lo, hi,
                                    ranked.threshold(placeof(s, 0, k))))
                    open.push_back(k);
            }
            if (open.empty())
                continue;
            lanegroup group;
            group.slopeindex = s;
            auto flush = [&] {
                if (group.used == 0)
                    return;
                pending.push_back(group);
                if (whole) {
                    scoregroups(pending);
                    pending.clear();
                }
                group = lanegroup{};
                group.slopeindex = s;
            };
            for (std::size_t j = 0; j < grid.offsets.size(); ++j) {
                const float height = heights[s * grid.offsets.size() + j];
                for (const std::size_t k : open) {
                    const std::size_t place = placeof(s, j, k);
                    if (place == probe)
                        continue;
                    const std::size_t c = columns.columnof[k];
                    if (bounds[c].usable && cannotreach(rows[c], height, ranked.threshold(place)))
                        continue;
                    group.offsetindex[group.used] = j;
                    group.rateindex[group.used] = k;
                    group.place[group.used] = place;
                    if (++group.used == lanecount)
                        flush();
                }
            }
            flush();
        }
        scoregroups(pending);
    }

  private:
    // The place in the plain scoring order of the candidate with slope,
    // offset and rate indices s, j and k, counted from 1.
    std::size_t placeof(std::size_t s, std::size_t j, std::size_t k) const
    {
        return s * perslope + j * grid.rates.size() + k + 1;
    }

    // Which distinct rates may still hold a winner: a rate is closed when
    // its lowest row, with the allowance and slack of the phase's largest
    // slope and height, reaches the limit of its earliest candidate.
    std::vector<char> openrates() const
    {
        const std::size_t count = columns.rates.size();
        double slopes = 0.0;
        for (const float slope : grid.slopes)
            slopes = std::max(slopes, std::fabs(static_cast<double>(slope)));
        double heightspan = 0.0;
        for (const auto& [lo, hi] : spans)
            heightspan = std::max({heightspan, std::fabs(lo), std::fabs(hi)});
        std::vector<char> open(count, 1);
        for (std::size_t c = 0; c < count; ++c) {
            if (!bounds[c].usable || std::isnan(slopes) || std::isnan(heightspan))
                continue;
            double least = std::numeric_limits<double>::infinity();
            bool unbounded = false;
            for (std::size_t s = 0; s < grid.slopes.size(); ++s) {
                const double value = lowest[s * count + c];
                unbounded = unbounded || std::isnan(value);
                least = std::min(least, value);
            }
            std::size_t first = 0;
            while (columns.columnof[first] != c)
                ++first;
            const rowbound widest = boundrow(bounds[c], static_cast<float>(slopes));
            open[c] = unbounded || !rowcannotreach(widest, least, -heightspan, heightspan,
                                                   ranked.threshold(placeof(0, 0, first)));
        }
        return open;
    }

    // Scores the groups piece by piece over the samples, each group's sums
    // carried from piece to piece, and offers their candidates at the end.
    void scoregroups(std::vector<lanegroup>& groups)
    {
        const std::size_t piece = table.piecelength();
        for (std::size_t first = 0; first < n; first += piece) {
            const std::size_t last = std::min(first + piece, n);
            for (lanegroup& group : groups) {
                if (!group.live)
                    continue;
                scoregroup(group, first, last);
                if (group.live && last == n) {
                    tally.completed += group.used;
                    for (int lane = 0; lane < group.used; ++lane)
                        ranked.offer(pointof(group, lane), static_cast<float>(group.sums.sums[lane]),
                                     group.place[lane]);
                }
            }
        }
        for (const lanegroup& group : groups)
            tally.scored += group.used;
    }

    void scoregroup(lanegroup& group, std::size_t first, std::size_t last)
    {
        laneinput input;
        input.elapsed = elapsed.data();
        input.observed = frame.observed.data();
        input.first = first;
        input.last = last;
        input.slope = grid.slopes[group.slopeindex];
        input.level = frame.initial.level;
        input.velocity = frame.initial.velocity;
        input.acceleration = frame.initial.acceleration;
        input.sharedrate = true;
        const std::size_t firstcolumn = columns.columnof[group.rateindex[0]];
        for (int lane = 0; lane < lanecount; ++lane) {
            const int from = lane < group.used ? lane : 0;
            const std::size_t c = columns.columnof[group.rateindex[from]];
            table.require(first, c);
            input.decay[lane] = table.column(c);
            input.sharedrate = input.sharedrate && c == firstcolumn;
            input.height[lane] = heights[group.slopeindex * grid.offsets.size() + group.offsetindex[from]];
            input.rate[lane] = grid.rates[group.rateindex[from]];
            input.abandonat[lane] = ranked.limit(group.place[from]);
        }
        input.usedlanes = (1u << group.used) - 1;
        kernel(input, group.sums);
        group.live = !group.sums.abandoned;
    }

    gridpoint pointof(const lanegroup& group, int lane) const
    {
        return {grid.slopes[group.slopeindex], grid.offsets[group.offsetindex[lane]],
                grid.rates[group.rateindex[lane]]};
    }

    const searchframe& frame;
    const searchgrid& grid;
    lanekernel kernel;
    std::size_t n;
    std::vector<float> elapsed;
    ratecolumns columns;
    decaytable table;
    rankedbest ranked;
    std::size_t perslope = 0;
    std::vector<ratebound> bounds;
    // Per slope: each candidate's height, and the least and greatest.
    std::vector<float> heights;
    std::vector<std::pair<double, double>> spans;
    // Per slope and distinct rate, slope outermost.
    std::vector<double> lowest;
    // The current slope's row of each distinct rate.
    std::vector<rowbound> rows;
    // The place of the candidate scored first, 0 for none.
    std::size_t probe = 0;
};

} // namespace

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   scoringcounts* counts)
{
    if (grid.slopes.empty() || grid.offsets.empty() || grid.rates.empty() || frame.times.empty())
        return;
    phasescorer scorer(frame, grid, kernel, best);
    scorer.boundrates();
    scorer.boundrows();
    scorer.scorelikeliest();
    scorer.scorerest();
    best = scorer.best();
    if (counts != nullptr) {
        counts->candidates +=
            static_cast<double>(grid.slopes.size() * grid.offsets.size() * grid.rates.size());
        counts->scored += scorer.tally.scored;
        counts->completed += scorer.tally.completed;
    }
}

lanekernel bestlanekernel()
{
#if defined(__x86_64__)
    static const lanekernel chosen = __builtin_cpu_supports("avx2") ? scorelanesavx2 : scorelanesbaseline;
    return chosen;
#else
    return scorelanesbaseline;
#endif
}

std::vector<namedkernel> runnablelanekernels()
{
    std::vector<namedkernel> kernels{{"baseline", scorelanesbaseline}};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", scorelanesavx2});
#endif
    return kernels;
}
