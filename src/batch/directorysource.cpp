/*
 * Hands out directory names from one of two sources, told apart by whether the descriptor is
 * negative. For a descriptor, blocks of text gather in the buffer, readline cuts them into names
 * at the back of the queue, and next takes from its front; readahead fills the same queue without
 * waiting.
 */
#include "batch/directorysource.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

directorysource::directorysource(std::vector<std::string> listed) : names(std::move(listed)), ended(true) {}

// The descriptor is borrowed: nothing in this class closes it.
directorysource::directorysource(int lines) : descriptor(lines) {}

// True means that a line was used up, not that a name was added, since a blank line adds none.
// Callers therefore look at the queue again after each call.
bool directorysource::readline(bool wait)
{
    for (;;) {
        // The search resumes where the last one stopped, so a long line that arrives in many
        // blocks is not searched from its start each time.
        const std::size_t end = buffer.find('\n', scanned);
        // Once the list has ended, text left without a line break counts as the last line.
        if (end != std::string::npos || (ended && unread < buffer.size())) {
            const std::size_t stop = end == std::string::npos ? buffer.size() : end;
            std::string name = buffer.substr(unread, stop - unread);
            unread = scanned = end == std::string::npos ? buffer.size() : end + 1;
            if (!name.empty() && name.back() == '\r')
                name.pop_back();
            if (!name.empty())
                ahead.push_back(std::move(name));
            return true;
        }
        scanned = buffer.size();
        if (ended)
            return false;
        if (!wait) {
            pollfd ready{descriptor, POLLIN, 0};
            if (poll(&ready, 1, 0) <= 0)
                return false;
        }
        // The lines taken are dropped once per read, not once per line, so
        // that a block of many short lines costs no more than its length.
        buffer.erase(0, unread);
        // Both marks move with the erased text: unread 7 and scanned 10 become 0 and 3.
        scanned -= unread;
        unread = 0;
        char block[65536];
        const ssize_t got = read(descriptor, block, sizeof block);
        // A signal breaks off the wait: next then returns none while complete() stays false, which
        // tells this from the end of the list.
        if (got < 0 && errno == EINTR)
            return false;
        if (got <= 0)
            ended = true;
        else
            buffer.append(block, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> directorysource::next()
{
    if (descriptor < 0) {
        if (taken == names.size())
            return std::nullopt;
        return names[taken++];
    }
    while (ahead.empty())
        if (!readline(true))
            return std::nullopt;
    std::string name = std::move(ahead.front());
    ahead.pop_front();
    ++taken;
    return name;
}

void directorysource::readahead(std::size_t most)
{
    if (descriptor < 0)
        return;
    while (ahead.size() < most && readline(false)) {
    }
}
