#include "batch/runbatch.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/batchtable.hpp"
#include "batch/directorysource.hpp"
#include "batch/progress.hpp"
#include "driver/fitdirectory.hpp"

namespace {

// What the workers share, all under one lock.
struct batchstate {
    std::mutex lock;
    std::condition_variable progressed;
    directorysource source;
    std::size_t started = 0;
    std::size_t printed = 0;
    bool allok = true;
    // Rows done but waiting for an earlier one.
    std::map<std::size_t, std::string> waiting;
};

} // namespace

int runbatch(const batchoptions& options, std::FILE* lines, std::FILE* table, std::FILE* progressstream)
{
    batchstate state{
        {}, {}, options.directories.empty() ? directorysource(lines) : directorysource(options.directories),
        0,  0,  true,
        {}};
    std::optional<progressline> progress;
    if (progressstream != nullptr)
        progress.emplace(progressstream);

    // A worker starts no directory more than this far ahead of the first row
    // not yet printed, so that one slow directory cannot make the finished
    // rows behind it pile up without bound.
    const std::size_t window = 64 * static_cast<std::size_t>(options.jobs);

    std::fputs(tableheader().c_str(), table);
    auto work = [&] {
        std::unique_lock<std::mutex> guard(state.lock);
        for (;;) {
            state.progressed.wait(guard, [&] { return state.started < state.printed + window; });
            std::optional<std::string> directory = state.source.next();
            if (!directory)
                return;
            const std::size_t index = state.started++;
            guard.unlock();

            bool ok = false;
            std::string row;
            if (fitsinrow(*directory)) {
                const fitreport report = fitdirectory(*directory);
                ok = report.status == failure::none;
                row = tablerow(*directory, report);
            } else {
                row = refusedrow(*directory);
            }

            guard.lock();
            state.allok = state.allok && ok;
            state.waiting.emplace(index, std::move(row));
            bool wrote = false;
            for (auto next = state.waiting.find(state.printed); next != state.waiting.end();
                 next = state.waiting.find(state.printed)) {
                std::fputs(next->second.c_str(), table);
                state.waiting.erase(next);
                ++state.printed;
                wrote = true;
            }
            if (wrote) {
                std::fflush(table);
                state.progressed.notify_all();
            }
            if (progress)
                progress->update(state.printed, state.source.total());
        }
    };

    std::vector<std::thread> workers;
    for (int j = 1; j < options.jobs; ++j)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();

    std::fflush(table);
    if (progress)
        progress->finish(state.printed, state.source.total());
    return state.allok ? 0 : 1;
}
