#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>

// One line on a terminal that shows how far a batch has come: done/total,
// directories a second, and the time left once the total is known. Redrawn
// at most ten times a second. Not thread-safe.
class progressline {
  public:
    explicit progressline(std::FILE* terminal);

    void update(std::size_t done, std::optional<std::size_t> total, bool force = false);
    // The last state, and the line ended.
    void finish(std::size_t done, std::optional<std::size_t> total);

  private:
    std::FILE* terminal;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point drawn;
};
