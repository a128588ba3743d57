#include "corpus/directorysource.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr std::string_view byteordermark = "\xEF\xBB\xBF";

} // namespace

directorysource::directorysource(std::vector<std::string> listed) : names(std::move(listed)), ended(true) {}

directorysource::directorysource(int lines) : descriptor(lines) {}

bool directorysource::readline(const std::atomic<int>* stop)
{
    for (;;) {
        // The mark is dropped once the list's first bytes show it, or show
        // that it is not there.
        if (!started && (buffer.size() >= byteordermark.size() || ended ||
                         std::string_view(byteordermark).substr(0, buffer.size()) != buffer)) {
            if (std::string_view(buffer).substr(0, byteordermark.size()) == byteordermark)
                unread = scanned = byteordermark.size();
            started = true;
        }
        const std::size_t end = started ? buffer.find('\n', scanned) : std::string::npos;
        if (started && (end != std::string::npos || (ended && unread < buffer.size()))) {
            const std::size_t lineend = end == std::string::npos ? buffer.size() : end;
            std::string name = buffer.substr(unread, lineend - unread);
            unread = scanned = end == std::string::npos ? buffer.size() : end + 1;
            if (!name.empty() && name.back() == '\r')
                name.pop_back();
            if (!name.empty())
                ahead.push_back(std::move(name));
            return true;
        }
        if (started)
            scanned = buffer.size();
        if (ended)
            return false;
        if (stop != nullptr) {
            // Waits in steps, so that a stop is seen while the writer of
            // the list is silent.
            pollfd ready{descriptor, POLLIN, 0};
            const int got = poll(&ready, 1, 100);
            if (stop->load() != 0)
                return false;
            if (got == 0 || (got < 0 && errno == EINTR))
                continue;
        }
        // The lines taken are dropped once per read, not once per line, so
        // that a block of many short lines costs no more than its length.
        buffer.erase(0, unread);
        scanned -= unread;
        unread = 0;
        char block[65536];
        const ssize_t got = read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            if (stop != nullptr && stop->load() != 0)
                return false;
            continue;
        }
        if (got <= 0)
            ended = true;
        else
            buffer.append(block, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> directorysource::next(const std::atomic<int>* stop)
{
    if (descriptor < 0) {
        if (taken == names.size())
            return std::nullopt;
        return names[taken++];
    }
    while (ahead.empty())
        if (!readline(stop))
            return std::nullopt;
    std::string name = std::move(ahead.front());
    ahead.pop_front();
    ++taken;
    return name;
}
