// curvoro-samples: the long table of a fits table, one row per sample, for
// plotting contours by category (ggplot2, pandas).

#include <cstdio>
#include <string>
#include <vector>

#include "command/outputcommand.hpp"
#include "command/programtext.hpp"
#include "corpus/batchtablefile.hpp"
#include "files/filehandle.hpp"
#include "files/readflags.hpp"
#include "inputs/composepath.hpp"
#include "report/rowfigure.hpp"
#include "samples/sampletable.hpp"

namespace {

const toolinfo tool{"curvoro-samples", "Usage: curvoro-samples [-o FILE] TABLE",
                    "Writes the long table of TABLE, a table written by curvoro-batch: one row per\n"
                    "sample of each row's directory, with the row's columns, then time, normtime\n"
                    "(0 to 1 over the syllable), observed, fitted and flag (the data's third\n"
                    "field). Directories are read as the table names them, from the current folder.\n"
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

int main(int argc, char** argv)
{
    const parsedcommand parsed = parseoutputcommand(argc, argv, tool);
    if (!parsed.command) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.status;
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

    filehandle file;
    std::FILE* out = stdout;
    if (!output.empty()) {
        file = openfile(output, "w");
        if (!file)
            return fail(output + ": cannot write the table");
        out = file.get();
    }
    const std::string header = sampleheader(table->header);
    std::fwrite(header.data(), 1, header.size(), out);
    // A row whose files cannot be read is named on standard error; the
    // others are written all the same.
    int status = 0;
    for (const std::vector<std::string>& row : table->rows) {
        // A chained or joint table's results are its run's files.
        rowfigure figure = readrowfigure(composepath(row[0], resultprefix(*table)), row);
        if (figure.state != "ok")
            status = fail(row[0] + ": " + figure.state);
        syllablesamples samples;
        samples.times = std::move(figure.times);
        samples.observed = std::move(figure.observed);
        if (figure.result && figure.result->curve.size() == samples.times.size())
            samples.fitted = std::move(figure.result->curve);
        if (!samples.times.empty())
            samples.flags = flagsof(row[0]);
        const std::string rows = samplerows(row, samples);
        std::fwrite(rows.data(), 1, rows.size(), out);
    }
    if (file ? !closewritten(std::move(file)) : std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail((output.empty() ? std::string("standard output") : output) + ": cannot write the table");
    return status;
}
