#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "support/flatrun.hpp"

// A small pseudo-random generator, the same on every machine.
class noise {
  public:
    explicit noise(unsigned seed) : state(seed) {}
    double next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(state >> 8 & 0xffff) / 65536.0;
    }

  private:
    unsigned state;
};

// The data file of a pitch-like syllable: `samples` records at 10 ms steps
// from `start` seconds, a curved trend with a little noise.
inline std::string syllabledata(int samples, noise& random, double start = 0.0)
{
    const double base = 150 + 100 * random.next();
    const double trend = -300 + 600 * random.next();
    const double bend = -800 + 1600 * random.next();
    std::ostringstream text;
    text << header << samples << "\n";
    for (int i = 0; i < samples; ++i) {
        const double t = i * 0.01;
        char record[96];
        std::snprintf(record, sizeof record, "%d syl V %.2f %.2f\n", i + 1, start + t,
                      base + trend * t + bend * t * t + 2 * (random.next() - 0.5));
        text << record;
    }
    return text.str();
}
