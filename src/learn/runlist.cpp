#include "learn/runlist.hpp"

#include <algorithm>
#include <set>

#include "learn/corpusadapter.hpp"

namespace {

bool readline(std::FILE* stream, std::string& line)
{
    line.clear();
    bool any = false;
    for (int c; (c = std::getc(stream)) != EOF;) {
        any = true;
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
    return any;
}

} // namespace

listreading readrunlist(std::FILE* stream)
{
    listreading reading;
    std::string line;
    bool first = true;
    while (readline(stream, line)) {
        if (first && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> fields = splitlistfields(line);
        if (first) {
            first = false;
            if (fields.front() != "dir") {
                reading.error = "the list needs a header line whose first field is dir";
                return reading;
            }
            const std::set<std::string> names(fields.begin(), fields.end());
            if (names.size() != fields.size()) {
                reading.error = "the list's header names a column twice";
                return reading;
            }
            reading.list.header = std::move(fields);
            continue;
        }
        if (fields.size() > reading.list.header.size()) {
            reading.error = "list line " + std::to_string(reading.list.rows.size() + 1) +
                            " has more fields than the header";
            return reading;
        }
        fields.resize(reading.list.header.size());
        reading.list.rows.push_back(std::move(fields));
    }
    if (first)
        reading.error = "the list needs a header line whose first field is dir";
    else if (reading.list.rows.empty())
        reading.error = "the list names no directory";
    return reading;
}

int columnindex(const runlist& list, const std::string& name)
{
    const auto found = std::find(list.header.begin(), list.header.end(), name);
    return found == list.header.end() ? -1 : static_cast<int>(found - list.header.begin());
}
