#include "fit/fastscoregrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/transient.hpp"
#include "numbers.hpp"

namespace {

// Largest exponential table kept for a whole phase, in doubles (32 MiB).
// Beyond it the table is built again for each group of eight candidates,
// which costs what the plain evaluation costs but keeps memory bounded.
constexpr std::size_t tablebudget = std::size_t{1} << 22;

std::size_t roundedup(std::size_t count)
{
    return (count + lanecount - 1) / lanecount * lanecount;
}

// The exponentials exp(-rate·t) the lanes read, a row per sample and a
// column per candidate, in one of three layouts: a single column when every
// candidate has the same rate; a column for each candidate of a slope, kept
// for the whole phase, while that fits the budget; otherwise just the
// current group's columns, filled again for each group. Each distinct rate
// is exponentiated once per sample and filling; the columns that repeat it
// are copies.
class decaytable {
  public:
    decaytable(const std::vector<float>& candidaterates, std::size_t perslope,
               const std::vector<float>& sampleelapsed)
        : rates(candidaterates), elapsed(sampleelapsed)
    {
        if (rates.size() == 1)
            kind = layout::shared;
        else if (elapsed.size() * roundedup(perslope) <= tablebudget)
            kind = layout::wholephase;
        else
            kind = layout::pergroup;
        columns = kind == layout::shared ? 1 : kind == layout::wholephase ? roundedup(perslope) : lanecount;
        if (kind != layout::pergroup)
            fill(0, kind == layout::shared ? 1 : perslope);
    }

    bool shared() const { return kind == layout::shared; }
    std::size_t stride() const { return columns; }

    // The columns of the group whose first candidate within its slope is
    // `first`, with `used` candidates.
    const double* group(std::size_t first, std::size_t used)
    {
        switch (kind) {
        case layout::shared:
            return values.data();
        case layout::wholephase:
            return values.data() + first;
        case layout::pergroup:
            fill(first, used);
            return values.data();
        }
        return values.data();
    }

  private:
    enum class layout { shared, wholephase, pergroup };

    void fill(std::size_t firstcolumn, std::size_t count)
    {
        const std::size_t ratecount = rates.size();
        const std::size_t distinct = std::min(count, ratecount);
        values.assign(elapsed.size() * columns, 0.0);
        for (std::size_t i = 0; i < elapsed.size(); ++i) {
            double* row = values.data() + i * columns;
            for (std::size_t c = 0; c < distinct; ++c)
                row[c] = decayfactor(rates[(firstcolumn + c) % ratecount], elapsed[i]);
            for (std::size_t c = distinct; c < count; ++c)
                row[c] = row[c - ratecount];
        }
    }

    const std::vector<float>& rates;
    const std::vector<float>& elapsed;
    layout kind = layout::shared;
    std::size_t columns = 1;
    std::vector<double> values;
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
// slopes are not scored in that order, so a candidate wins with a smaller
// error, or with an equal error and an earlier place: exactly the candidate
// that scoring in order and keeping the first of equal errors would keep.
class rankedbest {
  public:
    // Places count from 1; 0 stands before every candidate of the grid, for
    // a best carried in from an earlier phase.
    explicit rankedbest(const searchbest& carried) { set(carried, 0); }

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

  private:
    void set(const searchbest& best, std::size_t candidate)
    {
        current = best;
        place = candidate;
        limitafter = static_cast<double>(best.error);
        limitbefore = static_cast<double>(std::nextafter(best.error, std::numeric_limits<float>::infinity()));
    }

    searchbest current;
    std::size_t place = 0;
    double limitbefore = 0.0;
    double limitafter = 0.0;
};

} // namespace

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel)
{
    const std::size_t n = frame.times.size();
    std::vector<float> elapsed(n);
    for (std::size_t i = 0; i < n; ++i)
        elapsed[i] = frame.times[i] - frame.times[0];
    std::vector<double> slopeterm(n);
    std::vector<float> heights(grid.offsets.size());

    // Within one slope the candidates (offset, rate) are numbered in scoring
    // order, and each group of lanes takes the next eight of them.
    const std::size_t ratecount = grid.rates.size();
    const std::size_t perslope = grid.offsets.size() * ratecount;
    decaytable decay(grid.rates, perslope, elapsed);

    laneinput input;
    input.elapsed = elapsed.data();
    input.observed = frame.observed.data();
    input.slopeterm = slopeterm.data();
    input.samplecount = n;
    input.decaystride = decay.stride();
    input.sharedrate = decay.shared();
    input.level = frame.initial.level;
    input.velocity = frame.initial.velocity;
    input.acceleration = frame.initial.acceleration;
    laneoutput output;
    rankedbest ranked(best);

    // Slopes are scored from the one of the best so far outward: that slope
    // tends to stay best, and a good error known early lets more of the
    // later groups stop early. (Before the first phase the best slope is 0.)
    for (const std::size_t slopeindex : outward(grid.slopes.size(), nearest(grid.slopes, best.point.slope))) {
        const float slope = grid.slopes[slopeindex];
        input.slope = slope;
        for (std::size_t i = 0; i < n; ++i) {
            const float mt = slope * elapsed[i];
            slopeterm[i] = static_cast<double>(mt);
        }
        for (std::size_t j = 0; j < grid.offsets.size(); ++j)
            heights[j] = candidateheight(frame, slope, grid.offsets[j]);

        // The next candidate to take, as (offset, rate) indices; each lane
        // keeps its candidate's grid point for the offer after scoring.
        std::size_t offsetindex = 0;
        std::size_t rateindex = 0;
        gridpoint points[lanecount];
        for (std::size_t first = 0; first < perslope; first += lanecount) {
            const std::size_t used = std::min<std::size_t>(lanecount, perslope - first);
            input.decay = decay.group(first, used);
            input.usedlanes = (1u << used) - 1;
            const std::size_t firstplace = slopeindex * perslope + first + 1;
            for (std::size_t lane = 0; lane < used; ++lane) {
                points[lane] = {slope, grid.offsets[offsetindex], grid.rates[rateindex]};
                input.height[lane] = heights[offsetindex];
                input.rate[lane] = grid.rates[rateindex];
                input.abandonat[lane] = ranked.limit(firstplace + lane);
                if (++rateindex == ratecount) {
                    rateindex = 0;
                    ++offsetindex;
                }
            }
            kernel(input, output);
            if (output.abandoned)
                continue;
            for (std::size_t lane = 0; lane < used; ++lane)
                ranked.offer(points[lane], static_cast<float>(output.sums[lane]), firstplace + lane);
        }
    }
    best = ranked.best();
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
