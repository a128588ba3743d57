#include "batch/directorysource.hpp"

#include <cstdlib>
#include <memory>

directorysource::directorysource(std::vector<std::string> listed) : names(std::move(listed)), ended(true) {}

directorysource::directorysource(std::FILE* stream) : lines(stream) {}

std::optional<std::string> directorysource::next()
{
    if (lines == nullptr) {
        if (taken == names.size())
            return std::nullopt;
        return names[taken++];
    }
    while (!ended) {
        char* text = nullptr;
        std::size_t room = 0;
        const ssize_t length = getline(&text, &room, lines);
        const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
        if (length < 0) {
            ended = true;
            break;
        }
        std::string name(text, static_cast<std::size_t>(length));
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (name.empty())
            continue;
        ++taken;
        return name;
    }
    return std::nullopt;
}

std::optional<std::size_t> directorysource::total() const
{
    if (lines == nullptr)
        return names.size();
    if (ended)
        return taken;
    return std::nullopt;
}
