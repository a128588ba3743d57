#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

// One line on a terminal that shows how far a batch has come: done/total,
// directories a second, and the time left. While the list is still being
// read, the total is the count read so far, shown as "about". Redrawn at
// most ten times a second. Not thread-safe.
class progressline {
  public:
    // `sharesterminal`: the table goes to the same terminal, so the line is
    // cleared before rows are printed and drawn again after them.
    progressline(std::FILE* terminal, bool sharesterminal);

    void update(std::size_t done, std::size_t total, bool complete, bool force = false);
    // Before rows are printed on the terminal the line shares.
    void clearforrows();
    // The last state, and the line ended.
    void finish(std::size_t done, std::size_t total);

  private:
    std::FILE* terminal;
    bool shared;
    bool drawnonce = false;
    bool cleared = false;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point drawn;
};
