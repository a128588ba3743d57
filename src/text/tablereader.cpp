/*
 * Reads a tab-separated text whole into memory: a path is opened as a descriptor, a linereader
 * over it yields the lines, and each line is split at its tabs. The first line fixes the width of
 * every row. A fault ends the reading at once and leaves the table unset, so a caller gets all
 * rows or none.
 */
#include "text/tablereader.hpp"

#include <fcntl.h>
#include <unistd.h>

std::vector<std::string> splitfields(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        // A tab at the end leaves an empty rest, which the next pass adds as a last empty field:
        // "a\t" gives "a" and "".
        line.remove_prefix(tab + 1);
    }
}

tableread readtable(linereader& lines, std::string_view what)
{
    tableread reading;
    texttable table;
    std::string line;
    lineread got = lines.next(line);
    if (got == lineread::line) {
        table.header = splitfields(line);
        while ((got = lines.next(line)) == lineread::line) {
            std::vector<std::string> fields = splitfields(line);
            // More fields than names cannot be told apart from a shifted
            // row, so they are refused rather than cut.
            if (fields.size() > table.header.size()) {
                reading.fault = "line " + std::to_string(lines.number()) + " has more fields than the header";
                return reading;
            }
            // This can only lengthen a row, as longer ones were refused above: two fields under a
            // header of four gain two empty ones.
            fields.resize(table.header.size());
            table.rows.push_back(std::move(fields));
            table.lines.push_back(lines.number());
        }
    }
    if (got != lineread::end) {
        reading.fault = linefault(got, lines, what);
        return reading;
    }
    reading.table = std::move(table);
    return reading;
}

namespace {

// A descriptor closed by its owner.
class openedfile {
  public:
    explicit openedfile(const std::string& path) : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    // A copy would close the same descriptor twice.
    openedfile(const openedfile&) = delete;
    openedfile& operator=(const openedfile&) = delete;
    ~openedfile()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    int get() const { return descriptor; }

  private:
    int descriptor;
};

} // namespace

tableread readtablefile(const std::string& path, std::string_view what)
{
    tableread reading;
    const openedfile file(path);
    if (file.get() < 0) {
        reading.fault = path + ": cannot read " + std::string(what);
        return reading;
    }
    linereader lines(file.get());
    reading = readtable(lines, what);
    if (!reading.fault.empty())
        reading.fault = path + ": " + reading.fault;
    return reading;
}
