#include "fit/summedbound.hpp"

#include <algorithm>
#include <cmath>

#include "numbers.hpp"

namespace {

constexpr double floatunit = 0x1p-24;
constexpr double doubleunit = 0x1p-53;

// Sums of up to 2^31 non-negative terms, and the few roundings around
// them, rounded up (down) by these factors.
constexpr double sumroundup = 1.0 + 0x1p-20;
constexpr double rounddown = 1.0 - 0x1p-40;

} // namespace

void addsyllablebound(summedbound& sum, const ratebound& one, std::size_t samplecount, double largestslope,
                      double largestheight)
{
    if (!one.usable)
        return;
    sum.rr += one.rr;
    sum.rm += one.rm;
    sum.rb += one.rb;
    sum.mm += one.mm;
    sum.mb += one.mb;
    sum.bb += one.bb;
    // The quadratic's terms at the box's corner, and the allowance there,
    // bound them at every candidate of the box.
    const double scale = one.rootrr + largestslope * one.rootmm + largestheight * one.rootbb;
    const double scalesq = scale * scale;
    sum.slack += (one.quadraticslack * scalesq) * sumroundup;
    sum.scalesq += scalesq * sumroundup;
    const double allowance =
        one.allowance + largestslope * one.allowanceslope + largestheight * one.allowanceheight;
    sum.allowancesq += (allowance * allowance) * sumroundup;
    ++sum.syllables;
    sum.largestcount = std::max(sum.largestcount, samplecount);
}

void addsummedbound(summedbound& sum, const summedbound& other)
{
    sum.rr += other.rr;
    sum.rm += other.rm;
    sum.rb += other.rb;
    sum.mm += other.mm;
    sum.mb += other.mb;
    sum.bb += other.bb;
    sum.slack = (sum.slack + other.slack) * sumroundup;
    sum.scalesq = (sum.scalesq + other.scalesq) * sumroundup;
    sum.allowancesq = (sum.allowancesq + other.allowancesq) * sumroundup;
    sum.syllables += other.syllables;
    sum.largestcount = std::max(sum.largestcount, other.largestcount);
}

double lowesterror(const summedbound& sum, float slope, float height)
{
    if (sum.syllables == 0)
        return 0.0;
    const double m = static_cast<double>(slope);
    const double b = static_cast<double>(height);
    const double q =
        sum.rr - 2.0 * m * sum.rm - 2.0 * b * sum.rb + m * m * sum.mm + 2.0 * m * b * sum.mb + b * b * sum.bb;
    // Each coefficient is a sum over the syllables, and q adds fewer than 16
    // roundings: all within (syllables + 32)·2^-52 of Σ scale², twice what
    // the count needs, beyond each syllable's own slack.
    const double combining = (static_cast<double>(sum.syllables) + 32.0) * 0x1p-52 * sum.scalesq;
    const double exact = q - (sum.slack + combining) * sumroundup;
    if (!(exact > 0.0))
        return 0.0;
    // The distance of all the syllables' curves together from their
    // observed values, less their allowances together.
    const double distance = std::sqrt(exact) * rounddown - std::sqrt(sum.allowancesq) * sumroundup;
    if (!(distance > 0.0))
        return 0.0;
    // Each syllable's double sum is at least shrink times its squared
    // distance, and its float at least (1 - u) times the double.
    const double n = static_cast<double>(sum.largestcount);
    const double shrink = (1.0 - n * doubleunit) * (1.0 - floatunit) * (1.0 - floatunit) * (1.0 - floatunit);
    const double lowest = shrink * (distance * distance) * rounddown;
    // A double sum below the float range narrows with an absolute loss of
    // up to 2^-150 instead.
    const double underflow = static_cast<double>(sum.syllables) * 0x1p-150;
    return std::max(0.0, lowest - underflow);
}
