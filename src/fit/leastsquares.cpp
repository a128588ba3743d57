#include "fit/leastsquares.hpp"

#include <cmath>

#include "numbers.hpp"

normalequations emptyequations(std::size_t size)
{
    normalequations equations;
    equations.size = size;
    equations.matrix.assign(size * size, 0.0);
    equations.gradient.assign(size, 0.0);
    return equations;
}

void addequations(normalequations& sum, const normalequations& part)
{
    for (std::size_t i = 0; i < sum.matrix.size(); ++i)
        sum.matrix[i] += part.matrix[i];
    for (std::size_t i = 0; i < sum.gradient.size(); ++i)
        sum.gradient[i] += part.gradient[i];
    sum.constant += part.constant;
}

double objectiveat(const normalequations& equations, std::span<const double> d)
{
    const std::size_t n = equations.size;
    double linear = 0.0;
    double quadratic = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        linear += equations.gradient[i] * d[i];
        double row = 0.0;
        for (std::size_t j = 0; j < n; ++j)
            row += equations.matrix[i * n + j] * d[j];
        quadratic += d[i] * row;
    }
    const double twice = 2.0 * linear;
    return equations.constant + twice + quadratic;
}

namespace {

// The pivot below which an unknown counts as undetermined, relative to its
// diagonal entry: far above the roundings of a well-posed problem in double
// (about 1e-16 times the entry per term), far below any pivot of one.
constexpr double vanishingpivot = 1e-12;

} // namespace

namespace {

// The lower factor L (m × m, row after row) of the matrix of the unknowns
// `free`, or the index among them of the first whose pivot vanishes.
struct factored {
    std::vector<double> lower;
    std::size_t undetermined = 0;
};

factored factor(const normalequations& equations, const std::vector<std::size_t>& free)
{
    const std::size_t n = equations.size;
    const std::size_t m = free.size();
    const std::vector<double>& a = equations.matrix;
    factored out;
    out.lower.assign(m * m, 0.0);
    out.undetermined = m;
    // Column by column; each sum runs over k ascending.
    for (std::size_t j = 0; j < m; ++j) {
        const double diagonal = a[free[j] * n + free[j]];
        double pivot = diagonal;
        for (std::size_t k = 0; k < j; ++k)
            pivot -= out.lower[j * m + k] * out.lower[j * m + k];
        if (!std::isfinite(pivot) || !(pivot > vanishingpivot * diagonal)) {
            out.undetermined = j;
            return out;
        }
        const double root = std::sqrt(pivot);
        out.lower[j * m + j] = root;
        for (std::size_t i = j + 1; i < m; ++i) {
            double sum = a[free[i] * n + free[j]];
            for (std::size_t k = 0; k < j; ++k)
                sum -= out.lower[i * m + k] * out.lower[j * m + k];
            out.lower[i * m + j] = sum / root;
        }
    }
    return out;
}

} // namespace

leastsquares solveequations(const normalequations& equations, std::span<const std::optional<double>> held)
{
    const std::size_t n = equations.size;
    leastsquares result;
    result.departures.assign(n, 0.0);
    result.held.assign(n, false);
    for (std::size_t i = 0; i < n && i < held.size(); ++i)
        if (held[i]) {
            result.held[i] = true;
            result.departures[i] = *held[i];
        }
    const std::vector<double>& a = equations.matrix;
    for (;;) {
        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < n; ++i)
            if (!result.held[i])
                free.push_back(i);
        const std::size_t m = free.size();
        // The right-hand side: minus the gradient, minus what the held
        // unknowns contribute, summed in index order.
        std::vector<double> rhs(m);
        for (std::size_t r = 0; r < m; ++r) {
            double sum = -equations.gradient[free[r]];
            for (std::size_t j = 0; j < n; ++j)
                if (result.held[j])
                    sum -= a[free[r] * n + j] * result.departures[j];
            rhs[r] = sum;
        }
        const factored factors = factor(equations, free);
        const std::vector<double>& lower = factors.lower;
        const std::size_t undetermined = factors.undetermined;
        if (undetermined < m) {
            // Held where the caller's value puts it (none: at the
            // reference), and the factorisation again without it.
            const std::size_t which = free[undetermined];
            result.held[which] = true;
            result.departures[which] = 0.0;
            continue;
        }
        // L·y = rhs, then Lᵀ·x = y.
        std::vector<double> y(m);
        for (std::size_t i = 0; i < m; ++i) {
            double sum = rhs[i];
            for (std::size_t k = 0; k < i; ++k)
                sum -= lower[i * m + k] * y[k];
            y[i] = sum / lower[i * m + i];
        }
        for (std::size_t r = m; r-- > 0;) {
            double sum = y[r];
            for (std::size_t k = r + 1; k < m; ++k)
                sum -= lower[k * m + r] * result.departures[free[k]];
            result.departures[free[r]] = sum / lower[r * m + r];
        }
        return result;
    }
}

std::vector<double> wholeminimum(const normalequations& equations, std::span<const double> reference,
                                 std::span<const double> start, std::span<const double> low,
                                 std::span<const double> high, std::span<const std::optional<double>> held,
                                 std::size_t steps)
{
    const std::size_t n = equations.size;
    // Unknowns the data does not determine stay at the start's departure.
    std::vector<std::optional<double>> fixed(n);
    for (std::size_t i = 0; i < n && i < held.size(); ++i)
        fixed[i] = held[i];
    leastsquares solved = solveequations(equations, fixed);
    for (std::size_t i = 0; i < n; ++i)
        if (solved.held[i] && !fixed[i])
            fixed[i] = start[i];
    solved = solveequations(equations, fixed);
    std::vector<double> best(start.begin(), start.end());
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < n; ++i)
        if (!solved.held[i])
            free.push_back(i);
    const std::size_t m = free.size();
    if (m == 0)
        return best;
    const std::vector<double> lower = factor(equations, free).lower;
    const auto l = [&](std::size_t row, std::size_t column) { return lower[row * m + column]; };
    // With the held unknowns fixed, the objective is its least value plus
    // ‖Lᵀ(y - z)‖², z the free unknowns' continuous minimum as values; the
    // walk chooses y from the last unknown to the first, level k adding
    // (L_kk·(y_k - c_k))² with c_k its minimum given the later ones.
    std::vector<double> z(m);
    for (std::size_t k = 0; k < m; ++k)
        z[k] = reference[free[k]] + solved.departures[free[k]];
    std::vector<double> y(m);
    for (std::size_t k = 0; k < m; ++k)
        y[k] = reference[free[k]] + start[free[k]];
    double radius = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        double component = 0.0;
        for (std::size_t j = i; j < m; ++j)
            component += l(j, i) * (y[j] - z[j]);
        radius += component * component;
    }
    std::vector<double> besty = y;

    // Each level's conditional minimum, the distance of the levels from
    // the last down to it, and its two directions: the next value upward
    // and downward from the rounded minimum, and whether each is still
    // open. Values come nearest first: each direction moves away from the
    // minimum, so once one of its values cannot beat the best, none of its
    // later ones can.
    std::vector<double> centre(m), reached(m + 1, 0.0), up(m), down(m);
    std::vector<bool> upopen(m), downopen(m);
    const auto enter = [&](std::size_t k) {
        double shift = 0.0;
        for (std::size_t j = k + 1; j < m; ++j)
            shift += l(j, k) * (y[j] - z[j]);
        centre[k] = z[k] - shift / l(k, k);
        up[k] = std::nearbyint(centre[k]);
        down[k] = up[k] - 1.0;
        upopen[k] = true;
        downopen[k] = true;
    };
    const auto nextvalue = [&](std::size_t k) {
        while (upopen[k] || downopen[k]) {
            const bool goup = upopen[k] && (!downopen[k] || !(centre[k] - down[k] < up[k] - centre[k]));
            const double value = goup ? up[k] : down[k];
            const double term = l(k, k) * (value - centre[k]);
            const double distance = reached[k + 1] + term * term;
            const bool beyond = goup ? value > high[free[k]] : value < low[free[k]];
            const bool short_ = goup ? value < low[free[k]] : value > high[free[k]];
            if (!(distance < radius) || beyond) {
                (goup ? upopen : downopen)[k] = false;
                continue;
            }
            (goup ? up : down)[k] += goup ? 1.0 : -1.0;
            if (short_)
                continue;
            y[k] = value;
            reached[k] = distance;
            return true;
        }
        return false;
    };
    std::size_t level = m - 1;
    enter(level);
    for (std::size_t step = 0; step < steps; ++step) {
        if (!nextvalue(level)) {
            if (level == m - 1)
                break;
            ++level;
            continue;
        }
        if (level > 0) {
            --level;
            enter(level);
            continue;
        }
        radius = reached[0];
        besty = y;
    }
    for (std::size_t k = 0; k < m; ++k)
        best[free[k]] = besty[k] - reference[free[k]];
    return best;
}
