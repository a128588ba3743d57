#include "plot/textwidth.hpp"

#include <array>
#include <cstdlib>
#include <vector>

#include "plot/figuretemplate.hpp"

namespace {

constexpr long ellipsiswidth = 1000;
const std::string ellipsis = "\u2026";

// The advances of ' ' to '~', from the template.
const std::array<long, 95>& asciiwidths()
{
    static const std::array<long, 95> widths = [] {
        std::array<long, 95> found{};
        const std::string text = fillpart("advances", {});
        const char* at = text.c_str();
        for (long& width : found) {
            char* end = nullptr;
            width = std::strtol(at, &end, 10);
            at = end;
        }
        return found;
    }();
    return widths;
}

bool within(char32_t c, char32_t lo, char32_t hi)
{
    return c >= lo && c <= hi;
}

long codepointwidth(char32_t c)
{
    if (c < 0x20)
        return asciiwidths()['?' - 0x20]; // drawn as '?'
    if (c < 0x7f)
        return asciiwidths()[c - 0x20];
    if (within(c, 0x300, 0x36f) || within(c, 0x1ab0, 0x1aff) || within(c, 0x1dc0, 0x1dff) ||
        within(c, 0x200b, 0x200f) || within(c, 0x20d0, 0x20ff) || within(c, 0xfe00, 0xfe0f) ||
        within(c, 0xfe20, 0xfe2f))
        return 0;
    if (c == 0xb7)
        return asciiwidths()['.' - 0x20];
    if (c == 0x2014 || c == 0x2026)
        return 1000;
    if (within(c, 0x1100, 0x115f) || within(c, 0x2e80, 0x303e) || within(c, 0x3041, 0x33ff) ||
        within(c, 0x3400, 0x4dbf) || within(c, 0x4e00, 0x9fff) || within(c, 0xa000, 0xa4cf) ||
        within(c, 0xac00, 0xd7a3) || within(c, 0xf900, 0xfaff) || within(c, 0xfe30, 0xfe4f) ||
        within(c, 0xff00, 0xff60) || within(c, 0xffe0, 0xffe6) || within(c, 0x20000, 0x3fffd))
        return 1000;
    // Latin digraphs drawn as one letter.
    if (within(c, 0x1c4, 0x1cc) || within(c, 0x1f1, 0x1f3))
        return 1500;
    if (c >= 0x1f000 && c < 0x20000)
        return 1300;
    return 1100;
}

// The code points of UTF-8 text with the byte where each starts.
struct codepoint {
    char32_t value;
    std::size_t start;
};

std::vector<codepoint> decode(std::string_view text)
{
    std::vector<codepoint> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 0;
        char32_t value = length == 1   ? byte
                         : length == 2 ? byte & 0x1f
                         : length == 3 ? byte & 0x0f
                                       : byte & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = next >> 6 == 2;
            value = value << 6 | (next & 0x3f);
        }
        if (!valid) {
            points.push_back({0xfffd, i});
            ++i;
        } else {
            points.push_back({value, i});
            i += static_cast<std::size_t>(length);
        }
    }
    return points;
}

bool fits(long width, double room, double fontsize)
{
    return static_cast<double>(width) * fontsize <= room * 1000;
}

} // namespace

long textwidth(std::string_view text)
{
    long width = 0;
    for (const codepoint& c : decode(text))
        width += codepointwidth(c.value);
    return width;
}

std::string shortened(std::string_view text, double room, double fontsize)
{
    if (fits(textwidth(text), room, fontsize))
        return std::string(text);
    if (!fits(ellipsiswidth, room, fontsize))
        return {};
    const std::vector<codepoint> points = decode(text);
    std::size_t cut = 0;
    long width = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        width += codepointwidth(points[k].value);
        if (!fits(width + ellipsiswidth, room, fontsize))
            break;
        const bool beforemark = k + 1 < points.size() && codepointwidth(points[k + 1].value) == 0;
        if (!beforemark)
            cut = k + 1 < points.size() ? points[k + 1].start : text.size();
    }
    return std::string(text.substr(0, cut)) + ellipsis;
}
