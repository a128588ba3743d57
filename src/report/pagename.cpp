/*
 * Names the page when none is given and judges whether a page already there may be replaced, by
 * reading back the table name that an earlier report holds in its title.
 */
#include "report/pagename.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "files/filehandle.hpp"
#include "inputs/pathtext.hpp"
#include "report/reportpage.hpp"

namespace {

// The page's title begins it: the first bytes hold it, whatever its length
// as a path may be.
constexpr std::size_t headbytes = 65536;
// The page's markup must open its title with exactly these bytes, or its own reports are taken for
// other files.
constexpr std::string_view titleopen = "<title>curvoro report: ";
constexpr std::string_view titleclose = "</title>";

} // namespace

std::string defaultpagename(const std::string& table)
{
    // A table named "fits.html" gives itself, which the caller has to refuse.
    return std::filesystem::path(table).replace_extension(".html").string();
}

existingpage readexistingpage(const std::string& path)
{
    // Cleared so that an ENOENT seen below comes from this open.
    errno = 0;
    const filehandle stream = openfile(path, "rb");
    if (!stream)
        return {errno == ENOENT ? existingpage::kind::absent : existingpage::kind::other, {}};
    std::string head(headbytes, '\0');
    // Cut to the bytes read: an empty file leaves no title to find and counts as other.
    head.resize(std::fread(head.data(), 1, head.size(), stream.get()));
    const std::size_t open = head.find(titleopen);
    const std::size_t from = open == std::string::npos ? open : open + titleopen.size();
    // htmltext() escapes "<" in the table's name, so the first closing tag is the title's own.
    const std::size_t close = open == std::string::npos ? open : head.find(titleclose, from);
    if (close == std::string::npos)
        return {existingpage::kind::other, {}};
    return {existingpage::kind::report, pagetext(head.substr(from, close - from))};
}

bool replaceswithoutasking(const existingpage& existing, const std::string& table)
{
    return existing.found == existingpage::kind::absent ||
           (existing.found == existingpage::kind::report &&
            lastcomponent(existing.table) == lastcomponent(table));
}
