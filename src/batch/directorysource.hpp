#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The directories of a batch, in order: those named on the command line, or
// one per line read from a file descriptor. Lines are read as they are
// needed, and read ahead only while that costs no waiting, so that a list
// of any length costs bounded memory and a slow writer never holds the
// batch up. Blank lines are skipped; a line's break (and a carriage return
// before it) is not part of the name. Not thread-safe.
class directorysource {
  public:
    explicit directorysource(std::vector<std::string> names);
    explicit directorysource(int lines);

    // The next name, waiting for it if need be; none at the end.
    std::optional<std::string> next();

    // Takes the names that can be read now without waiting, until `most`
    // are held ahead, so that the count below grows as the list is read.
    void readahead(std::size_t most);

    // Names given out and held ahead: the whole list once it has ended.
    std::size_t counted() const { return taken + ahead.size(); }
    // Whether the list has been read to its end.
    bool complete() const { return ended; }

  private:
    // One line from the descriptor into `ahead`; false at the end, or when
    // `wait` is false and none is there to be had at once.
    bool readline(bool wait);

    std::vector<std::string> names;
    std::size_t taken = 0;
    int descriptor = -1;
    bool ended = false;
    // Text read from the descriptor: lines before `unread` are taken, and
    // no line break lies between `unread` and `scanned`.
    std::string buffer;
    std::size_t unread = 0;
    std::size_t scanned = 0;
    std::deque<std::string> ahead;
};
