#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The line rule of every text our tools read as lines: run lists, manifests,
// --columns lists, targets, fits tables and the tables labels come from.
// Its one home:
// - a UTF-8 byte-order mark at the very start is dropped;
// - a line ends at a line feed; a carriage return just before it, or at the
//   end of a last line without one, is not part of the line;
// - a blank line (nothing before its break) is skipped, wherever it stands;
// - a line longer than `longestline` bytes is refused with its number;
// - every other byte (spaces, tabs, NUL, text that is not UTF-8) is kept.
// A read that fails is told from the end of the text: it is a fault, never
// the end of a shorter text.

// The longest line taken, its break not counted: a row of many columns of
// labels in any script (a thousand four-byte characters are 4,000 bytes) is
// far below it, and a list of any length is read in bounded memory.
inline constexpr std::size_t longestline = 1048576;

enum class lineread {
    // A line was read.
    line,
    // The text ended.
    end,
    // A read failed (error() says why).
    failed,
    // The line numbered number() is longer than longestline.
    toolong,
    // The stop flag was raised while waiting.
    stopped,
};

// The lines of a text read from a file descriptor or a stdio stream, which
// the caller keeps open for the reader's life; read as they are needed (a
// pipe's writer may be slow). Not thread-safe.
class linereader {
  public:
    explicit linereader(int descriptor);
    explicit linereader(std::FILE* stream);

    // The next line that is not blank into `line`. With `stop`, a
    // descriptor is waited on in steps of 100 ms, and once `*stop` is not
    // zero the reading stops. After any result but `line`, every further
    // call gives the same.
    lineread next(std::string& line, const std::atomic<int>* stop = nullptr);

    // The number of the last line read (given, skipped as blank or
    // refused), counting from 1: the line number of the last line given,
    // and of a line refused.
    std::size_t number() const { return linenumber; }
    // The errno of a failed read.
    int error() const { return readerror; }

  private:
    // More bytes into `buffer`; false once the text has ended or failed.
    bool fill(const std::atomic<int>* stop);

    int descriptor = -1;
    std::FILE* stream = nullptr;
    lineread state = lineread::line;
    bool started = false;
    bool ended = false;
    int readerror = 0;
    std::size_t linenumber = 0;
    // Bytes read and not yet given: lines before `unread` are taken, and no
    // line break lies between `unread` and `scanned`.
    std::string buffer;
    std::size_t unread = 0;
    std::size_t scanned = 0;
};

// Why a reading stopped short, in the words the tools print after the
// text's name: "cannot read WHAT: REASON" for a failed read, "line N is
// longer than 1048576 bytes". `what` names the text ("the list", "the
// table"). Empty for line and end.
std::string linefault(lineread result, const linereader& reader, std::string_view what);
