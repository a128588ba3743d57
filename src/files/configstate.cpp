/*
 * Replaces a run of neighbouring fields in a configuration text and copies the rest. Both public
 * functions use the same single pass over ten fields, with a different first field and number of
 * new texts. They work on text alone and open no file.
 */
#include "files/configstate.hpp"

#include <span>

#include "files/scanspace.hpp"

namespace {

// The config text with `count` fields from field `first` (from 0) replaced
// by `texts`, every other byte kept; empty with fewer than ten fields.
std::optional<std::string> replacefields(std::string_view config, int first,
                                         std::span<const std::string> texts)
{
    constexpr int fields = 10;
    const int count = static_cast<int>(texts.size());
    std::string text;
    text.reserve(config.size() + 64);
    std::size_t at = 0;
    for (int field = 0; field < fields; ++field) {
        const std::size_t begin = at;
        while (at < config.size() && isscanspace(config[at]))
            ++at;
        const std::size_t start = at;
        while (at < config.size() && !isscanspace(config[at]))
            ++at;
        // No characters after the spacing means the text has ended early, as with nine fields and
        // a closing line break; the partly built text is dropped.
        if (start == at)
            return std::nullopt;
        text.append(config.substr(begin, start - begin));
        // With first 7 and three texts, fields 0 to 6 are copied and fields 7, 8 and 9 take texts
        // 0, 1 and 2.
        if (field < first || field >= first + count)
            text.append(config.substr(start, at - start));
        else
            text.append(texts[static_cast<std::size_t>(field - first)]);
    }
    text.append(config.substr(at));
    return text;
}

} // namespace

std::optional<std::string> replaceinitialstate(std::string_view config,
                                               const std::array<std::string, 3>& state)
{
    return replacefields(config, 7, state);
}

std::optional<std::string> replaceranges(std::string_view config, const std::array<std::string, 7>& ranges)
{
    return replacefields(config, 0, ranges);
}
