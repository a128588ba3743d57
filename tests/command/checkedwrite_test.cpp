#include "command/checkedwrite.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/filehandle.hpp"

namespace {

// Runs `body` in a child process and gives its wait status.
template <class Body> int inchild(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(CheckedWrite, AFullDeviceFailsAtTheFlushOrAtTheWriteThatSpills)
{
    const filehandle full = openfile("/dev/full", "w");
    ASSERT_TRUE(full);
    // Buffered: taken, and refused when it goes out.
    EXPECT_EQ(writetext(full.get(), "a line\n"), 0);
    EXPECT_EQ(flushtext(full.get()), ENOSPC);
    const filehandle again = openfile("/dev/full", "w");
    EXPECT_EQ(writetext(again.get(), std::string(1 << 20, 'x')), ENOSPC);
}

TEST(CheckedWrite, EverythingWrittenIsZero)
{
    const filehandle stream(std::tmpfile());
    EXPECT_EQ(writetext(stream.get(), "dir\tstatus\n"), 0);
    EXPECT_EQ(writetext(stream.get(), ""), 0);
    EXPECT_EQ(flushtext(stream.get()), 0);
}

TEST(CheckedWrite, AFailureIsSaidOnceInOneForm)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* messages = open_memstream(&text, &size);
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(writefailed(messages, "curvoro-samples", standardoutput, ENOSPC), 1);
    EXPECT_EQ(writefailed(messages, "curvoro-plot", "run/fit.svg", EISDIR), 1);
    std::fclose(messages);
    EXPECT_EQ(std::string(text, size),
              "curvoro-samples: cannot write standard output: No space left on device\n"
              "curvoro-plot: cannot write run/fit.svg: Is a directory\n");
    std::free(text);
}

// With closed pipes caught, a write to a pipe nobody reads fails with
// EPIPE where it is checked; the program then ends as the kernel would
// have ended it, by SIGPIPE, quietly, even with the signal blocked.
TEST(CheckedWrite, AClosedPipeEndsTheProcessBySigpipe)
{
    const int status = inchild([] {
        catchclosedpipes();
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipe, nullptr);
        int ends[2];
        if (::pipe(ends) != 0)
            _exit(3);
        close(ends[0]);
        std::FILE* stream = fdopen(ends[1], "w");
        if (writetext(stream, "row\n") != 0 || flushtext(stream) != EPIPE)
            _exit(4);
        writefailed(stderr, "curvoro-batch", standardoutput, EPIPE);
        _exit(5);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

} // namespace
