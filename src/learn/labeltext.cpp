/*
 * Brings a label into one byte form, so that canonically equivalent spellings compare equal. The
 * text is trimmed, decoded from UTF-8 to code points, fully decomposed, put in canonical order,
 * recomposed and encoded again (Unicode's NFC). Text that is not valid UTF-8 is only trimmed. The
 * table lookups are binary searches and need tables sorted by their key.
 */
#include "learn/labeltext.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "learn/nfctables.hpp"

namespace {

using codepoints = std::vector<std::uint32_t>;

// Hangul syllables decompose and compose by arithmetic.
constexpr std::uint32_t hangulbase = 0xAC00;
constexpr std::uint32_t leadbase = 0x1100;
constexpr std::uint32_t vowelbase = 0x1161;
// One below the first trailing consonant, U+11A8: trail index 0 stands for no trailing consonant,
// which is why the count is 28 and not 27.
constexpr std::uint32_t trailbase = 0x11A7;
constexpr std::uint32_t leadcount = 19;
constexpr std::uint32_t vowelcount = 21;
constexpr std::uint32_t trailcount = 28;
constexpr std::uint32_t syllablecount = leadcount * vowelcount * trailcount;

// Returns none at the first malformed sequence, so a caller does not get part of a text. The lead
// byte gives the length and the top bits, and each further byte adds six bits: C3 A9 gives 3, then
// 3 * 64 + 41 = 233, which is U+00E9.
std::optional<codepoints> decodeutf8(std::string_view text)
{
    codepoints out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            value = lead & 0x07u;
        } else {
            // Continuation bytes cannot lead; C0 and C1 could only begin overlong forms, and F5
            // and above lie beyond U+10FFFF.
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return std::nullopt;
            value = value << 6 | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        out.push_back(value);
        i += length;
    }
    return out;
}

// Expects a value that decodeutf8 would accept; the range is not checked here.
void encodeutf8(std::uint32_t value, std::string& out)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | value >> 6));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | value >> 12));
        out.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | value >> 18));
        out.push_back(static_cast<char>(0x80 | (value >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

std::uint8_t classof(std::uint32_t value)
{
    const auto table = combiningclasses();
    const auto found =
        std::lower_bound(table.begin(), table.end(), value,
                         [](const combiningclass& entry, std::uint32_t v) { return entry.codepoint < v; });
    return found != table.end() && found->codepoint == value ? found->value : 0;
}

// Appends the full decomposition. For U+D55C the index is 10588: 10588 / 588 = 18 gives the lead
// U+1112, the remainder 4 / 28 = 0 the vowel U+1161, and 10588 % 28 = 4 the trail U+11AB.
void decompose(std::uint32_t value, codepoints& out)
{
    if (value >= hangulbase && value < hangulbase + syllablecount) {
        const std::uint32_t index = value - hangulbase;
        out.push_back(leadbase + index / (vowelcount * trailcount));
        out.push_back(vowelbase + index % (vowelcount * trailcount) / trailcount);
        if (index % trailcount != 0)
            out.push_back(trailbase + index % trailcount);
        return;
    }
    const auto table = decompositions();
    const auto found =
        std::lower_bound(table.begin(), table.end(), value,
                         [](const decomposition& entry, std::uint32_t v) { return entry.codepoint < v; });
    if (found == table.end() || found->codepoint != value) {
        out.push_back(value);
        return;
    }
    // The parts of a table entry may decompose further, hence the recursion; a second part of 0
    // marks an entry with a single replacement.
    decompose(found->first, out);
    if (found->second != 0)
        decompose(found->second, out);
}

// Undoes one step of decompose: U+1112 and U+1161 give U+D558, which then takes U+11AB to become
// U+D55C. Only a syllable without a trail accepts one, hence the test for a multiple of 28.
std::optional<std::uint32_t> compose(std::uint32_t first, std::uint32_t second)
{
    if (first >= leadbase && first < leadbase + leadcount && second >= vowelbase &&
        second < vowelbase + vowelcount)
        return hangulbase + ((first - leadbase) * vowelcount + (second - vowelbase)) * trailcount;
    if (first >= hangulbase && first < hangulbase + syllablecount && (first - hangulbase) % trailcount == 0 &&
        second > trailbase && second < trailbase + trailcount)
        return first + (second - trailbase);
    const auto table = compositions();
    const auto found =
        std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                         [](const composition& entry, const std::pair<std::uint32_t, std::uint32_t>& key) {
                             return std::pair{entry.first, entry.second} < key;
                         });
    if (found != table.end() && found->first == first && found->second == second)
        return found->composite;
    return std::nullopt;
}

codepoints nfc(const codepoints& text)
{
    codepoints decomposed;
    for (const std::uint32_t value : text)
        decompose(value, decomposed);
    // Canonical order: each run of non-starters sorted stably by class.
    for (std::size_t i = 0; i < decomposed.size();) {
        if (classof(decomposed[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < decomposed.size() && classof(decomposed[end]) != 0)
            ++end;
        // Stability matters: marks of equal class must keep their order, because that order is
        // significant.
        std::stable_sort(decomposed.begin() + static_cast<std::ptrdiff_t>(i),
                         decomposed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](std::uint32_t a, std::uint32_t b) { return classof(a) < classof(b); });
        i = end;
    }
    // Canonical composition: each character joins the last starter unless a
    // character of the same or a higher class, or a starter, stands between.
    codepoints out;
    // An index rather than a pointer, since push_back can move the elements.
    std::optional<std::size_t> starter;
    int lastclass = -1;
    for (const std::uint32_t value : decomposed) {
        const int cls = classof(value);
        if (starter) {
            // Here -1 means that no kept character stands between the starter and this one; a mark
            // that joins leaves it unchanged. For a, U+0323, U+0301 the first mark joins to
            // U+1EA1, and the second, finding no composite, is kept and sets 230, so a further
            // mark of class 230 is blocked.
            const bool blocked = lastclass != -1 && (lastclass >= cls || lastclass == 0);
            if (!blocked) {
                if (const std::optional<std::uint32_t> joined = compose(out[*starter], value)) {
                    out[*starter] = *joined;
                    continue;
                }
            }
        }
        if (cls == 0) {
            starter = out.size();
            lastclass = -1;
        } else {
            lastclass = cls;
        }
        out.push_back(value);
    }
    return out;
}

// Sets length only when it returns true. The bytes C2 A0 are the no-break space in UTF-8.
bool isspaceat(std::string_view text, std::size_t at, std::size_t& length)
{
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        length = 1;
        return true;
    }
    if (c == '\xC2' && at + 1 < text.size() && text[at + 1] == '\xA0') {
        length = 2;
        return true;
    }
    return false;
}

std::string_view trimmed(std::string_view text)
{
    std::size_t length = 0;
    while (!text.empty() && isspaceat(text, 0, length))
        text.remove_prefix(length);
    while (!text.empty()) {
        // The no-break space ends in A0, which is no space alone, so the last two bytes are tried
        // as well. The check for length 2 keeps "a b" whole: its second-to-last byte is a one-byte
        // space, not the start of a two-byte one.
        if (isspaceat(text, text.size() - 1, length))
            text.remove_suffix(1);
        else if (text.size() >= 2 && isspaceat(text, text.size() - 2, length) && length == 2)
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

} // namespace

std::string categorylabel(std::string_view text)
{
    const std::string_view bare = trimmed(text);
    const std::optional<codepoints> decoded = decodeutf8(bare);
    if (!decoded)
        return std::string(bare);
    std::string out;
    for (const std::uint32_t value : nfc(*decoded))
        encodeutf8(value, out);
    return out;
}
