/*
 * Picks the best candidate of one grid of slopes, offsets and rates, starting from a carried best.
 * Both paths of run() put candidates into groups and pass them to scoregroups, which runs the
 * kernel over the samples and offers finished sums to `ranked`. The limits `ranked` derives from
 * its best tell the kernel where to stop and the bounded path what to skip. Each candidate carries
 * its place in plain scoring order, so slopes may be visited in another order without changing
 * which of equal errors wins. A column of `table` must be required for a piece before it is read.
 */
#include "fit/phasescorer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers.hpp"

namespace {

// The index of the value nearest `target` (the first of equals).
std::size_t nearest(const std::vector<float>& values, float target)
{
    // Index 0 stands when nothing is strictly nearer, also for an empty list or a first value that
    // is not a number.
    std::size_t found = 0;
    for (std::size_t k = 1; k < values.size(); ++k)
        if (std::fabs(values[k] - target) < std::fabs(values[found] - target))
            found = k;
    return found;
}

// 0 .. count-1 from `start` outward, alternating sides.
std::vector<std::size_t> outward(std::size_t count, std::size_t start)
{
    // Count 5 and start 3 give 3, 4, 2, 1, 0. `start` must be below `count`, or the first entry is
    // already out of range.
    std::vector<std::size_t> order;
    order.reserve(count);
    if (count > 0)
        order.push_back(start);
    for (std::size_t step = 1; order.size() < count; ++step) {
        if (start + step < count)
            order.push_back(start + step);
        // Tested before subtracting, as the unsigned difference would wrap to a huge index once
        // `step` passes `start`.
        if (step <= start)
            order.push_back(start - step);
    }
    return order;
}

} // namespace

bool scoresinorder(const searchgrid& grid, std::size_t distinctrates, bool wholetable)
{
    const std::size_t perslope = grid.offsets.size() * grid.rates.size();
    // Rounded up per slope, as no group spans two: with eight lanes, 2 slopes of 25 candidates
    // make 2 * 4 = 8 groups, not the 7 that 50 candidates would fill. With 5 distinct rates the
    // cap is 7, so that phase is bounded.
    const std::size_t groups = grid.slopes.size() * ((perslope + lanecount - 1) / lanecount);
    return wholetable && groups <= distinctrates + 2;
}

// Keeps references to the frame, the grid and the cache, which must outlive the scorer.
phasescorer::phasescorer(const searchframe& frame_, const searchgrid& grid_, lanekernel kernel_,
                         const searchbest& carried, ratecache& cache_)
    : cache(cache_), frame(frame_), grid(grid_), kernel(kernel_), samplecount(frame_.times.size()),
      table(grid_.rates, cache_), ranked(carried, frame_.times.size())
{
}

searchbest phasescorer::run(scoringpath path)
{
    const bool inorder = path == scoringpath::chosen ? scoresinorder(grid, table.columncount(), table.whole())
                                                     : path == scoringpath::inorder;
    if (inorder) {
        scoreinorder();
    } else {
        const std::vector<ratebound> bounds = boundrates();
        const slopebounds slopes = boundslopes(bounds);
        const std::size_t probe = scorelikeliest(bounds, slopes);
        scorerest(bounds, slopes, probe);
    }
    cache.leave(table.leave());
    return ranked.best();
}

// Scored as the plain search scores them, eight at a time: the candidates
// of a group share a slope, so a group ends with its slope. A long contour
// goes piece by piece, its groups' sums carried over.
void phasescorer::scoreinorder()
{
    const std::size_t offsets = grid.offsets.size();
    const std::size_t ratecount = grid.rates.size();
    std::vector<lanegroup> pending;
    lanegroup group;
    // With a whole table each group is scored at once, so its result can lower the limits of the
    // next. With a table in pieces the groups are collected, so that all of them can use a piece
    // before it is replaced.
    auto flush = [&] {
        if (group.used == 0)
            return;
        if (table.whole()) {
            // A copy, as the group is filled again from its start.
            lanegroup scored = group;
            scoregroups(std::span<lanegroup>(&scored, 1));
        } else {
            pending.push_back(group);
        }
        // Resetting the count is enough: only copies are scored, so this group's sums and live
        // flag stay as they started.
        group.used = 0;
    };
    for (std::size_t s = 0; s < grid.slopes.size(); ++s) {
        group.slopeindex = s;
        for (std::size_t j = 0; j < offsets; ++j) {
            const float height = candidateheight(frame, grid.slopes[s], grid.offsets[j]);
            for (std::size_t k = 0; k < ratecount; ++k) {
                group.offsetindex[group.used] = j;
                group.rateindex[group.used] = k;
                group.place[group.used] = placeof(s, j, k);
                group.height[group.used] = height;
                if (++group.used == lanecount)
                    flush();
            }
        }
        // Without this a part-filled group would take on the next slope's index, and its
        // candidates would be scored with the wrong slope.
        flush();
    }
    scoregroups(pending);
}

// One sum per distinct rate for its bound, the exponentials tabled on the
// way; a rate the fit's last phase bounded keeps its bound.
std::vector<ratebound> phasescorer::boundrates()
{
    const std::size_t n = samplecount;
    const std::vector<float>& elapsed = table.elapsed();
    // Rate by rate, piece by piece: each piece's exponentials are made once
    // either way, as the table keeps one piece of every column.
    const std::size_t piece = table.piecelength();
    for (std::size_t c = 0; c < table.columncount(); ++c) {
        if (table.bound(c))
            continue;
        ratesums sums(table.columnrate(c), frame.initial);
        // With 10 samples and a piece of 4 the calls cover samples 0-3, 4-7 and 8-9; the min cuts
        // the last one short.
        for (std::size_t first = 0; first < n; first += piece) {
            table.require(first, c);
            sums.add(elapsed.data() + first, frame.observed.data() + first, table.column(c),
                     std::min(piece, n - first));
        }
        table.setbound(c, sums.finish(cache.scale()));
    }
    std::vector<ratebound> bounds;
    bounds.reserve(table.columncount());
    // By now each column has a bound, found or just made, so there is one to dereference.
    for (std::size_t c = 0; c < table.columncount(); ++c)
        bounds.push_back(*table.bound(c));
    return bounds;
}

phasescorer::slopebounds phasescorer::boundslopes(const std::vector<ratebound>& bounds) const
{
    const std::size_t columns = table.columncount();
    const std::size_t offsets = grid.offsets.size();
    slopebounds slopes;
    // One row per slope and distinct rate, at s * columns + c; scorelikeliest divides by `columns`
    // to get both indices back.
    slopes.lowest.resize(grid.slopes.size() * columns);
    slopes.heights.resize(grid.slopes.size() * offsets);
    slopes.spans.resize(grid.slopes.size());
    for (std::size_t s = 0; s < grid.slopes.size(); ++s) {
        const float slope = grid.slopes[s];
        // NaN heights stay outside the span; their candidates cannot win.
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (std::size_t j = 0; j < offsets; ++j) {
            const float height = candidateheight(frame, slope, grid.offsets[j]);
            slopes.heights[s * offsets + j] = height;
            // The height must be the second argument: std::min and std::max return the first when
            // a comparison with NaN is false.
            lo = std::min(lo, static_cast<double>(height));
            hi = std::max(hi, static_cast<double>(height));
        }
        slopes.spans[s] = {lo, hi};
        // The NaN of an unusable bound never compares lower, so scorelikeliest passes the row
        // over.
        for (std::size_t c = 0; c < columns; ++c)
            slopes.lowest[s * columns + c] = bounds[c].usable ? rowlowest(boundrow(bounds[c], slope), lo, hi)
                                                              : std::numeric_limits<double>::quiet_NaN();
    }
    return slopes;
}

// The candidate the bounds' quadratic puts lowest: nearly always the
// winner, or close to it.
std::size_t phasescorer::scorelikeliest(const std::vector<ratebound>& bounds, const slopebounds& slopes)
{
    const std::size_t columns = table.columncount();
    const std::size_t offsets = grid.offsets.size();
    // One past the last row means none found. It stays so when no lower bound is below infinity,
    // and the 0 returned then matches no candidate, as places count from 1.
    std::size_t row = slopes.lowest.size();
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t r = 0; r < slopes.lowest.size(); ++r) {
        const bool lower = slopes.lowest[r] < least;
        least = lower ? slopes.lowest[r] : least;
        row = lower ? r : row;
    }
    if (row == slopes.lowest.size())
        return 0;
    // With 3 columns, row 7 is slope 2 and column 1.
    const std::size_t s = row / columns;
    const std::size_t c = row % columns;
    // Repeated rates share a column; the first of them has the earliest place, which wins a tie.
    const std::size_t k = table.firstrateof(c);
    std::size_t offset = 0;
    least = std::numeric_limits<double>::infinity();
    const rowbound bound = boundrow(bounds[c], grid.slopes[s]);
    // Evaluates q0 + q1 * b + bb * b * b: with q0 10, q1 -4 and bb 1, heights 1, 2 and 3 give 7, 6
    // and 7, so the second is taken. A poor guess costs only time, as the candidate still gets its
    // real error from the kernel.
    for (std::size_t j = 0; j < offsets; ++j) {
        const double b = static_cast<double>(slopes.heights[s * offsets + j]);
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
    group.place[0] = placeof(s, offset, k);
    group.height[0] = slopes.heights[s * offsets + offset];
    group.used = 1;
    scoregroups(std::span<lanegroup>(&group, 1));
    return group.place[0];
}

// Every candidate but the probe whose bound does not already reach its
// limit: whole rows first, then one by one.
void phasescorer::scorerest(const std::vector<ratebound>& bounds, const slopebounds& slopes,
                            std::size_t probe)
{
    const bool whole = table.whole();
    const std::size_t ratecount = grid.rates.size();
    const std::size_t columns = table.columncount();
    const std::size_t offsets = grid.offsets.size();
    const std::vector<char> rateopen = openrates(bounds, slopes);
    std::vector<lanegroup> pending;
    // The rates of the slope whose row is not skipped as a whole, and the
    // slope's row of each distinct rate.
    std::vector<std::size_t> open;
    open.reserve(ratecount);
    std::vector<rowbound> rows(columns);
    for (const std::size_t s : outward(grid.slopes.size(), nearest(grid.slopes, ranked.best().point.slope))) {
        const auto [lo, hi] = slopes.spans[s];
        open.clear();
        for (std::size_t k = 0; k < ratecount; ++k) {
            const std::size_t c = table.columnof(k);
            if (!rateopen[c])
                continue;
            // Filled only for open rates; the candidate loop below reads only rows whose rate is
            // in `open`, so it meets no row of another slope.
            rows[c] = boundrow(bounds[c], grid.slopes[s]);
            // Tested at offset 0, the row's earliest place. An earlier place never has a lower
            // limit than a later one, so this asks about the candidate that ties favour most.
            if (!rowcannotreach(rows[c], slopes.lowest[s * columns + c], lo, hi,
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
            if (whole)
                scoregroups(std::span<lanegroup>(&group, 1));
            else
                pending.push_back(group);
            // Here the group itself was scored, not a copy, so its sums and live flag must start
            // afresh too.
            group = lanegroup{};
            group.slopeindex = s;
        };
        for (std::size_t j = 0; j < offsets; ++j) {
            const float height = slopes.heights[s * offsets + j];
            for (const std::size_t k : open) {
                const std::size_t place = placeof(s, j, k);
                // scorelikeliest has already offered this one; scoring it again would count it
                // twice in the tally.
                if (place == probe)
                    continue;
                const std::size_t c = table.columnof(k);
                // Without a usable bound the candidate is always scored. The threshold is asked
                // for each time, since a flush in this loop may have changed the best; with a
                // table in pieces it stays as the probe left it.
                if (bounds[c].usable && cannotreach(rows[c], height, ranked.threshold(place)))
                    continue;
                group.offsetindex[group.used] = j;
                group.rateindex[group.used] = k;
                group.place[group.used] = place;
                group.height[group.used] = height;
                if (++group.used == lanecount)
                    flush();
            }
        }
        flush();
    }
    scoregroups(pending);
}

// A rate is closed when its lowest row, with the allowance and slack of the
// phase's largest slope and height, reaches the limit of its earliest
// candidate.
std::vector<char> phasescorer::openrates(const std::vector<ratebound>& bounds,
                                         const slopebounds& slopes) const
{
    const std::size_t columns = table.columncount();
    double largestslope = 0.0;
    for (const float slope : grid.slopes)
        largestslope = std::max(largestslope, std::fabs(static_cast<double>(slope)));
    double heightspan = 0.0;
    // Spans are widened to a symmetric one: heights from -3 to 7 give 7, and the test below covers
    // -7 to 7 for all slopes at once.
    for (const auto& [lo, hi] : slopes.spans)
        heightspan = std::max({heightspan, std::fabs(lo), std::fabs(hi)});
    // Each column once, at its earliest rate; 2 marks one not reached yet.
    std::vector<char> open(columns, 2);
    for (std::size_t first = 0; first < grid.rates.size(); ++first) {
        const std::size_t c = table.columnof(first);
        if (open[c] != 2)
            continue;
        open[c] = 1;
        if (!bounds[c].usable || std::isnan(largestslope) || std::isnan(heightspan))
            continue;
        double least = std::numeric_limits<double>::infinity();
        bool unbounded = false;
        for (std::size_t s = 0; s < grid.slopes.size(); ++s) {
            const double value = slopes.lowest[s * columns + c];
            // Noted separately because std::min drops a NaN; one row without a lower bound keeps
            // the whole rate open.
            unbounded = unbounded || std::isnan(value);
            least = std::min(least, value);
        }
        const rowbound widest = boundrow(bounds[c], static_cast<float>(largestslope));
        open[c] = unbounded || !rowcannotreach(widest, least, -heightspan, heightspan,
                                               ranked.threshold(placeof(0, 0, first)));
    }
    return open;
}

// With 2 offsets and 4 rates, indices 1, 1, 2 give 8 + 4 + 2 + 1 = 15. The 1 keeps place 0 free
// for the carried best.
std::size_t phasescorer::placeof(std::size_t s, std::size_t j, std::size_t k) const
{
    return s * grid.offsets.size() * grid.rates.size() + j * grid.rates.size() + k + 1;
}

// Scores the groups piece by piece over the samples, each group's sums
// carried from piece to piece, and offers their candidates at the end.
void phasescorer::scoregroups(std::span<lanegroup> groups)
{
    const std::size_t n = samplecount;
    const std::size_t piece = table.piecelength();
    // Pieces are the outer loop so that every group uses a piece's exponentials while the table
    // holds them; the other way round they would be made again for group after group.
    for (std::size_t first = 0; first < n; first += piece) {
        const std::size_t last = std::min(first + piece, n);
        for (lanegroup& group : groups) {
            if (!group.live)
                continue;
            scoregroup(group, first, last);
            // Only a sum that includes the last sample is a full error. A live group may still
            // hold losing lanes, which offer() turns down.
            if (group.live && last == n) {
                tally.completed += group.used;
                for (int lane = 0; lane < group.used; ++lane)
                    ranked.offer(pointof(group, lane), static_cast<float>(group.sums.sums[lane]),
                                 group.place[lane]);
            }
        }
    }
    // Counts abandoned groups too, unlike `completed`.
    for (const lanegroup& group : groups)
        tally.scored += group.used;
}

void phasescorer::scoregroup(lanegroup& group, std::size_t first, std::size_t last)
{
    laneinput input;
    input.elapsed = table.elapsed().data();
    input.observed = frame.observed.data();
    input.first = first;
    input.last = last;
    input.slope = grid.slopes[group.slopeindex];
    input.level = frame.initial.level;
    input.velocity = frame.initial.velocity;
    input.acceleration = frame.initial.acceleration;
    input.sharedrate = true;
    const std::size_t firstcolumn = table.columnof(group.rateindex[0]);
    for (int lane = 0; lane < lanecount; ++lane) {
        // Unused lanes repeat the first candidate; their sums are not read.
        const int from = lane < group.used ? lane : 0;
        const std::size_t c = table.columnof(group.rateindex[from]);
        // Must come before column(), so that the pointer leads to the exponentials of the piece
        // starting at `first`.
        table.require(first, c);
        input.decay[lane] = table.column(c);
        // Stays true only while all lanes use one column: columns 2, 2, 5 clear it at the third
        // lane. The unused lanes repeat lane 0 and so never clear it.
        input.sharedrate = input.sharedrate && c == firstcolumn;
        input.height[lane] = group.height[from];
        input.rate[lane] = grid.rates[group.rateindex[from]];
        // Read anew for each piece and group, so a best found meanwhile stops this group sooner.
        input.abandonat[lane] = ranked.limit(group.place[from]);
    }
    // One bit per used lane: 3 lanes give 7, 8 give 255.
    input.usedlanes = (1u << group.used) - 1;
    kernel(input, group.sums);
    // Once cleared, scoregroups neither continues the group nor offers its partial sums.
    group.live = !group.sums.abandoned;
}

// `lane` must be below group.used; entries past it are zero or left from an earlier filling.
gridpoint phasescorer::pointof(const lanegroup& group, int lane) const
{
    return {grid.slopes[group.slopeindex], grid.offsets[group.offsetindex[lane]],
            grid.rates[group.rateindex[lane]]};
}
