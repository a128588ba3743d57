/*
 * Queues the list's directories by utterance and hands each utterance to a single worker. add()
 * appends to the last open utterance or starts a new one, and take() serves the worker's held
 * utterance first, then claims the earliest free one. An utterance is erased once it is complete,
 * drained and its holder asks again.
 */
#include "corpus/utterancelist.hpp"

#include "corpus/listcolumns.hpp"
#include "inputs/pathtext.hpp"

bool sameutterance(const std::string& before, const std::string& next)
{
    return parentof(before) == parentof(next);
}

utterancelist::utterancelist(bool group, bool split) : grouped(group), columns(split) {}

void utterancelist::add(std::string line)
{
    listentry entry{names++, std::move(line), {}};
    if (columns) {
        // Until this split, entry.name holds the entire line; the first field then replaces it,
        // and the rest stay in fields.
        entry.fields = splitfields(entry.name);
        entry.name = std::move(entry.fields.front());
        entry.fields.erase(entry.fields.begin());
    }
    // Only the last utterance can grow, so a folder that returns after another one opens a new
    // utterance.
    if (grouped && !open.empty() && !open.back().complete && sameutterance(open.back().last, entry.name)) {
        open.back().last = entry.name;
        open.back().waiting.push_back(std::move(entry));
        return;
    }
    // Closing the previous utterance lets its holder leave it once it is empty, instead of waiting
    // for more names.
    if (!open.empty())
        open.back().complete = true;
    utterance next;
    next.last = entry.name;
    next.waiting.push_back(std::move(entry));
    next.complete = !grouped;
    open.push_back(std::move(next));
}

void utterancelist::end()
{
    finished = true;
    if (!open.empty())
        open.back().complete = true;
}

utterancelist::state utterancelist::take(claim& mine, listentry& entry, bool& first)
{
    for (;;) {
        if (mine.holds) {
            utterance& held = *mine.held;
            if (!held.waiting.empty()) {
                entry = std::move(held.waiting.front());
                held.waiting.pop_front();
                first = false;
                return state::entry;
            }
            // An empty but unfinished utterance is kept, so that its later directories go to the
            // same worker.
            if (!held.complete)
                // The utterance still being read: its next name is to come.
                return state::wait;
            // Erasing from a std::list leaves other iterators valid, so the claims of other
            // workers still hold.
            open.erase(mine.held);
            mine.holds = false;
        }
        for (auto u = open.begin(); u != open.end(); ++u) {
            if (!u->owned && !u->waiting.empty()) {
                u->owned = true;
                mine = {u, true};
                entry = std::move(u->waiting.front());
                u->waiting.pop_front();
                first = true;
                return state::entry;
            }
        }
        // Done means nothing is left to claim; other workers may still have entries waiting in the
        // utterances they hold.
        return finished ? state::done : state::wait;
    }
}
