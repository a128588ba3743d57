#include "files/fixednumber.hpp"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 uint128;

// Decimal digits of `value`, most significant first.
template <typename unsigned_type> char* writedigits(char* out, unsigned_type value)
{
    char digits[40];
    int count = 0;
    // Runs at least once, so that zero yields "0".
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// "00" to "99", each pair's two digits.
constexpr char digitpairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

} // namespace

char* writefixed(char* out, float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t exponentbits = (bits >> 23) & 0xffu;
    if (exponentbits == 0xffu) {
        char text[fixedwidth + 1];
        const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        std::memcpy(out, text, static_cast<std::size_t>(length));
        return out + length;
    }
    // value = ±mantissa · 2^exponent exactly.
    std::uint64_t mantissa = bits & 0x7fffffu;
    int exponent = -149;
    if (exponentbits != 0) {
        mantissa |= 0x800000u;
        exponent = static_cast<int>(exponentbits) - 150;
    }
    if ((bits >> 31) != 0)
        *out++ = '-';
    if (exponent >= 0) {
        // A whole number below 2^128.
        out = writedigits(out, static_cast<uint128>(mantissa) << exponent);
        std::memcpy(out, ".000000", 7);
        return out + 7;
    }

    // In millionths, rounded to nearest with ties to even. mantissa·10^6 is
    // below 2^44, so from a shift of 45 on it is less than half a unit.
    const std::uint64_t scaled = mantissa * 1000000u;
    const int shift = -exponent;
    std::uint64_t units = 0;
    if (shift < 64) {
        units = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (units & 1u) != 0))
            ++units;
    }
    out = writedigits(out, units / 1000000u);
    *out++ = '.';
    // The six decimals two at a time, the last pair first.
    std::uint32_t fraction = static_cast<std::uint32_t>(units % 1000000u);
    for (int place = 4; place >= 0; place -= 2) {
        std::memcpy(out + place, digitpairs + 2 * (fraction % 100), 2);
        fraction /= 100;
    }
    return out + 6;
}
