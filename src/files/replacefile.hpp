#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Replaces the regular file at `path` (or creates it) as a whole: `write`
// fills a temporary file beside it, named "." + the file's name +
// ".curvoro-new", which is then renamed over the file. A process killed at
// any moment leaves the file either as it was or complete, and a leftover
// temporary file is simply taken over by the next replace. A file that
// already holds exactly the new bytes is left as it is, its modification
// time set to now.
//
// It fails, leaving the file as it was, wherever writing the file in place
// would fail too: a directory at `path`, a file that may not be written. A
// path that is not a regular file (a link, a device) is written through in
// place, and so is a file whose folder takes no new files, as fopen mode
// "w+" would. False when the file could not be written completely.
//
// The whole text is formed in memory first: when that memory cannot be
// had, it throws std::bad_alloc, as `write` itself may, with the file left
// as it was. Its callers turn that into the run's out-of-memory failure.
bool replacefile(const std::string& path, const std::function<void(std::FILE*)>& write);
