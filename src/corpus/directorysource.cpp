/*
 * Gives out a batch's directory names from one of two sources, fixed by the constructor: a ready
 * vector, or a linereader that next() asks for one line at a time.
 */
#include "corpus/directorysource.hpp"

// A named list counts as complete from the start, even before next() has given out a name.
directorysource::directorysource(std::vector<std::string> listed) : names(std::move(listed)), ended(true) {}

directorysource::directorysource(int descriptor) : lines(std::in_place, descriptor) {}

std::optional<std::string> directorysource::next(const std::atomic<int>* stop)
{
    if (!lines) {
        if (taken == names.size())
            return std::nullopt;
        return names[taken++];
    }
    std::string name;
    const lineread got = lines->next(name, stop);
    if (got != lineread::line) {
        // Only the end of the input sets ended; a stop or a failed read leaves it false.
        ended = got == lineread::end;
        why = linefault(got, *lines, "the list");
        return std::nullopt;
    }
    ++taken;
    return name;
}
