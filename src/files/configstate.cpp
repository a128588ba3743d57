#include "files/configstate.hpp"

#include "files/scanspace.hpp"

std::optional<std::string> replaceinitialstate(std::string_view config,
                                               const std::array<std::string, 3>& state)
{
    constexpr int firststatefield = 7;
    std::string text;
    text.reserve(config.size() + 64);
    std::size_t at = 0;
    for (int field = 0; field < firststatefield + 3; ++field) {
        const std::size_t begin = at;
        while (at < config.size() && isscanspace(config[at]))
            ++at;
        const std::size_t start = at;
        while (at < config.size() && !isscanspace(config[at]))
            ++at;
        if (start == at)
            return std::nullopt;
        text.append(config.substr(begin, start - begin));
        if (field < firststatefield)
            text.append(config.substr(start, at - start));
        else
            text.append(state[static_cast<std::size_t>(field - firststatefield)]);
    }
    text.append(config.substr(at));
    return text;
}
