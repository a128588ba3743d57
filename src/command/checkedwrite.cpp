#include "command/checkedwrite.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "command/programtext.hpp"

namespace {

// errno after a step that failed; one that set none is taken for an I/O
// error, so that a failure is never reported as 0.
int lasterror()
{
    return errno != 0 ? errno : EIO;
}

void setpipeaction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

void catchclosedpipes()
{
    // Ignored rather than caught: a handler would run in whichever thread
    // wrote, while an ignored signal lets that write fail where the program
    // checks it.
    setpipeaction(SIG_IGN);
}

int writetext(std::FILE* stream, std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::ferror(stream) == 0)
        return 0;
    return lasterror();
}

int flushtext(std::FILE* stream)
{
    errno = 0;
    if (std::fflush(stream) == 0 && std::ferror(stream) == 0)
        return 0;
    return lasterror();
}

int writefailed(std::FILE* messages, std::string_view program, std::string_view name, int error)
{
    if (error == EPIPE) {
        // The end the kernel gives a writer whose reader has gone, had the
        // signal not been ignored: its default action, unblocked, so that
        // the shell sees a process killed by SIGPIPE.
        setpipeaction(SIG_DFL);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
        raise(SIGPIPE);
        _exit(128 + SIGPIPE);
    }
    std::string message = "cannot write ";
    message += name;
    message += ": ";
    message += std::strerror(error);
    std::fputs(programmessage(program, message).c_str(), messages);
    return 1;
}

int printtext(std::string_view program, std::string_view text)
{
    int error = writetext(stdout, text);
    if (error == 0)
        error = flushtext(stdout);
    return error == 0 ? 0 : writefailed(stderr, program, standardoutput, error);
}
