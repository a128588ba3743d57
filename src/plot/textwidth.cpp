/*
 * Measures UTF-8 text by decoding it into code points and adding up a width for each, and cuts
 * text that is too wide with the same widths, so the two agree. A width comes from the template's
 * table where that has the character, and from fixed ranges otherwise. The table is parsed on
 * first use and then shared by later calls. Sums stay in whole thousandths of an em until they are
 * compared with pixels.
 */
#include "plot/textwidth.hpp"

#include <cstdlib>
#include <vector>

#include "plot/figuretemplate.hpp"

namespace {

// Must stay the character that `ellipsis` spells: this one is measured, the string is what gets
// appended.
constexpr char32_t ellipsischar = 0x2026;
const std::string ellipsis = "\u2026";

// A run of consecutive code points of the template's advances.
struct advancerun {
    char32_t first;
    std::vector<long> widths;
};

const std::vector<advancerun>& advances()
{
    // A word "U+41" opens a run, and the decimal numbers after it belong to 0x41, 0x42 and so on;
    // numbers ahead of the first such word are dropped.
    static const std::vector<advancerun> runs = [] {
        std::vector<advancerun> found;
        const std::string text = fillpart("advances", {});
        const char* at = text.c_str();
        for (;;) {
            while (*at == ' ' || *at == '\n' || *at == '\r')
                ++at;
            if (*at == '\0')
                return found;
            char* end = nullptr;
            if (at[0] == 'U' && at[1] == '+') {
                found.push_back({static_cast<char32_t>(std::strtol(at + 2, &end, 16)), {}});
            } else {
                const long width = std::strtol(at, &end, 10);
                if (end == at)
                    return found; // not the template's form: what was read so far
                if (!found.empty())
                    found.back().widths.push_back(width);
            }
            at = end;
        }
    }();
    return runs;
}

// The width the template gives `c`, or -1.
long advance(char32_t c)
{
    for (const advancerun& run : advances())
        if (c >= run.first && c - run.first < run.widths.size())
            return run.widths[c - run.first];
    return -1;
}

bool within(char32_t c, char32_t lo, char32_t hi)
{
    return c >= lo && c <= hi;
}

long codepointwidth(char32_t c)
{
    if (c < 0x20)
        return advance('?'); // drawn as '?'
    // The table is asked before the ranges below, so its advance wins even for a mark or a wide
    // character.
    if (const long width = advance(c); width >= 0)
        return width;
    if (within(c, 0x300, 0x36f) || within(c, 0x1ab0, 0x1aff) || within(c, 0x1dc0, 0x1dff) ||
        within(c, 0x200b, 0x200f) || within(c, 0x20d0, 0x20ff) || within(c, 0xfe00, 0xfe0f) ||
        within(c, 0xfe20, 0xfe2f))
        return 0;
    if (within(c, 0x1100, 0x115f) || within(c, 0x2e80, 0x303e) || within(c, 0x3041, 0x33ff) ||
        within(c, 0x3400, 0x4dbf) || within(c, 0x4e00, 0x9fff) || within(c, 0xa000, 0xa4cf) ||
        within(c, 0xac00, 0xd7a3) || within(c, 0xf900, 0xfaff) || within(c, 0xfe30, 0xfe4f) ||
        within(c, 0xff00, 0xff60) || within(c, 0xffe0, 0xffe6) || within(c, 0x20000, 0x3fffd))
        return 1000;
    if (c >= 0x1f000 && c < 0x20000)
        return 1300;
    // Beyond the first font: as wide as the widest letters of most scripts.
    return 1200;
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
        // The lead byte's payload bits, to which each continuation byte adds six: for C3 A9, 0xc3
        // & 0x1f is 3, and 3 << 6 | 0x29 is 0xe9.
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
        // Only one byte is consumed, so a valid sequence right after a broken one is still found.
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
    // `room` is scaled to the same thousandths: a width of 2500 at font size 12 needs exactly 30
    // pixels.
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
    const long ellipsiswidth = codepointwidth(ellipsischar);
    if (!fits(ellipsiswidth, room, fontsize))
        return {};
    const std::vector<codepoint> points = decode(text);
    // Bytes of `text` to keep. With letters 600 wide, "…" 1000, size 10 and 30 pixels, three
    // letters give 2800 * 10 and fit, a fourth gives 3400 * 10 and stops the loop, so three are
    // kept.
    std::size_t cut = 0;
    long width = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        width += codepointwidth(points[k].value);
        if (!fits(width + ellipsiswidth, room, fontsize))
            break;
        // While a zero-width character follows, `cut` stays before the base letter; it moves past
        // both once the mark has been counted.
        const bool beforemark = k + 1 < points.size() && codepointwidth(points[k + 1].value) == 0;
        if (!beforemark)
            cut = k + 1 < points.size() ? points[k + 1].start : text.size();
    }
    return std::string(text.substr(0, cut)) + ellipsis;
}
