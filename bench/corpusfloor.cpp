// corpusfloor [-j N] < LIST
//
// The floor under curvoro-batch: for each line "DIR SIZE" of LIST, reads
// DIR/config and DIR/data whole and writes SIZE bytes to DIR/output, with N
// threads taking the next line as they finish. No fit, no formatting, no
// table: what any program that fits a corpus must at least do.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct job {
    std::string directory;
    std::size_t size = 0;
};

bool readwhole(const std::string& path, std::vector<char>& buffer)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    buffer.clear();
    char block[65536];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0)
        buffer.insert(buffer.end(), block, block + got);
    close(fd);
    return got == 0;
}

bool writewhole(const std::string& path, const std::vector<char>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned threads = std::thread::hardware_concurrency();
    if (argc == 3 && std::string(argv[1]) == "-j")
        threads = static_cast<unsigned>(std::atoi(argv[2]));
    std::vector<job> jobs;
    for (job next; std::cin >> next.directory >> next.size;)
        jobs.push_back(next);

    std::atomic<std::size_t> taken{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        std::vector<char> config, data, output;
        for (std::size_t k; (k = taken.fetch_add(1)) < jobs.size();) {
            const std::string& dir = jobs[k].directory;
            output.assign(jobs[k].size, '0');
            if (!readwhole(dir + "config", config) || !readwhole(dir + "data", data) ||
                !writewhole(dir + "output", output))
                failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(threads, 1u); ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    if (failed)
        std::fputs("corpusfloor: a directory could not be read or written\n", stderr);
    return failed ? 1 : 0;
}
