/*
 * Splits the figure's template into named parts and fills the placeholders of one part at a time.
 * The text is split on the first request and the parts are kept for the rest of the run, so later
 * calls only look up and substitute.
 */
#include "plot/figuretemplate.hpp"

#include <map>

namespace {

// The parts of the template by name: each from the line after its "@name"
// to the line before the next part's, line breaks included.
const std::map<std::string, std::string, std::less<>>& parts()
{
    // A static initialised by a call: the split runs once, even if threads make the first request
    // together.
    static const std::map<std::string, std::string, std::less<>> byname = [] {
        std::map<std::string, std::string, std::less<>> found;
        const std::string& text = figuretemplatetext();
        std::string* current = nullptr;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            // The line keeps its break, and a last line without one ends with the text. No line is
            // therefore empty, which front() below relies on.
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string_view line(text.data() + start, end - start);
            if (line.front() == '@') {
                std::string_view name = line.substr(1);
                while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                    name.remove_suffix(1);
                // Elements of a map do not move when others are added, so the pointer stays valid.
                // A repeated name continues the same part.
                current = &found[std::string(name)];
            } else if (current) {
                // Text ahead of the first name belongs to no part and is dropped.
                current->append(line);
            }
            start = end;
        }
        return found;
    }();
    return byname;
}

} // namespace

std::string fillpart(std::string_view name,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    const auto found = parts().find(name);
    if (found == parts().end())
        return {};
    const std::string& part = found->second;
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size();) {
        const std::size_t open = part.find('{', i);
        const std::size_t close = open == std::string::npos ? open : part.find('}', open);
        // With no complete placeholder left, the rest is copied as it is.
        if (close == std::string::npos) {
            out.append(part, i);
            break;
        }
        out.append(part, i, open - i);
        const std::string_view key(part.data() + open + 1, close - open - 1);
        bool replaced = false;
        for (const auto& [k, v] : values) {
            if (k == key) {
                out.append(v);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.append(part, open, close - open + 1);
        // Continues after the placeholder in the template, not in the inserted value, so braces
        // inside a value stay plain text.
        i = close + 1;
    }
    return out;
}
