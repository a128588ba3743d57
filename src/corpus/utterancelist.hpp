#pragma once

#include <cstddef>
#include <deque>
#include <list>
#include <string>
#include <vector>

// One directory of the list with its place in it.
struct listentry {
    std::size_t index = 0;
    std::string name;
    // With columns: the line's other fields, as many as it has.
    std::vector<std::string> fields;
};

// The utterance rule, its one home: directories that follow one another in
// the list and have the same parent folder (parentof: the name without its
// last component, a trailing slash ignored, compared as text) are one
// utterance. The same folder further down the list begins another.
bool sameutterance(const std::string& before, const std::string& next);

// The directories of one utterance read from the list and not yet taken.
struct utterance {
    // The last name read into it.
    std::string last;
    std::deque<listentry> waiting;
    // No further directory of it will be read.
    bool complete = false;
    bool owned = false;
};

// Hands out the directories of a batch an utterance at a time: the
// directories of one utterance (see sameutterance) all go to the worker
// that took its first one, in list order, while other workers take other
// utterances. Without grouping each directory is an utterance of its own.
// The list's lines are added by whoever reads the list (the batch's
// reader, outside its lock, so that a slow list never holds the fits), and
// memory is bounded by the lines added and not yet taken, never by the
// length of an utterance. Not thread-safe: the batch calls it under its
// lock.
class utterancelist {
  public:
    // A worker's hold on the utterance it is fitting.
    struct claim {
        std::list<utterance>::iterator held;
        bool holds = false;
    };

    enum class state { entry, wait, done };

    // With `columns` each line is split at its tabs, and its first field is
    // the directory.
    utterancelist(bool grouped, bool columns);

    // The list's next line, and its end.
    void add(std::string line);
    void end();
    // Lines added so far, and whether the list has ended.
    std::size_t added() const { return names; }
    bool ended() const { return finished; }

    // The next directory for the worker holding `mine`. state::entry puts it
    // in `entry`, with `first` set when it begins an utterance; state::wait
    // means there is none yet; state::done means the list holds nothing
    // more for this worker.
    state take(claim& mine, listentry& entry, bool& first);

  private:
    bool grouped;
    bool columns;
    bool finished = false;
    std::size_t names = 0;
    std::list<utterance> open;
};
