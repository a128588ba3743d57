#include "text/categorylabel.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace {

// Unicode's White_Space property, which has not changed since Unicode 6.3:
// written out, so that the trimming never depends on the library's version.
constexpr std::array<utf8proc_int32_t, 25> whitespace{
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// The code point that `text` starts with and its length in bytes; a length
// of 0 when it starts with no valid UTF-8 character.
std::pair<utf8proc_int32_t, std::size_t> firstcharacter(std::string_view text)
{
    utf8proc_int32_t value = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                         static_cast<utf8proc_ssize_t>(std::min<std::size_t>(text.size(), 4)), &value);
    if (length <= 0)
        return {0, 0};
    return {value, static_cast<std::size_t>(length)};
}

bool iswhitespace(utf8proc_int32_t value)
{
    return std::binary_search(whitespace.begin(), whitespace.end(), value);
}

std::string_view trimmed(std::string_view text)
{
    for (;;) {
        const auto [value, length] = firstcharacter(text);
        if (length == 0 || !iswhitespace(value))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        // The last character begins at the last byte that is not a
        // continuation byte, at most three bytes before the end.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u)
            --start;
        const auto [value, length] = firstcharacter(text.substr(start));
        if (length != text.size() - start || !iswhitespace(value))
            break;
        text.remove_suffix(length);
    }
    return text;
}

} // namespace

std::string categorylabel(std::string_view text)
{
    const std::string_view bare = trimmed(text);
    if (bare.empty())
        return {};
    utf8proc_uint8_t* composed = nullptr;
    // The options of the library's own utf8proc_NFC (canonical
    // decomposition, then composition within Unicode's stability rules),
    // with the length given instead of a NUL end, so that a NUL byte is a
    // character like any other.
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(bare.data()), static_cast<utf8proc_ssize_t>(bare.size()),
        &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(composed, &std::free);
    if (length < 0)
        return std::string(bare);
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}
