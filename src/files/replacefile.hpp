#pragma once

#include <cstdio>
#include <functional>
#include <string>

// How the writing of a file ended: `error` is 0 when the file holds the new
// text, otherwise the errno value of the step that failed (ENOSPC for a
// full disk, EISDIR for a directory at its path, ENOENT for a missing
// folder, ...). True when written.
struct writeoutcome {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Replaces the regular file at `path` (or creates it) as a whole: `write`
// fills a temporary file beside it, named "." + the file's name +
// ".curvoro-new", which is then renamed over the file. A process killed at
// any moment leaves the file either as it was or complete, and a leftover
// temporary file is simply taken over by the next replace. A file that
// already holds exactly the new bytes is left as it is, its modification
// time set to now.
//
// It fails, leaving the file as it was and no temporary file behind,
// wherever writing the file in place would fail too: a directory at `path`,
// a file that may not be written, a full disk. A path that is not a regular
// file (a link, a device) is written through in place, and so is a file
// whose folder takes no new files, as fopen mode "w+" would.
//
// The whole text is formed in memory first: when that memory cannot be
// had, it throws std::bad_alloc, as `write` itself may, with the file left
// as it was. Its callers turn that into the run's out-of-memory failure.
writeoutcome replacefile(const std::string& path, const std::function<void(std::FILE*)>& write);
