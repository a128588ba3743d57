#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

// Reads the data file's records as fscanf(stream, "%*s %*s %*s %f %f\n")
// does, with the same floats and the same records accepted. A plain decimal
// (sign, digits, at most one point, at most 10 decimals, below 2^24 as a
// whole number of its last decimal) is converted directly: the number and
// the power of ten are both exact floats, so one division rounds exactly
// as the C library does. Any other number goes to sscanf, one field at a
// time. The stream is read in blocks of 64 KiB; a field longer than the
// buffer doubles it until the field fits.
class recordscanner {
  public:
    explicit recordscanner(std::FILE* stream);

    // The next record's two numbers; false where fscanf would not have
    // matched both.
    bool next(float& time, float& value);

  private:
    // Makes at least `count` bytes available from `begin` unless the input
    // ends first; false if it does.
    bool available(std::size_t count);
    bool skipspace();
    bool skipfield();
    bool number(float& into);
    std::size_t fieldlength();

    std::FILE* stream;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool ended = false;
};
