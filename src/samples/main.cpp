// curvoro-samples: the long table of a fits table, one row per sample, for
// plotting contours by category (ggplot2, pandas).

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "command/checkedwrite.hpp"
#include "command/outputcommand.hpp"
#include "command/programtext.hpp"
#include "corpus/batchtablefile.hpp"
#include "files/filehandle.hpp"
#include "files/readflags.hpp"
#include "files/replacefile.hpp"
#include "inputs/composepath.hpp"
#include "report/refitcommand.hpp"
#include "report/rowfigure.hpp"
#include "samples/sampletable.hpp"

namespace {

const toolinfo tool{"curvoro-samples", "Usage: curvoro-samples [-o FILE] TABLE",
                    "Writes the long table of TABLE, a table written by curvoro-batch: one row per\n"
                    "sample of each row's directory, with the row's columns, then time, normtime\n"
                    "(0 to 1 over the syllable), observed, fitted and flag (the data's third\n"
                    "field). Directories are read as the table names them, from the current folder.\n"
                    "A row whose files another run has written since (stale) is named and left out.\n"
                    "\n"
                    "  -o, --output FILE  write the table to FILE (default: standard output)\n"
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

std::vector<std::string> flagsof(const std::string& directory)
{
    const filehandle stream = openfile(composepath(directory, "data"), "r");
    if (!stream)
        return {};
    return readflags(stream.get()).value_or(std::vector<std::string>{});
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
    const std::string& output = parsed.command->output;

    batchtableread read = readbatchtablefile(tablepath);
    if (!read.table)
        return fail(read.error);
    std::optional<batchtablefile>& table = read.table;

    // A row whose files cannot be read is named on standard error; the
    // others are written all the same. A stale row (its files hold another
    // run's fit) is named and left out: its samples would be that run's.
    // The errno value of the first write that fails, after which nothing
    // more is read or written.
    int status = 0;
    std::size_t stale = 0;
    const auto writetable = [&](std::FILE* out) {
        if (const int error = writetext(out, sampleheader(table->header)); error != 0)
            return error;
        for (const std::vector<std::string>& row : table->rows) {
            // A chained or joint table's results are its run's files.
            rowfigure figure = readrowfigure(composepath(row[0], resultprefix(*table)), row, table->chained);
            if (figure.stale) {
                ++stale;
                status = fail(row[0] + ": " + figure.state + ": its row is left out");
                continue;
            }
            if (figure.state != "ok")
                status = fail(row[0] + ": " + figure.state);
            syllablesamples samples;
            samples.times = std::move(figure.times);
            samples.observed = std::move(figure.observed);
            if (figure.result && figure.result->curve.size() == samples.times.size())
                samples.fitted = std::move(figure.result->curve);
            if (!samples.times.empty())
                samples.flags = flagsof(row[0]);
            if (const int error = writetext(out, samplerows(row, samples)); error != 0)
                return error;
        }
        return 0;
    };
    // Once the rows are out, how to make the table right again.
    const auto stalenote = [&] {
        if (stale > 0)
            fail(std::to_string(stale) + (stale == 1 ? " row" : " rows") +
                 " left out as stale: fit the table's list again to make it right: " +
                 refitcommand(*table, tablepath));
        return status;
    };
    if (!output.empty()) {
        // Formed in memory and replaced as a whole.
        const writeoutcome written = replacefile(output, [&](std::FILE* stream) { writetable(stream); });
        return written ? stalenote() : writefailed(stderr, tool.name, output, written.error);
    }
    int error = writetable(stdout);
    if (error == 0)
        error = flushtext(stdout);
    return error == 0 ? stalenote() : writefailed(stderr, tool.name, standardoutput, error);
}

} // namespace

// Memory that cannot be had (the table given with -o is formed in memory)
// ends the program with its one line, as any other failure.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(programmessage(tool.name, "out of memory").c_str(), stderr);
        return 1;
    }
}
