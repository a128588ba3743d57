#include "batch/runbatch.hpp"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "batch/batchtable.hpp"
#include "batch/chainstart.hpp"
#include "batch/directorysource.hpp"
#include "batch/progress.hpp"
#include "batch/utterancelist.hpp"
#include "driver/fitdirectory.hpp"

namespace {

// One directory's row, and what it leaves for the next syllable.
struct fitted {
    std::string row;
    chainlink link;
};

fitted fitorrefuse(const batchoptions& options, const std::string& name,
                   const std::optional<chainlink>& before)
{
    fitted done;
    std::vector<std::string_view> extra;
    if (!fitsinrow(name)) {
        done.link.status = failure::configmissing;
        if (options.chain)
            extra.push_back(startname(plannedstart(before)));
        done.row = refusedrow(name, extra);
        return done;
    }
    fitreport report;
    if (options.chain) {
        const chainstart start = startsyllable(name, before, options.maxgap);
        extra.push_back(startname(start.kind));
        report.status = start.status;
    }
    if (report.status == failure::none)
        report = fitdirectory(name, resultwriting::replace);
    done.link = {report.status, report.figures.finalstate, report.lasttime};
    done.row = tablerow(name, report, extra);
    return done;
}

fitted fitone(const batchoptions& options, const std::string& name, const std::optional<chainlink>& before)
{
    try {
        return fitorrefuse(options, name, before);
    } catch (const std::bad_alloc&) {
        fitreport report;
        report.status = failure::outofmemory;
        std::vector<std::string_view> extra;
        if (options.chain)
            extra.push_back(startname(plannedstart(before)));
        return {tablerow(name, report, extra), {failure::outofmemory, {}, 0.0f}};
    }
}

} // namespace

int runbatch(const batchoptions& options, int lines, std::FILE* table, std::FILE* progressstream,
             const std::atomic<int>* stopsignal)
{
    directorysource source =
        options.directories.empty() ? directorysource(lines) : directorysource(options.directories);
    // Names read ahead of the fits only to count the list for the progress
    // line: a few megabytes at most.
    constexpr std::size_t countahead = 100000;
    utterancelist list(source, options.chain);
    std::mutex lock;
    std::condition_variable changed;
    std::size_t printed = 0;
    bool allok = true;
    // Rows done but waiting for an earlier one.
    std::map<std::size_t, std::string> waiting;

    std::optional<progressline> progress;
    if (progressstream != nullptr)
        progress.emplace(progressstream, isatty(fileno(table)) != 0);
    auto stopped = [&] { return stopsignal != nullptr && stopsignal->load() != 0; };

    // No directory is read from the list more than this far ahead of the
    // first row not yet printed, so that one slow directory (or a long
    // utterance) cannot make the rows and names behind it pile up without
    // bound.
    const std::size_t window = 64 * static_cast<std::size_t>(options.jobs);

    std::fputs(
        tableheader(options.chain ? std::vector<std::string_view>{"start"} : std::vector<std::string_view>{})
            .c_str(),
        table);
    auto work = [&] {
        std::unique_lock<std::mutex> guard(lock);
        utterancelist::claim mine;
        std::optional<chainlink> before;
        for (;;) {
            if (stopped())
                return;
            listentry entry;
            bool first = false;
            const utterancelist::state state = list.take(mine, printed + window, entry, first);
            if (state == utterancelist::state::done)
                return;
            if (state == utterancelist::state::wait) {
                // A signal cannot wake the others, so waiting looks again now
                // and then.
                changed.wait_for(guard, std::chrono::milliseconds(100));
                continue;
            }
            // Another worker may be waiting for the names this read brought.
            changed.notify_all();
            if (first)
                before.reset();
            guard.unlock();

            fitted done = fitone(options, entry.name, before);
            before = done.link;

            guard.lock();
            allok = allok && done.link.status == failure::none;
            waiting.emplace(entry.index, std::move(done.row));
            bool wrote = false;
            for (auto next = waiting.find(printed); next != waiting.end(); next = waiting.find(printed)) {
                if (progress && !wrote)
                    progress->clearforrows();
                std::fputs(next->second.c_str(), table);
                waiting.erase(next);
                ++printed;
                wrote = true;
            }
            if (wrote) {
                std::fflush(table);
                changed.notify_all();
            }
            if (progress) {
                source.readahead(countahead);
                progress->update(printed, source.counted(), source.complete());
            }
        }
    };

    std::vector<std::thread> workers;
    for (int j = 1; j < options.jobs; ++j)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();

    // Stopped: the rows of the fits that were finished, in list order, with
    // the directories never started left out.
    if (progress && !waiting.empty())
        progress->clearforrows();
    for (const auto& [index, row] : waiting)
        std::fputs(row.c_str(), table);
    std::fflush(table);
    if (progress)
        progress->finish(printed + waiting.size(), source.counted());
    if (stopped())
        return 128 + stopsignal->load();
    return allok ? 0 : 1;
}
