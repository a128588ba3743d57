#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The directories of a batch, in order: those named on the command line, or
// one per line read from a file descriptor. The list reader's rule for a
// line, its one home: blank lines are skipped; a line's break (and a
// carriage return before it) is not part of the name; a UTF-8 byte-order
// mark at the start of the list is dropped. Lines are read as they are
// needed, so that a list of any length costs bounded memory. Not
// thread-safe.
class directorysource {
  public:
    explicit directorysource(std::vector<std::string> names);
    explicit directorysource(int lines);

    // The next name, waiting for it if need be; none at the end, and none
    // once `stop` holds a non-zero value (looked at every 100 ms while
    // waiting). complete() tells the two apart.
    std::optional<std::string> next(const std::atomic<int>* stop = nullptr);

    // Names given out so far.
    std::size_t counted() const { return taken; }
    // Whether the list has been read to its end.
    bool complete() const { return ended; }

  private:
    // One line from the descriptor into `ahead`; false at the end or when
    // stopped.
    bool readline(const std::atomic<int>* stop);

    std::vector<std::string> names;
    std::size_t taken = 0;
    int descriptor = -1;
    bool ended = false;
    bool started = false;
    // Text read from the descriptor: lines before `unread` are taken, and
    // no line break lies between `unread` and `scanned`.
    std::string buffer;
    std::size_t unread = 0;
    std::size_t scanned = 0;
    std::deque<std::string> ahead;
};
