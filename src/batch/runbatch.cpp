#include "batch/runbatch.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "batch/batchfailure.hpp"
#include "batch/batchtable.hpp"
#include "batch/chainfit.hpp"
#include "batch/jointfit.hpp"
#include "batch/progress.hpp"
#include "command/checkedwrite.hpp"
#include "corpus/chainwalk.hpp"
#include "corpus/directorysource.hpp"
#include "corpus/listcolumns.hpp"
#include "corpus/tableunit.hpp"
#include "corpus/utterancelist.hpp"
#include "driver/fitdirectory.hpp"

namespace {

// The list's name in a message: it is read from standard input.
constexpr const char* listname = "standard input: ";

// One directory's row, what it leaves for the next syllable and how it
// started.
struct fitted {
    std::string row;
    chainlink link;
    startdecision start;
};

// The unit's fields of a directory's row (corpus/tableunit.hpp): from its
// data's header as its fit read it (`ran`), else read here for a row whose
// fit never opened the data; for data that names none, what the list says.
std::array<std::string, 3> unitof(const listentry& entry, const listunitcolumns& listed, const fitreport* ran)
{
    const std::optional<valueunit> stated = listedunit(listed, entry.fields);
    if (ran != nullptr && ran->dataunit)
        return unitfields(rowunit(ran->dataunit, stated));
    return unitfields(rowunit(entry.name, stated));
}

// The fields after the table's own: with --chain the chain's, the unit's
// (`unit`), then with --columns the list's.
std::vector<std::string> extrafor(const batchoptions& options, const listentry& entry, std::size_t copied,
                                  const startdecision& start, const fitreport* report,
                                  const std::array<std::string, 3>& unit)
{
    std::vector<std::string> extra;
    if (options.chain)
        extra = chainfields(startname(start.kind), reasonname(start.reason), report);
    extra.insert(extra.end(), unit.begin(), unit.end());
    if (options.columns)
        for (std::size_t i = 0; i < copied; ++i)
            extra.push_back(i < entry.fields.size() ? entry.fields[i] : std::string());
    return extra;
}

std::vector<std::string_view> views(const std::vector<std::string>& fields)
{
    return {fields.begin(), fields.end()};
}

fitted refused(const std::string& name, std::string_view reason, const std::vector<std::string>& extra,
               const startdecision& start)
{
    fitted done;
    done.start = start;
    done.link.failed = true;
    done.row = failedrow(name, reason, views(extra));
    return done;
}

// Why a directory cannot be fitted at all, before any of its files is
// read; none when it can be.
batchfailure unusable(const batchoptions& options, const listentry& entry, std::size_t copied)
{
    if (const batchfailure why = namefailure(entry.name); why != batchfailure::none)
        return why;
    if (options.columns && entry.fields.size() > copied)
        return batchfailure::listlinefields;
    return batchfailure::none;
}

// The row of a directory whose fit ran (or was refused by it).
fitted reported(const batchoptions& options, const listentry& entry, std::size_t copied,
                const listunitcolumns& listed, const startdecision& start, const fitreport& report)
{
    const std::array<std::string, 3> unit = unitof(entry, listed, &report);
    if (report.status != failure::none)
        return refused(entry.name, failurereason(report.status),
                       extrafor(options, entry, copied, start, nullptr, unit), start);
    fitted done;
    done.start = start;
    done.link = {false, report.figures.finalstate, report.lasttime};
    done.row = fittedrow(entry.name, report, views(extrafor(options, entry, copied, start, &report, unit)));
    return done;
}

// A row without a fit; with `unitread` false, one whose files are not
// opened even for its unit (an unusable name or list line, memory that ran
// out).
fitted refusedfor(const batchoptions& options, const listentry& entry, std::size_t copied,
                  const listunitcolumns& listed, const startdecision& start, std::string_view reason,
                  bool unitread = true)
{
    const std::array<std::string, 3> unit =
        unitread ? unitof(entry, listed, nullptr) : std::array<std::string, 3>{};
    return refused(entry.name, reason, extrafor(options, entry, copied, start, nullptr, unit), start);
}

// One directory fitted on its own, as curvoro fits it.
fitted fitplain(const batchoptions& options, const listentry& entry, std::size_t copied,
                const listunitcolumns& listed)
{
    const startdecision none;
    try {
        if (const batchfailure why = unusable(options, entry, copied); why != batchfailure::none)
            return refusedfor(options, entry, copied, listed, none, batchfailurereason(why), false);
        return reported(options, entry, copied, listed, none,
                        fitdirectory(entry.name, resultwriting::replace));
    } catch (const std::bad_alloc&) {
        return refusedfor(options, entry, copied, listed, none, failurereason(failure::outofmemory), false);
    }
}

// One directory of an utterance, after `before` (none for its first
// syllable, which leaves it holding what this one leaves): a walk of one
// syllable, since the worker takes the utterance's directories one at a
// time. Its opening is its data's first record; a name that cannot be
// fitted is not opened, nor is the first syllable's data (it starts from
// its config as it stands).
fitted fitlinked(const batchoptions& options, std::optional<double> maxgap, const listentry& entry,
                 std::size_t copied, const listunitcolumns& listed, std::optional<chainlink>& before)
{
    const std::optional<chainlink> previous = before;
    const bool usable = unusable(options, entry, copied) == batchfailure::none;
    std::optional<firstrecord> first;
    bool nomemory = false;
    fitted done;
    walkchain(
        0, 1, before, maxgap,
        [&](std::size_t) -> std::optional<syllableopening> {
            if (!previous || !usable)
                return std::nullopt;
            try {
                first = firstrecordof(entry.name);
            } catch (const std::bad_alloc&) {
                nomemory = true;
            }
            if (!first)
                return std::nullopt;
            // The value as the data reader reads it ("%f").
            return syllableopening{first->time, std::strtof(first->value.c_str(), nullptr)};
        },
        [&](std::size_t, const chainstart& start, chainlink& leaves) {
            try {
                if (const batchfailure why = unusable(options, entry, copied); why != batchfailure::none)
                    done = refusedfor(options, entry, copied, listed, start.decision, batchfailurereason(why),
                                      false);
                else if (nomemory)
                    done = refusedfor(options, entry, copied, listed, start.decision,
                                      failurereason(failure::outofmemory), false);
                else if (chainedfit chained = fitchained(entry.name, start.decision, previous, first);
                         chained.status != batchfailure::none)
                    done = refusedfor(options, entry, copied, listed, start.decision,
                                      batchfailurereason(chained.status));
                else
                    done = reported(options, entry, copied, listed, start.decision, chained.report);
            } catch (const std::bad_alloc&) {
                done = refusedfor(options, entry, copied, listed, start.decision,
                                  failurereason(failure::outofmemory), false);
            }
            leaves = done.link;
            return true;
        });
    return done;
}

} // namespace

batchoutcome runbatch(const batchoptions& options, int lines, std::FILE* table, std::FILE* progressstream,
                      std::atomic<int>* stopsignal, startcounts* chained)
{
    directorysource source =
        options.directories.empty() ? directorysource(lines) : directorysource(options.directories);
    // The run's stop: the caller's, which its signal handler sets, or one
    // of its own. A table that cannot be written sets it too, so that the
    // list's reader stops waiting for lines as it does for a signal.
    std::atomic<int> ownstop{0};
    std::atomic<int>* const stop = stopsignal != nullptr ? stopsignal : &ownstop;
    auto stopped = [&] { return stop->load() != 0; };

    // With columns, the list's first line is its header. Without, a header
    // there means a manifest given without --columns, whose every line
    // would be a failed row: it is refused before anything is fitted.
    std::vector<std::string> copiednames;
    std::optional<std::string> firstline;
    if (options.columns) {
        const std::optional<std::string> line = source.next(stop);
        if (!line && stopped())
            return {128 + stop->load(), {}};
        if (!line && !source.fault().empty())
            return {1, listname + source.fault()};
        listheader header = readlistheader(line);
        if (!header.fault.empty())
            return {2, std::move(header.fault)};
        copiednames = std::move(header.copied);
    } else if (options.directories.empty()) {
        firstline = source.next(stop);
        if (!firstline && stopped())
            return {128 + stop->load(), {}};
        if (!firstline && !source.fault().empty())
            return {1, listname + source.fault()};
        if (firstline && islistheader(*firstline))
            return {2, headerwithoutcolumns};
    }
    const std::optional<double> maxgap = chainmaxgap(options.maxgapgiven, options.maxgap);
    if (chained)
        chained->maxgap = maxgap;
    const listunitcolumns listed = findlistunitcolumns(copiednames);
    std::vector<std::string_view> headerextra;
    if (options.chain || options.joint)
        headerextra = chaincolumns();
    if (options.joint)
        headerextra.insert(headerextra.end(), jointcolumns().begin(), jointcolumns().end());
    headerextra.insert(headerextra.end(), unitcolumns().begin(), unitcolumns().end());
    for (const std::string& name : copiednames)
        headerextra.push_back(name);
    // The first write of the table that fails ends the run: no row is
    // written after it, nor any fit started.
    int tableerror = writetext(table, tableheader(headerextra));
    if (tableerror == 0)
        tableerror = flushtext(table);
    if (tableerror != 0)
        return {1, {}, tableerror};

    utterancelist list(options.chain || options.joint, options.columns);
    if (firstline)
        list.add(std::move(*firstline));
    std::mutex lock;
    std::condition_variable changed;
    std::size_t printed = 0;
    bool allok = true;
    // Rows done but waiting for an earlier one.
    std::map<std::size_t, std::string> waiting;
    // Joint workers waiting for the rest of the utterance they hold: the
    // reader then reads past the window, which a long utterance would
    // otherwise fill before it is complete.
    int collecting = 0;

    // Why the list was not read to its end.
    std::string unread;

    std::optional<progressline> progress;
    if (progressstream != nullptr)
        progress.emplace(progressstream, isatty(fileno(table)) != 0);

    // No directory is read from the list more than this far ahead of the
    // first row not yet printed, so that one slow directory (or a long
    // utterance) cannot make the rows and names behind it pile up without
    // bound. A progress line reads further, to count the list: a few
    // megabytes at most.
    const std::size_t window =
        std::max<std::size_t>(64 * static_cast<std::size_t>(options.jobs), progress ? 100000 : 0);

    // The list is read here, outside the lock: a writer that is slow to send
    // the next line holds up no fit and no row.
    auto read = [&] {
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(lock);
                while (list.added() >= printed + window && collecting == 0 && !stopped())
                    changed.wait_for(guard, std::chrono::milliseconds(100));
                if (stopped())
                    return;
            }
            std::optional<std::string> line = source.next(stop);
            const std::lock_guard<std::mutex> guard(lock);
            if (line) {
                list.add(std::move(*line));
            } else if (source.complete() || !source.fault().empty()) {
                // A list that cannot be read further ends there: the lines
                // read are fitted, and the batch then says what was lost.
                unread = source.fault();
                list.end();
            }
            changed.notify_all();
            if (!line)
                return;
        }
    };

    auto work = [&] {
        std::unique_lock<std::mutex> guard(lock);
        utterancelist::claim mine;
        std::optional<chainlink> before;
        for (;;) {
            if (stopped())
                return;
            listentry entry;
            bool first = false;
            const utterancelist::state state = list.take(mine, entry, first);
            if (state == utterancelist::state::done)
                return;
            if (state == utterancelist::state::wait) {
                // A signal cannot wake the others, so waiting looks again now
                // and then.
                changed.wait_for(guard, std::chrono::milliseconds(100));
                continue;
            }
            if (first)
                before.reset();
            guard.unlock();

            fitted done = options.chain
                              ? fitlinked(options, maxgap, entry, copiednames.size(), listed, before)
                              : fitplain(options, entry, copiednames.size(), listed);

            guard.lock();
            allok = allok && !done.link.failed;
            if (chained && options.chain)
                countstart(*chained, done.start);
            waiting.emplace(entry.index, std::move(done.row));
            bool wrote = false;
            for (auto next = waiting.find(printed); tableerror == 0 && next != waiting.end();
                 next = waiting.find(printed)) {
                if (progress && !wrote)
                    progress->clearforrows();
                tableerror = writetext(table, next->second);
                waiting.erase(next);
                ++printed;
                wrote = true;
            }
            if (wrote) {
                if (tableerror == 0)
                    tableerror = flushtext(table);
                if (tableerror != 0)
                    stop->store(-1);
                // The reader may be waiting for the window to move.
                changed.notify_all();
            }
            if (progress)
                progress->update(printed, list.added(), list.ended());
        }
    };

    // Prints the rows that are due; under the lock.
    auto printdue = [&] {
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
        if (progress)
            progress->update(printed, list.added(), list.ended());
    };

    // With --joint a worker takes a whole utterance before it fits it.
    auto workjoint = [&] {
        std::unique_lock<std::mutex> guard(lock);
        utterancelist::claim mine;
        std::vector<listentry> pending;
        for (;;) {
            if (stopped())
                return;
            listentry entry;
            bool first = false;
            const utterancelist::state state = list.take(mine, entry, first);
            std::optional<listentry> next;
            if (state == utterancelist::state::entry) {
                if (!first || pending.empty()) {
                    pending.push_back(std::move(entry));
                    continue;
                }
                next = std::move(entry);
            } else if (state == utterancelist::state::wait) {
                // Still being read, or nothing to take: wait. Once the
                // claim is let go, the utterance held is complete.
                if (pending.empty() || mine.holds) {
                    collecting += pending.empty() ? 0 : 1;
                    if (!pending.empty())
                        changed.notify_all();
                    changed.wait_for(guard, std::chrono::milliseconds(100));
                    collecting -= pending.empty() ? 0 : 1;
                    continue;
                }
            } else if (pending.empty()) {
                return;
            }
            guard.unlock();
            std::vector<jointrow> rows;
            try {
                rows = fitjointutterance(options, maxgap, pending, copiednames.size(), listed);
            } catch (const std::bad_alloc&) {
                rows = refusedutterance(options, pending, copiednames.size(),
                                        failurereason(failure::outofmemory));
            }
            guard.lock();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                allok = allok && !rows[i].failed;
                if (chained)
                    countstart(*chained, rows[i].start);
                waiting.emplace(pending[i].index, std::move(rows[i].row));
            }
            printdue();
            pending.clear();
            if (next)
                pending.push_back(std::move(*next));
        }
    };

    auto fits = [&] {
        if (options.joint)
            workjoint();
        else
            work();
    };
    std::thread reader(read);
    std::vector<std::thread> workers;
    for (int j = 1; j < options.jobs; ++j)
        workers.emplace_back(fits);
    fits();
    for (std::thread& worker : workers)
        worker.join();
    reader.join();

    // Stopped: the rows of the fits that were finished, in list order, with
    // the directories never started left out.
    if (tableerror == 0) {
        if (progress && !waiting.empty())
            progress->clearforrows();
        for (const auto& [index, row] : waiting)
            if (tableerror == 0)
                tableerror = writetext(table, row);
        if (tableerror == 0)
            tableerror = flushtext(table);
    }
    if (progress)
        progress->finish(printed + waiting.size(), list.added());
    if (tableerror != 0)
        return {1, {}, tableerror};
    if (stopped())
        return {128 + stop->load(), {}};
    if (!unread.empty())
        return {1, listname + unread};
    return {allok ? 0 : 1, {}};
}
