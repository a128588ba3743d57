#include "fit/errorbound.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fit/boundsums.hpp"
#include "numbers.hpp"

namespace {

// Unit roundoffs of float and double.
constexpr double floatunit = 0x1p-24;
constexpr double doubleunit = 0x1p-53;

// γk = k·u / (1 - k·u) bounds the relative error of k roundings in a row.
constexpr double gamma(int k, double unit)
{
    return k * unit / (1.0 - k * unit);
}

// The kernel's curve takes at most 14 float or double roundings from the
// inputs to any of its terms; our own double sums take at most 8.
constexpr double curverounding = gamma(14, floatunit);
constexpr double sumrounding = gamma(8, doubleunit);

// Covers the relative error of a sum of up to 2^31 non-negative terms in
// double, and of its square root.
constexpr double sumroundup = 1.0 + 0x1p-20;
// Covers the few roundings that combine the norms into allowances.
constexpr double allowanceroundup = 1.0 + 0x1p-30;

double rootup(double sum)
{
    return std::sqrt(sum) * sumroundup;
}

} // namespace

ratesums::ratesums(float rate_, const motionstate& initial)
    : rate(static_cast<double>(rate_)), level(static_cast<double>(initial.level)),
      velocity(static_cast<double>(initial.velocity))
{
    // Products of two floats are exact in double.
    const double acceleration = static_cast<double>(initial.acceleration);
    const double ratelevel = rate * level;
    lineart = velocity + ratelevel;
    squaret = (0.5 * acceleration + rate * velocity) + 0.5 * (rate * ratelevel);
    ratemagnitude = std::fabs(rate);
    lineartmagnitude = std::fabs(velocity) + ratemagnitude * std::fabs(level);
    squaretmagnitude = 0.5 * std::fabs(acceleration) + ratemagnitude * std::fabs(velocity) +
                       1.5 * (ratemagnitude * ratemagnitude) * std::fabs(level);
}

namespace {

boundsumskernel chosensums()
{
#if defined(__x86_64__)
    static const boundsumskernel chosen = __builtin_cpu_supports("avx2") ? boundsumsavx2 : boundsumsbaseline;
    return chosen;
#else
    return boundsumsbaseline;
#endif
}

} // namespace

void ratesums::add(const float* elapsed, const float* observed, const double* decay, std::size_t count)
{
    boundsamples in;
    in.elapsed = elapsed;
    in.observed = observed;
    in.decay = decay;
    in.count = count;
    in.rate = rate;
    in.level = level;
    in.lineart = lineart;
    in.squaret = squaret;
    in.levelmagnitude = std::fabs(level);
    in.lineartmagnitude = lineartmagnitude;
    in.squaretmagnitude = squaretmagnitude;
    const boundtotals sums = chosensums()(in);
    rr += sums.rr;
    rm += sums.rm;
    rb += sums.rb;
    mm += sums.mm;
    mb += sums.mb;
    bb += sums.bb;
    constantsq += sums.constantsq;
    slopesq += sums.slopesq;
    heightsq += sums.heightsq;
    largestdecay = std::max(largestdecay, sums.largestdecay);
    samples += count;
}

samplescale scaleofsamples(const float* elapsed, const float* observed, std::size_t count)
{
    samplescale scale;
    for (std::size_t k = 0; k < count; ++k) {
        const double o = static_cast<double>(observed[k]);
        scale.observedsq += o * o;
        scale.largesttime = std::max(scale.largesttime, std::fabs(static_cast<double>(elapsed[k])));
    }
    return scale;
}

ratebound ratesums::finish(const samplescale& scale) const
{
    ratebound bound;
    bound.rr = rr;
    bound.rm = rm;
    bound.rb = rb;
    bound.mm = mm;
    bound.mb = mb;
    bound.bb = bb;
    bound.rootrr = rootup(rr);
    bound.rootmm = rootup(mm);
    bound.rootbb = rootup(bb);
    bound.inversebb = 1.0 / bb;
    // Each of the six sums carries at most (n + 1) roundings; evaluating q
    // from them adds a few more, and 2^-52 is twice the double unit.
    bound.quadraticslack = (static_cast<double>(samples) + 32.0) * 0x1p-52;

    // Products that fall below the normal range lose up to 2^-150 each
    // instead of a relative share, and later products can scale that loss:
    // at most 2^-145·(1 + |rate|)(1 + |t|)²(1 + e) + 2^-149 at each sample.
    const double spread = (1.0 + std::fabs(rate)) * ((1.0 + scale.largesttime) * (1.0 + scale.largesttime)) *
                          (1.0 + largestdecay);
    const double underflow =
        (0x1p-145 * spread + 0x1p-149) * std::sqrt(static_cast<double>(samples)) * sumroundup;

    const double rounding = curverounding + sumrounding;
    bound.allowance = (rounding * rootup(constantsq) + sumrounding * rootup(scale.observedsq) + underflow) *
                      allowanceroundup;
    bound.allowanceslope = rounding * rootup(slopesq) * allowanceroundup;
    bound.allowanceheight = rounding * rootup(heightsq) * allowanceroundup;

    const double all[] = {bound.rr,
                          bound.rm,
                          bound.rb,
                          bound.mm,
                          bound.mb,
                          bound.bb,
                          bound.rootrr,
                          bound.rootmm,
                          bound.rootbb,
                          bound.allowance,
                          bound.allowanceslope,
                          bound.allowanceheight};
    bound.usable = true;
    for (const double value : all)
        bound.usable = bound.usable && std::isfinite(value);
    return bound;
}

double reachthreshold(double limit, std::size_t samplecount)
{
    // The double sum of n squares is at least (1 - n·u) times the exact one,
    // and each float difference at least (1 - u) times the real difference.
    const double n = static_cast<double>(samplecount);
    const double shrink = (1.0 - n * doubleunit) * (1.0 - floatunit) * (1.0 - floatunit) * (1.0 - 0x1p-50);
    return std::sqrt(limit / shrink) * (1.0 + 0x1p-50);
}
