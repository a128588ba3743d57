#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/linereader.hpp"

// The directories of a batch, in order: those named on the command line, or
// one per line read from a file descriptor by the line rule of every list
// (text/linereader.hpp: blank lines skipped, a line's break and a carriage
// return before it not part of the name, a UTF-8 byte-order mark at the
// start dropped, every other byte kept). Lines are read as they are needed,
// so that a list of any length costs bounded memory and a slow writer of
// the list is waited for. Not thread-safe.
class directorysource {
  public:
    explicit directorysource(std::vector<std::string> names);
    explicit directorysource(int lines);

    // The next name, waiting for it if need be; none at the end, none when
    // the list cannot be read further (fault() says why), and none once
    // `stop` holds a non-zero value (looked at every 100 ms while waiting).
    std::optional<std::string> next(const std::atomic<int>* stop = nullptr);

    // Names given out so far.
    std::size_t counted() const { return taken; }
    // Whether the list has been read to its end.
    bool complete() const { return ended; }
    // Why the list was not read to its end, in the words the tools print
    // after its name ("cannot read the list: Is a directory", "line 7 is
    // longer than 1048576 bytes"); empty when it was, or was stopped.
    const std::string& fault() const { return why; }

  private:
    std::vector<std::string> names;
    std::optional<linereader> lines;
    std::size_t taken = 0;
    bool ended = false;
    std::string why;
};
