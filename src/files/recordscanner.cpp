#include "files/recordscanner.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "files/scanspace.hpp"

namespace {

constexpr std::size_t blocksize = 65536;

bool isdigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr float powersoften[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A plain decimal of the whole field converted exactly, or false.
bool plaindecimal(const char* text, std::size_t length, float& into)
{
    std::size_t i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (length > 0 && (text[0] == '-' || text[0] == '+'))
        ++i;
    std::uint32_t whole = 0;
    int digits = 0;
    int decimals = -1;
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!isdigit(c))
            return false;
        whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
        if (whole > (std::uint32_t{1} << 24))
            return false;
        ++digits;
        decimals += decimals >= 0 ? 1 : 0;
    }
    if (digits == 0 || decimals > 10)
        return false;
    // Both operands are exact floats; the one division rounds to nearest.
    const float magnitude = static_cast<float>(whole) / powersoften[decimals < 0 ? 0 : decimals];
    into = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

recordscanner::recordscanner(std::FILE* stream_)
    : stream(stream_), buffer(std::make_unique_for_overwrite<char[]>(blocksize)), capacity(blocksize)
{
}

bool recordscanner::available(std::size_t count)
{
    while (end - begin < count && !ended) {
        if (begin > 0) {
            std::memmove(buffer.get(), buffer.get() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        // The buffer grows only when the bytes kept fill it: a field longer
        // than the buffer. Otherwise the read takes the room left behind
        // them. Nothing is zeroed: every byte read is written first.
        if (end == capacity) {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
            std::memcpy(larger.get(), buffer.get(), end);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const std::size_t got = std::fread(buffer.get() + end, 1, capacity - end, stream);
        end += got;
        ended = got == 0;
    }
    return end - begin >= count;
}

bool recordscanner::skipspace()
{
    for (;;) {
        // Through locals: the members are written once per run of spaces.
        const char* const text = buffer.get();
        std::size_t at = begin;
        while (at < end && isscanspace(text[at]))
            ++at;
        begin = at;
        if (begin < end)
            return true;
        if (!available(1))
            return false;
    }
}

// The length of the field at `begin`, up to white space or the end of the
// input, with all of it made available.
std::size_t recordscanner::fieldlength()
{
    std::size_t length = 0;
    for (;;) {
        const char* const text = buffer.get() + begin;
        const std::size_t left = end - begin;
        while (length < left && !isscanspace(text[length]))
            ++length;
        if (begin + length < end || !available(length + 1))
            return length;
    }
}

bool recordscanner::skipfield()
{
    if (!skipspace())
        return false;
    begin += fieldlength();
    return true;
}

bool recordscanner::number(float& into)
{
    if (!skipspace())
        return false;
    const std::size_t length = fieldlength();
    const char* field = buffer.get() + begin;
    if (plaindecimal(field, length, into)) {
        begin += length;
        return true;
    }
    // The C library for the rest. A number never spans white space, so the
    // field alone decides what "%f" takes from it; a NUL ends a number
    // in the stream as it ends the copy.
    const std::string copy(field, length);
    int used = 0;
    if (std::sscanf(copy.c_str(), "%f%n", &into, &used) != 1)
        return false;
    begin += static_cast<std::size_t>(used);
    return true;
}

bool recordscanner::next(float& time, float& value)
{
    if (!skipfield() || !skipfield() || !skipfield())
        return false;
    if (!number(time) || !number(value))
        return false;
    // The format's closing "\n" takes any white space that follows.
    skipspace();
    return true;
}
