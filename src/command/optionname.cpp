#include "command/optionname.hpp"

#include <cstddef>
#include <string_view>

namespace {

// The word that holds the option getopt_long just stopped at: the one
// before optind, or the one before that when its value was a word of its
// own. getopt_long clears optarg on every call, so an option refused
// without a value (':' or '?') leaves it null.
std::string_view optionword(std::span<char* const> argv)
{
    const auto after = static_cast<std::size_t>(optind);
    if (optarg != nullptr && after >= 2 && optarg == argv[after - 1])
        return argv[after - 2];
    return argv[after - 1];
}

// The long option for `letter` that `written` (without its "--") begins,
// as getopt_long takes an abbreviation; null when none does.
const char* longname(std::string_view written, int letter, const option* longoptions)
{
    for (const option* each = longoptions; each != nullptr && each->name != nullptr; ++each)
        if (each->val == letter && std::string_view(each->name).starts_with(written))
            return each->name;
    return nullptr;
}

} // namespace

std::string optionname(std::span<char* const> argv, int letter, const option* longoptions)
{
    const bool isletter = letter > 0 && letter < 256;
    const std::string_view word = optionword(argv);
    // A long option stands in its own word. An unknown letter in the middle
    // of a cluster (-xh) leaves optind on that word, so the word before it
    // may be an earlier long option: it is named only when it stands for
    // the same letter.
    if (word.starts_with("--")) {
        const std::string_view written = word.substr(0, word.find('='));
        if (const char* name = longname(written.substr(2), letter, longoptions))
            return std::string("--") + name;
        if (!isletter)
            return std::string(written);
    }
    if (isletter)
        return std::string("-") + static_cast<char>(letter);
    return std::string(word);
}
