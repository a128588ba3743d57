#pragma once

#include <string>

// A run directory whose result can be written down by hand: slope and rate
// held, data at the initial level, so every candidate curve is exactly 180.
// Both sequences are constant, so the correlation is 0/0, which prints with
// its sign bit.

inline const std::string header = "h1\nh2\nh3\nh4\nh5\nh6\n";

inline const std::string flatconfig = "-10 10\n-20 20\n0 0 1\n180 0 0\n";
inline const std::string flatdata = header + "3\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n";
inline const std::string flatoutput = "0.000000 165.000000 0.000000\n"
                                      "180.000000 0.000000 0.000000\n"
                                      "0.000000 -nan\n"
                                      "3\n"
                                      "0.000000 180.000000\n"
                                      "0.010000 180.000000\n"
                                      "0.020000 180.000000\n";
