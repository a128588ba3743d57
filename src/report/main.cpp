// curvoro-report: one self-contained HTML page of every fit in a table
// written by curvoro-batch, read with each row's directory.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "command/checkedwrite.hpp"
#include "command/outputcommand.hpp"
#include "command/programtext.hpp"
#include "corpus/batchtablefile.hpp"
#include "files/replacefile.hpp"
#include "inputs/composepath.hpp"
#include "inputs/pathtext.hpp"
#include "report/pagename.hpp"
#include "report/reportpage.hpp"
#include "report/rowfigure.hpp"
#include "report/startjump.hpp"

namespace {

const toolinfo tool{"curvoro-report", "Usage: curvoro-report [-o FILE] TABLE",
                    "Writes one HTML page of every fit in TABLE, a table written by curvoro-batch:\n"
                    "counts and distributions, every row sortable and filterable, and each row's\n"
                    "figure. Directories are read as the table names them, from the current folder.\n"
                    "\n"
                    "  -o, --output FILE  write the page to FILE (default: beside TABLE, its name\n"
                    "                     with .html for its extension: fits.tsv gives fits.html)\n"
                    "  -h, --help         show this help and exit\n"
                    "      --version      show the version and exit\n"};

int fail(const std::string& why)
{
    std::fputs(programmessage(tool.name, why).c_str(), stderr);
    return 1;
}

int refuseusage(const std::string& why)
{
    std::fputs(usageerror(tool.name, why, tool.usage).c_str(), stderr);
    return usagestatus;
}

} // namespace

namespace {

int run(int argc, char** argv)
{
    catchclosedpipes();
    const parsedcommand parsed = parseoutputcommand(argc, argv, tool);
    if (!parsed.command) {
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.out.empty() ? parsed.status : printtext(tool.name, parsed.out);
    }
    const std::vector<std::string>& operands = parsed.command->operands;
    if (operands.size() != 1)
        return refuseusage(operands.empty() ? "a table is required" : "one table at a time");
    const std::string& tablepath = operands.front();
    // Without -o the page is named after its table, which must then be a
    // file of its own name: standard input or a pipe is refused before it
    // is read. A directory or a missing table fails as it would with -o.
    const bool named = !parsed.command->output.empty();
    const std::string output = named ? parsed.command->output : defaultpagename(tablepath);
    if (!named) {
        std::error_code unknown;
        const std::filesystem::file_status table = std::filesystem::status(tablepath, unknown);
        if (!unknown && std::filesystem::exists(table) && !std::filesystem::is_regular_file(table) &&
            !std::filesystem::is_directory(table))
            return refuseusage(tablepath + " is not a file: name the page with -o");
        if (output == tablepath)
            return refuseusage(tablepath + " would be its own page: name the page with -o");
    }

    batchtableread read = readbatchtablefile(tablepath);
    if (!read.table)
        return fail(read.error);
    std::optional<batchtablefile>& table = read.table;
    if (!named) {
        const existingpage existing = readexistingpage(output);
        if (!replaceswithoutasking(existing, tablepath))
            return fail(existing.found == existingpage::kind::report
                            ? output + " is the page of " + lastcomponent(existing.table) +
                                  ": name the page of " + tablepath + " with -o"
                            : output + " exists and is not a curvoro report: name the page with -o");
    }

    std::vector<rowfigure> figures;
    figures.reserve(table->rows.size());
    const auto at = [&](const char* name) {
        return static_cast<std::size_t>(std::find(table->header.begin(), table->header.end(), name) -
                                        table->header.begin());
    };
    const std::size_t startlevel = at("startlevel");
    const std::size_t jump = at("jump");
    for (const std::vector<std::string>& row : table->rows) {
        // A chained or joint table's results are its run's files.
        figures.push_back(readrowfigure(composepath(row[0], resultprefix(*table)), row, table->chained));
        // Shown in the unit the table states for the row (its data's, or
        // what its list said of data that names none), once the flags have
        // judged the data by its own; a table written before the unit's
        // columns is shown in its data's.
        if (const std::optional<valueunit> stated = tablerowunit(*table, row))
            figures.back().unit = *stated;
        if (table->chained && startlevel < row.size() && jump < row.size()) {
            const std::optional<double> semitones =
                jumpsemitones(row[startlevel], row[jump], figures.back().unit);
            if (semitones && *semitones > startjumpthreshold)
                figures.back().jump = semitones;
        }
    }

    const std::string page = reportpage(tablepath, *table, figures);
    const writeoutcome written =
        replacefile(output, [&](std::FILE* stream) { std::fwrite(page.data(), 1, page.size(), stream); });
    return written ? 0 : writefailed(stderr, tool.name, output, written.error);
}

} // namespace

// Memory that cannot be had ends the program with its one line, as any
// other failure.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(programmessage(tool.name, "out of memory").c_str(), stderr);
        return 1;
    }
}
