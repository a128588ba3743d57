#include "batch/runbatch.hpp"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "batch/batchfailure.hpp"
#include "batch/batchtable.hpp"
#include "batch/chainstart.hpp"
#include "batch/directorysource.hpp"
#include "batch/listcolumns.hpp"
#include "batch/progress.hpp"
#include "batch/utterancelist.hpp"
#include "driver/fitdirectory.hpp"

namespace {

// One directory's row, what it leaves for the next syllable and how it
// started.
struct fitted {
    std::string row;
    chainlink link;
    chainstart start;
};

// The columns after the table's own: the start of a chained syllable, then
// the fields copied from a list with columns.
struct extracolumns {
    std::vector<std::string_view> values;
    // A list line with more fields than its header.
    bool toolong = false;
};

// `start` is shown only for a chained run.
extracolumns extrafor(const batchoptions& options, const listentry& entry, std::size_t copied,
                      startkind start)
{
    extracolumns extra;
    if (options.chain)
        extra.values.push_back(startname(start));
    if (options.columns) {
        extra.toolong = entry.fields.size() > copied;
        for (std::size_t i = 0; i < copied; ++i)
            extra.values.push_back(i < entry.fields.size() ? std::string_view(entry.fields[i])
                                                           : std::string_view());
    }
    return extra;
}

fitted refused(const std::string& name, std::string_view reason, const std::vector<std::string_view>& extra)
{
    fitted done;
    done.link.failed = true;
    done.row = failedrow(name, reason, extra);
    return done;
}

fitted fitorrefuse(const batchoptions& options, const listentry& entry, std::size_t copied,
                   const std::optional<chainlink>& before, chainstart& chained)
{
    const std::string& name = entry.name;
    const extracolumns asplanned = extrafor(options, entry, copied, plannedstart(before));
    if (const batchfailure unusable = namefailure(name); unusable != batchfailure::none)
        return refused(name, batchfailurereason(unusable), asplanned.values);
    if (asplanned.toolong)
        return refused(name, batchfailurereason(batchfailure::listlinefields), asplanned.values);
    startkind start = startkind::own;
    if (options.chain) {
        chained = startsyllable(name, before, options.maxgap);
        start = chained.kind;
        if (chained.status != batchfailure::none)
            return refused(name, batchfailurereason(chained.status),
                           extrafor(options, entry, copied, start).values);
    }
    const fitreport report = fitdirectory(name, resultwriting::replace);
    const std::vector<std::string_view> extra = extrafor(options, entry, copied, start).values;
    if (report.status != failure::none)
        return refused(name, failurereason(report.status), extra);
    fitted done;
    done.link = {false, report.figures.finalstate, report.lasttime};
    done.row = fittedrow(name, report, extra);
    return done;
}

fitted fitone(const batchoptions& options, const listentry& entry, std::size_t copied,
              const std::optional<chainlink>& before)
{
    chainstart chained;
    chained.kind = plannedstart(before);
    if (chained.kind == startkind::restarted)
        chained.reason = before->failed ? restartreason::failed : restartreason::nonfinite;
    fitted done;
    try {
        done = fitorrefuse(options, entry, copied, before, chained);
    } catch (const std::bad_alloc&) {
        done = refused(entry.name, failurereason(failure::outofmemory),
                       extrafor(options, entry, copied, plannedstart(before)).values);
    }
    done.start = chained;
    return done;
}

bool hascolumn(const std::vector<std::string>& names, std::string_view name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

} // namespace

std::string chainsummary(const chaincounts& counts)
{
    const std::size_t restarted = counts.failed + counts.nonfinite + counts.gap;
    const std::size_t all = counts.own + counts.carried + restarted;
    std::string limit = "none";
    if (counts.maxgap) {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%g s", *counts.maxgap);
        limit = seconds;
    }
    return "chained " + std::to_string(all) + " syllables: " + std::to_string(counts.own) + " own, " +
           std::to_string(counts.carried) + " carried, " + std::to_string(restarted) + " restarted (failed " +
           std::to_string(counts.failed) + ", nonfinite " + std::to_string(counts.nonfinite) + ", gap " +
           std::to_string(counts.gap) + "; gap limit " + limit + ")";
}

int runbatch(const batchoptions& given, int lines, std::FILE* table, std::FILE* progressstream,
             const std::atomic<int>* stopsignal, chaincounts* chained)
{
    batchoptions options = given;
    directorysource source =
        options.directories.empty() ? directorysource(lines) : directorysource(options.directories);
    // Names read ahead of the fits only to count the list for the progress
    // line: a few megabytes at most.
    constexpr std::size_t countahead = 100000;
    // With columns, the list's first line is its header.
    std::vector<std::string> copiednames;
    if (options.columns)
        if (const std::optional<std::string> header = source.next()) {
            std::vector<std::string_view> own = tablecolumns();
            if (options.chain)
                own.push_back("start");
            const std::vector<std::string> names = splitfields(*header);
            copiednames = copiedcolumnnames(names, own);
            // The extraction's manifest: its times are in seconds.
            if (options.chain && !options.maxgapgiven && hascolumn(names, "unit"))
                options.maxgap = defaultmaxgap;
        }
    if (chained)
        chained->maxgap = options.maxgap;
    utterancelist list(source, options.chain, options.columns);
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

    std::vector<std::string_view> headerextra;
    if (options.chain)
        headerextra.push_back("start");
    for (const std::string& name : copiednames)
        headerextra.push_back(name);
    std::fputs(tableheader(headerextra).c_str(), table);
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

            fitted done = fitone(options, entry, copiednames.size(), before);
            before = done.link;

            guard.lock();
            allok = allok && !done.link.failed;
            if (chained && options.chain) {
                switch (done.start.reason) {
                case restartreason::failed:
                    ++chained->failed;
                    break;
                case restartreason::nonfinite:
                    ++chained->nonfinite;
                    break;
                case restartreason::gap:
                    ++chained->gap;
                    break;
                case restartreason::none:
                    ++(done.start.kind == startkind::own ? chained->own : chained->carried);
                    break;
                }
            }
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
