#include "text/linereader.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::string_view byteordermark = "\xEF\xBB\xBF";

} // namespace

linereader::linereader(int lines) : descriptor(lines) {}

linereader::linereader(std::FILE* lines) : stream(lines) {}

bool linereader::fill(const std::atomic<int>* stop)
{
    // The lines taken are dropped once per read, not once per line, so that
    // a block of many short lines costs no more than its length.
    buffer.erase(0, unread);
    scanned -= unread;
    unread = 0;
    char block[65536];
    if (stream != nullptr) {
        errno = 0;
        const std::size_t got = std::fread(block, 1, sizeof block, stream);
        if (got > 0) {
            buffer.append(block, got);
            return true;
        }
        // fread tells a failed read from the end only through the stream's
        // error flag.
        if (std::ferror(stream) != 0) {
            readerror = errno != 0 ? errno : EIO;
            state = lineread::failed;
        }
        ended = true;
        return false;
    }
    for (;;) {
        if (stop != nullptr) {
            // Waits in steps, so that a stop is seen while the writer of the
            // text is silent.
            pollfd ready{descriptor, POLLIN, 0};
            const int polled = poll(&ready, 1, 100);
            if (stop->load() != 0) {
                state = lineread::stopped;
                return false;
            }
            if (polled == 0 || (polled < 0 && errno == EINTR))
                continue;
        }
        const ssize_t got = read(descriptor, block, sizeof block);
        if (got > 0) {
            buffer.append(block, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            if (stop != nullptr && stop->load() != 0) {
                state = lineread::stopped;
                return false;
            }
            continue;
        }
        if (got < 0) {
            readerror = errno;
            state = lineread::failed;
        }
        ended = true;
        return false;
    }
}

lineread linereader::next(std::string& line, const std::atomic<int>* stop)
{
    for (;;) {
        if (state != lineread::line)
            return state;
        // The mark is dropped once the first bytes show it, or show that it
        // is not there.
        if (!started && (buffer.size() >= byteordermark.size() || ended ||
                         byteordermark.substr(0, buffer.size()) != buffer)) {
            if (std::string_view(buffer).starts_with(byteordermark))
                unread = scanned = byteordermark.size();
            started = true;
        }
        const std::size_t end = started ? buffer.find('\n', scanned) : std::string::npos;
        if (started && (end != std::string::npos || (ended && unread < buffer.size()))) {
            std::size_t length = (end == std::string::npos ? buffer.size() : end) - unread;
            if (length > 0 && buffer[unread + length - 1] == '\r')
                --length;
            ++linenumber;
            if (length > longestline) {
                state = lineread::toolong;
                return state;
            }
            line.assign(buffer, unread, length);
            unread = scanned = end == std::string::npos ? buffer.size() : end + 1;
            if (!line.empty())
                return lineread::line;
            continue;
        }
        if (started) {
            scanned = buffer.size();
            // A line already longer than any taken, with a return to come at
            // most, is refused before more of it is read.
            if (scanned - unread > longestline + 1) {
                ++linenumber;
                state = lineread::toolong;
                return state;
            }
        }
        if (ended) {
            if (state == lineread::line)
                state = lineread::end;
            return state;
        }
        fill(stop);
    }
}

std::string linefault(lineread result, const linereader& reader, std::string_view what)
{
    switch (result) {
    case lineread::failed:
        return "cannot read " + std::string(what) + ": " + std::strerror(reader.error());
    case lineread::toolong:
        return "line " + std::to_string(reader.number()) + " is longer than " + std::to_string(longestline) +
               " bytes";
    case lineread::line:
    case lineread::end:
    case lineread::stopped:
        break;
    }
    return {};
}
