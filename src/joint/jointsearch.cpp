#include "joint/jointsearch.hpp"

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "fit/fastscoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "joint/syllablescore.hpp"
#include "numbers.hpp"

namespace {

bool samepoint(const gridpoint& a, const gridpoint& b)
{
    return std::bit_cast<std::uint32_t>(a.slope) == std::bit_cast<std::uint32_t>(b.slope) &&
           std::bit_cast<std::uint32_t>(a.offset) == std::bit_cast<std::uint32_t>(b.offset) &&
           std::bit_cast<std::uint32_t>(a.rate) == std::bit_cast<std::uint32_t>(b.rate);
}

// The running sum of squares from which a candidate whose total would be
// prefix + its float error cannot come below `best`: a sum at or above it
// rounds to a float that, added to the prefix, reaches `best` (both steps
// round monotonically). None when the prefix alone reaches it.
std::optional<double> abandonlimit(double prefix, double best)
{
    const double room = best - prefix;
    if (!(room > 0.0))
        return std::nullopt;
    double limit = room;
    for (int step = 0; step < 64; ++step) {
        const double rounded = static_cast<double>(static_cast<float>(limit));
        const double total = prefix + rounded;
        if (total >= best)
            return limit;
        limit += limit * 0x1p-20;
    }
    return std::nullopt;
}

// The moves tried first: two fine steps each way in each coordinate. Far
// fewer than the fine grid's, they take the search most of its way; the
// whole fine grid around each target is tried only once they make no move.
constexpr float nearstep = 2.5f;

class jointsearch {
  public:
    jointsearch(std::span<const jointsyllable> given, const jointsettings& chosen)
        : syllables(given), settings(chosen), scorers(given.size()), openings(given.size()),
          points(given.size()), parts(given.size()), after(given.size()), prefix(given.size())
    {
        for (std::size_t i = 0; i < syllables.size(); ++i) {
            const jointsyllable& s = syllables[i];
            openings[i] = s.times.empty() ? s.opening : syllableopening{s.times.front(), s.observed.front()};
            if (s.chained) {
                scorers[i].emplace(s, settings.penalty);
                points[i] = *s.chained;
            }
        }
        // Where each syllable's chain ends whatever the targets: at a
        // syllable without a fit, or one after it, or one that restarts for
        // its times alone (a pause, times going back).
        chainends.assign(syllables.size(), syllables.size());
        for (std::size_t b = syllables.size(); b-- > 1;) {
            bool boundary = !scorers[b - 1] || !scorers[b];
            if (!boundary && openings[b]) {
                const chainlink finite{false, {}, syllables[b - 1].times.back()};
                boundary =
                    decidestart(finite, openings[b]->firsttime, settings.maxgap).kind == startkind::restarted;
            }
            chainends[b - 1] = boundary ? b : chainends[b];
        }
    }

    void setpoint(std::size_t k, const gridpoint& point) { points[k] = point; }

    void setpoints(std::span<const gridpoint> given)
    {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (scorers[i])
                points[i] = given[i];
    }

    std::function<std::optional<syllableopening>(std::size_t)> opening() const
    {
        return [this](std::size_t i) { return openings[i]; };
    }

    // Walks syllables k.. with the points as they stand, from what the one
    // before k left; every part, link and prefix from k on is replaced.
    void walkfrom(std::size_t k)
    {
        std::optional<chainlink> before;
        if (k > 0)
            before = after[k - 1];
        // What the syllables before k add does not depend on k's target.
        double running = k > 0 ? prefix[k] : 0.0;
        walkchain(k, syllables.size(), before, settings.maxgap, opening(),
                  [&](std::size_t i, const chainstart& start, chainlink& left) {
                      prefix[i] = running;
                      jointpart& part = parts[i];
                      part = jointpart{};
                      part.start = start;
                      if (!scorers[i]) {
                          after[i] = left;
                          return true;
                      }
                      syllablescorer& scorer = *scorers[i];
                      part.fitted = true;
                      part.initial = initialof(i, start);
                      part.point = points[i];
                      part.goal = scorer.targetof(points[i]);
                      const syllablescore score = scorer.score(part.initial, points[i]);
                      part.error = score.error;
                      part.term = score.term;
                      part.finalstate = score.finalstate;
                      running += score.term;
                      left = chainlink{false, score.finalstate, syllables[i].times.back()};
                      after[i] = left;
                      return true;
                  });
        total = running;
    }

    // One sweep: each fitted syllable in turn takes the best of its moves
    // that lowers the total, the others held. Whether any moved.
    bool sweep(lanekernel kernel, bool near)
    {
        bool moved = false;
        for (std::size_t k = 0; k < syllables.size(); ++k) {
            if (!scorers[k])
                continue;
            double best = total;
            std::optional<gridpoint> chosen;
            scanmoves(k, kernel, near, best, chosen);
            if (chosen) {
                points[k] = *chosen;
                walkfrom(k);
                ++moves;
                moved = true;
            }
        }
        ++sweeps;
        return moved;
    }

    jointoutcome outcome(double chainedtotal) const { return {parts, total, chainedtotal, moves, sweeps}; }

    double total = 0.0;

  private:
    motionstate initialof(std::size_t i, const chainstart& start) const
    {
        return start.decision.kind == startkind::own ? syllables[i].config.initial : start.state;
    }

    // What the utterance sums with syllable k's target at a candidate whose
    // term is `term` and final state `finalstate`, the others as they stand:
    // the running sum where its chain ends (at the first restart no target
    // decides: a syllable without a fit, a pause, times going back) and the
    // total. None as soon as the running sum reaches `limit`, a running sum
    // there: the terms after are the same for every candidate and sums in
    // order only grow, so it could not end below.
    std::optional<std::pair<double, double>> totalwith(std::size_t k, double term,
                                                       const motionstate& finalstate, double limit)
    {
        double running = prefix[k] + term;
        if (!(running < limit))
            return std::nullopt;
        std::optional<chainlink> before = chainlink{false, finalstate, syllables[k].times.back()};
        std::size_t fixedfrom = syllables.size();
        bool abandoned = false;
        walkchain(k + 1, syllables.size(), before, settings.maxgap, opening(),
                  [&](std::size_t i, const chainstart& start, chainlink& left) {
                      if (!scorers[i])
                          return true;
                      // Such a restart starts as the walk as it stands
                      // started it: from here on its terms are those known.
                      if (start.decision.kind == startkind::restarted &&
                          start.decision.reason != restartreason::nonfinite) {
                          fixedfrom = i;
                          return false;
                      }
                      const syllablescore score = scorers[i]->score(initialof(i, start), points[i]);
                      running += score.term;
                      if (!(running < limit)) {
                          abandoned = true;
                          return false;
                      }
                      left = chainlink{false, score.finalstate, syllables[i].times.back()};
                      return true;
                  });
        if (abandoned)
            return std::nullopt;
        const double chainend = running;
        for (std::size_t i = fixedfrom; i < syllables.size(); ++i)
            if (parts[i].fitted)
                running += parts[i].term;
        return std::pair<double, double>{chainend, running};
    }

    void scanmoves(std::size_t k, lanekernel kernel, bool near, double& best,
                   std::optional<gridpoint>& chosen)
    {
        syllablescorer& scorer = *scorers[k];
        const syllablegrid& grid = scorer.grid();
        const gridpoint current = points[k];
        const std::vector<float> slopes = windowof(grid.slopes, current.slope, near ? nearstep : slopestep);
        const std::vector<float> offsets =
            windowof(grid.offsets, current.offset, near ? nearstep : heightstep);
        const std::vector<float> rates = windowof(grid.rates, current.rate, near ? nearstep : ratestep);
        std::vector<const double*> decays;
        for (const float rate : rates)
            decays.push_back(scorer.decays(rate).data());
        const motionstate initial = parts[k].initial;
        const double before = prefix[k];
        // Candidates are held to the running sum where k's chain ends, which
        // the terms after it turn into the total alike for all of them.
        const std::size_t end = chainends[k];
        double limit = end < syllables.size() ? prefix[end] : best;

        laneinput in;
        in.elapsed = scorer.elapsed().data();
        in.observed = syllables[k].observed.data();
        in.first = 0;
        in.last = syllables[k].times.size();
        in.level = initial.level;
        in.velocity = initial.velocity;
        in.acceleration = initial.acceleration;
        gridpoint lanes[lanecount];
        int used = 0;

        // Scores the lanes filled so far; false once no candidate of this
        // syllable can win any more.
        auto flush = [&]() -> bool {
            if (used == 0)
                return true;
            const std::optional<double> sumlimit = abandonlimit(before, limit);
            if (!sumlimit) {
                used = 0;
                return false;
            }
            in.usedlanes = (1u << used) - 1u;
            for (int j = 0; j < lanecount; ++j)
                in.abandonat[j] = *sumlimit;
            laneoutput out;
            kernel(in, out);
            const int count = used;
            used = 0;
            if (out.abandoned)
                return true;
            for (int j = 0; j < count; ++j) {
                const double sum = out.sums[j];
                if (!(sum < *sumlimit))
                    continue;
                const float error = static_cast<float>(sum);
                const double own = before + static_cast<double>(error);
                if (!(own < limit))
                    continue;
                const double term = scorer.termof(error, initial, lanes[j]);
                const motionstate finalstate = scorer.finalof(initial, lanes[j]);
                const std::optional<std::pair<double, double>> candidate =
                    totalwith(k, term, finalstate, limit);
                if (candidate && candidate->second < best) {
                    limit = candidate->first;
                    best = candidate->second;
                    chosen = lanes[j];
                }
            }
            return true;
        };

        for (const float slope : slopes) {
            if (!flush())
                return;
            in.slope = slope;
            for (const float offset : offsets) {
                const float height = candidateheight(scorer.frame(), slope, offset);
                for (std::size_t r = 0; r < rates.size(); ++r) {
                    const gridpoint point{slope, offset, rates[r]};
                    if (samepoint(point, current))
                        continue;
                    lanes[used] = point;
                    in.height[used] = height;
                    in.rate[used] = rates[r];
                    in.decay[used] = decays[r];
                    ++used;
                    if (used == lanecount && !flush())
                        return;
                }
            }
        }
        flush();
    }

    std::span<const jointsyllable> syllables;
    jointsettings settings;
    std::vector<std::optional<syllablescorer>> scorers;
    std::vector<std::optional<syllableopening>> openings;
    std::vector<gridpoint> points;
    std::vector<jointpart> parts;
    std::vector<chainlink> after;
    // The total of the syllables before each one.
    std::vector<double> prefix;
    std::vector<std::size_t> chainends;
    std::size_t moves = 0;
    std::size_t sweeps = 0;
};

} // namespace

jointoutcome fitjoint(std::span<const jointsyllable> syllables, const jointsettings& settings,
                      lanekernel kernel)
{
    jointsearch search(syllables, settings);
    search.walkfrom(0);
    const double chainedtotal = search.total;
    do {
        while (search.sweep(kernel, true)) {
        }
    } while (search.sweep(kernel, false));
    return search.outcome(chainedtotal);
}

jointoutcome fitjoint(std::span<const jointsyllable> syllables, const jointsettings& settings)
{
    return fitjoint(syllables, settings, bestlanekernel());
}

jointoutcome scorejoint(std::span<const jointsyllable> syllables, std::span<const gridpoint> points,
                        const jointsettings& settings)
{
    jointsearch search(syllables, settings);
    search.walkfrom(0);
    const double chainedtotal = search.total;
    search.setpoints(points);
    search.walkfrom(0);
    return search.outcome(chainedtotal);
}

std::vector<double> scoremoves(std::span<const jointsyllable> syllables, std::span<const gridpoint> points,
                               std::size_t k, std::span<const gridpoint> moves, const jointsettings& settings)
{
    jointsearch search(syllables, settings);
    search.setpoints(points);
    search.walkfrom(0);
    std::vector<double> totals;
    totals.reserve(moves.size());
    for (const gridpoint& move : moves) {
        search.setpoint(k, move);
        search.walkfrom(k);
        totals.push_back(search.total);
    }
    return totals;
}
