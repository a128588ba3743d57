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
        // The lower factor L of the free unknowns' matrix, column by
        // column; each sum runs over k ascending.
        std::vector<double> lower(m * m, 0.0);
        std::size_t undetermined = m;
        for (std::size_t j = 0; j < m && undetermined == m; ++j) {
            const double diagonal = a[free[j] * n + free[j]];
            double pivot = diagonal;
            for (std::size_t k = 0; k < j; ++k)
                pivot -= lower[j * m + k] * lower[j * m + k];
            if (!std::isfinite(pivot) || !(pivot > vanishingpivot * diagonal)) {
                undetermined = j;
                break;
            }
            const double root = std::sqrt(pivot);
            lower[j * m + j] = root;
            for (std::size_t i = j + 1; i < m; ++i) {
                double sum = a[free[i] * n + free[j]];
                for (std::size_t k = 0; k < j; ++k)
                    sum -= lower[i * m + k] * lower[j * m + k];
                lower[i * m + j] = sum / root;
            }
        }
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
