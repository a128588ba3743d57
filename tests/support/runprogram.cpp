/*
 * Starts a program as a child process, feeds its standard input and gathers its output, then
 * reports its exit status and peak memory. runprogram makes the pipes and the argument list first,
 * forks, and lets the child rewire descriptors 0 to 2 before execvp. The parent then serves the
 * pipes from one poll loop until both outputs have ended, and only after that waits for the child.
 */
#include "support/runprogram.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

struct pipeends {
    int read = -1;
    int write = -1;
};

pipeends makepipe()
{
    int ends[2];
    // Close-on-exec keeps the original pipe ends out of the started program; the copies dup2 makes
    // lose the flag. Were the program to inherit in.write, it would never see the end of its own
    // input.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    return {ends[0], ends[1]};
}

} // namespace

bool wrapped()
{
    const char* wrapper = std::getenv("CURVORO_WRAPPER");
    return wrapper != nullptr && *wrapper != '\0';
}

std::vector<std::string> wrapperwords()
{
    std::vector<std::string> words;
    if (wrapped()) {
        // Splits at white space only, so "valgrind -q" gives two words and quotes have no special
        // meaning.
        std::istringstream wrapper(std::getenv("CURVORO_WRAPPER"));
        for (std::string word; wrapper >> word;)
            words.push_back(word);
    }
    return words;
}

programrun runprogram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workdir, const runoptions& options)
{
    const std::string& input = options.input;
    // A child that exits before taking all its input must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    const pipeends in = makepipe();
    const pipeends out = makepipe();
    const pipeends err = makepipe();
    if (options.signal != 0)
        fcntl(in.write, F_SETPIPE_SZ, 4096);
    // The output's own end, when it goes elsewhere: a file, or a pipe read
    // by nobody.
    int sink = -1;
    if (!options.outputfile.empty()) {
        sink = open(options.outputfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (sink < 0)
            throw std::runtime_error("cannot open " + options.outputfile);
    } else if (options.closedoutput) {
        const pipeends unread = makepipe();
        // With no reader left, a write by the program raises SIGPIPE, or fails with EPIPE where
        // that signal is ignored.
        close(unread.read);
        sink = unread.write;
    }

    std::vector<std::string> words = options.tool ? std::vector<std::string>{} : wrapperwords();
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> settings = options.environment;
    std::vector<char*> argv;
    // argv points into these strings, so words must stay unchanged until the child has called
    // execvp.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(in.read, 0);
        dup2(sink >= 0 ? sink : out.write, 1);
        dup2(err.write, 2);
        // An ignored signal stays ignored across exec, so the default has to be put back here.
        if (options.defaultsigpipe)
            std::signal(SIGPIPE, SIG_DFL);
        if (chdir(workdir.c_str()) != 0)
            _exit(126);
        // putenv keeps the pointer it is given, hence the writable copy in settings.
        for (std::string& setting : settings)
            putenv(setting.data());
        if (options.addresslimit > 0) {
            const rlimit limit{static_cast<rlim_t>(options.addresslimit),
                               static_cast<rlim_t>(options.addresslimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // Returns only on failure. A relative program path with a slash is resolved from workdir,
        // as chdir came first.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: while it held out.write or err.write,
    // the loop below would never read an end of output.
    close(in.read);
    close(out.write);
    close(err.write);
    if (sink >= 0)
        close(sink);

    programrun run;
    std::size_t written = 0;
    // Standard input stays open until all of it is written and, for a
    // signal, until the signal is sent.
    int infd = in.write;
    // Without a signal to send this starts true, so closing the input depends on the bytes written
    // alone.
    bool signalled = options.signal == 0;
    auto closeinput = [&] {
        if (infd >= 0 && written == input.size() && signalled) {
            close(infd);
            infd = -1;
        }
    };
    closeinput();
    std::array<pollfd, 3> fds{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {-1, POLLOUT, 0}}};
    int open = 2;
    std::array<char, 65536> buffer{};
    while (open > 0) {
        // A negative descriptor is left out of the poll.
        fds[2].fd = infd >= 0 && written < input.size() ? infd : -1;
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer.data(), static_cast<std::size_t>(got));
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t put = write(fds[2].fd, input.data() + written, input.size() - written);
            // A program that stopped reading takes nothing more.
            written = put > 0 ? written + static_cast<std::size_t>(put) : input.size();
        }
        if (!signalled && written == input.size() && run.out.find(options.signalwhen) != std::string::npos) {
            kill(child, options.signal);
            signalled = true;
        }
        closeinput();
    }
    // Reached with input still open when the program closed both outputs before the input was
    // finished.
    if (infd >= 0)
        close(infd);

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // A death by signal is reported as a shell does: SIGTERM, 15, gives 143.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxrss = usage.ru_maxrss;
    return run;
}
