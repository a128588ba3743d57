/*
 * Draws a single terminal line that each update overwrites by starting with a carriage return and
 * ending with an erase to the line's end. The time of the last draw and two flags carry over
 * between calls: clearing for rows marks the line as missing, which lets the next update through
 * at once, and finishing forces a last draw before the line break.
 */
#include "batch/progress.hpp"

#include <string>

namespace {

std::string duration(double seconds)
{
    // Rounded before it is split, so 59.6 gives 60 and prints 1m00s, not 60s.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[64];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", whole / 3600, whole / 60 % 60);
    else if (whole >= 60)
        std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lds", whole);
    return text;
}

} // namespace

// Dating the last draw a second back lets the first update through the 100 ms limit.
progressline::progressline(std::FILE* output, bool sharesterminal)
    : terminal(output), shared(sharesterminal), start(std::chrono::steady_clock::now()),
      drawn(start - std::chrono::seconds(1))
{
}

void progressline::update(std::size_t done, std::size_t total, bool complete, bool force)
{
    const auto now = std::chrono::steady_clock::now();
    if (!force && !cleared && now - drawn < std::chrono::milliseconds(100))
        return;
    drawn = now;
    drawnonce = true;
    cleared = false;
    const double elapsed = std::chrono::duration<double>(now - start).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;

    std::string line = "\r";
    line += std::to_string(done);
    line += complete ? "/" : "/about ";
    line += std::to_string(total);
    char speed[64];
    std::snprintf(speed, sizeof speed, " done, %.0f dirs/s", rate);
    line += speed;
    // The counts are unsigned, so with done above total the subtraction would wrap; a zero rate
    // would divide by zero.
    if (rate > 0 && total >= done) {
        line += complete ? ", " : ", about ";
        line += duration(static_cast<double>(total - done) / rate);
        line += " left";
    }
    // Clear what a longer earlier line left behind.
    line += "\x1b[K";
    std::fputs(line.c_str(), terminal);
    std::fflush(terminal);
}

void progressline::clearforrows()
{
    if (shared && drawnonce) {
        std::fputs("\r\x1b[K", terminal);
        std::fflush(terminal);
        // Drawn again at the next update, whenever it comes.
        cleared = true;
    }
}

void progressline::finish(std::size_t done, std::size_t total)
{
    update(done, total, true, true);
    std::fputc('\n', terminal);
    std::fflush(terminal);
}
