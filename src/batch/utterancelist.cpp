/*
 * Hands out the names of a directory list one by one; when grouping, consecutive names with the
 * same parent go to a single claim. take() serves a claim from the utterance it holds, else from
 * the first unowned one with a name waiting, and calls readone() when there is none. readone()
 * appends to `open`, whose last element is the only one that can still grow.
 */
#include "batch/utterancelist.hpp"

#include "batch/listcolumns.hpp"
#include "inputs/pathtext.hpp"

bool sameutterance(const std::string& before, const std::string& next)
{
    return parentof(before) == parentof(next);
}

utterancelist::utterancelist(directorysource& list, bool group, bool split)
    : source(list), grouped(group), columns(split)
{
}

// True means something changed, reaching the end of the list included, so take() must look again;
// false means the end was met earlier or `readlimit`, a total over all calls, is used up.
bool utterancelist::readone(std::size_t readlimit)
{
    if (ended || names >= readlimit)
        return false;
    std::optional<std::string> name = source.next();
    if (!name) {
        ended = true;
        if (!open.empty())
            open.back().complete = true;
        return true;
    }
    listentry entry{names++, std::move(*name), {}};
    if (columns) {
        entry.fields = splitfields(entry.name);
        entry.name = std::move(entry.fields.front());
        entry.fields.erase(entry.fields.begin());
    }
    if (grouped && !open.empty() && !open.back().complete && sameutterance(open.back().last, entry.name)) {
        open.back().last = entry.name;
        open.back().waiting.push_back(std::move(entry));
        return true;
    }
    // A different parent closes the previous utterance, so the same parent met again later starts
    // a new one.
    if (!open.empty())
        open.back().complete = true;
    utterance next;
    next.last = entry.name;
    next.waiting.push_back(std::move(entry));
    next.complete = !grouped;
    open.push_back(std::move(next));
    return true;
}

// Grouped, with x1 and x2 of one parent and then y1: a first claim takes x1; a second reads x2,
// which joins the utterance already owned, reads on, and takes y1. With `readlimit` 2 the second
// gets state::wait instead.
utterancelist::state utterancelist::take(claim& mine, std::size_t readlimit, listentry& entry, bool& first)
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
            if (held.complete) {
                // Only a complete utterance may go, since readone() still appends to an incomplete
                // one. Other claims keep iterators into `open`, which must survive this erase and
                // every push_back.
                open.erase(mine.held);
                mine.holds = false;
                continue;
            }
            // The utterance still being read: its next name comes from the
            // list.
            if (!readone(readlimit))
                return ended ? state::done : state::wait;
            continue;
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
        if (!readone(readlimit))
            return ended ? state::done : state::wait;
    }
}
