#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The directories of a batch, in order: those named on the command line, or
// one per line of a stream, read only as they are needed so that a list of
// any length costs no memory. Blank lines are skipped; a line's break (and a
// carriage return before it) is not part of the name. Not thread-safe.
class directorysource {
  public:
    explicit directorysource(std::vector<std::string> names);
    explicit directorysource(std::FILE* lines);

    std::optional<std::string> next();

    // How many directories there are, once that is known.
    std::optional<std::size_t> total() const;

  private:
    std::vector<std::string> names;
    std::size_t taken = 0;
    std::FILE* lines = nullptr;
    bool ended = false;
};
