// curvoro-plot: a picture of a fit, DIR/fit.svg, from DIR/data and the
// DIR/output that curvoro wrote; or, with -o, one picture of the syllables
// of a whole utterance. With --chain or --joint, of the chained or joint
// runs beside them.

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command/checkedwrite.hpp"
#include "command/outputcommand.hpp"
#include "command/programtext.hpp"
#include "files/filehandle.hpp"
#include "files/readdataunit.hpp"
#include "files/readoutput.hpp"
#include "files/replacefile.hpp"
#include "inputs/composepath.hpp"
#include "inputs/failure.hpp"
#include "inputs/pathtext.hpp"
#include "inputs/readinputs.hpp"
#include "plot/figurelabels.hpp"
#include "plot/labeltable.hpp"
#include "plot/svgplot.hpp"

namespace {

const toolinfo tool{"curvoro-plot", "Usage: curvoro-plot [-o FILE] [-t TABLE] [--chain | --joint] DIR...",
                    "Draws the fit of a run directory as an SVG picture: the samples, the fitted\n"
                    "curve and the target line. One directory gives DIR/fit.svg; several (the\n"
                    "syllables of an utterance, in order) give one picture of them all in FILE.\n"
                    "\n"
                    "  -o, --output FILE  write the picture to FILE (needed for several DIRs)\n"
                    "  -t, --table TABLE  label each syllable and the caption with the label and\n"
                    "                     file columns of TABLE (a fits table or a manifest)\n"
                    "      --chain        draw the chained fits of curvoro-batch --chain, DIR/chain-,\n"
                    "                     instead of DIR's own (one directory: DIR/chain-fit.svg)\n"
                    "      --joint        draw the joint fits of curvoro-batch --joint, DIR/joint-\n"
                    "                     (one directory: DIR/joint-fit.svg)\n"
                    "  -h, --help         show this help and exit\n"
                    "      --version      show the version and exit\n",
                    true, true};

int fail(const std::string& directory, std::string_view message)
{
    std::fputs(programmessage(tool.name, directory + ": " + std::string(message)).c_str(), stderr);
    return 1;
}

int refuseusage(const std::string& why)
{
    std::fputs(usageerror(tool.name, why, tool.usage).c_str(), stderr);
    return usagestatus;
}

// What a refusal of a directory that the table does not name adds: how to
// name one it does.
std::string howtoname(const labeltable& labels)
{
    if (labels.empty())
        return "the table has no rows";
    return "name the directory as the table's dir column does (such as '" + labels.begin()->first + "')";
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
    const std::string& output = parsed.command->output;
    const std::vector<std::string>& directories = parsed.command->operands;
    if (directories.empty())
        return refuseusage("a run directory is required");
    if (directories.size() > 1 && output.empty())
        return refuseusage("several directories make one picture: name its file with -o");

    labeltable labels;
    if (const std::string& name = parsed.command->table; !name.empty()) {
        const filehandle stream = openfile(name, "r");
        if (!stream)
            return fail(name, "cannot read the table");
        labeltableread read = readlabeltable(stream.get());
        if (!read.table)
            return fail(name, read.error);
        labels = std::move(*read.table);
        // A figure asked to be labelled is never drawn without its labels.
        for (const std::string& directory : directories)
            if (!namesdirectory(labels, directory))
                return fail(directory, "no row of " + name + " names it: " + howtoname(labels));
    }

    // One directory needs its result; in an utterance a directory without a
    // valid result is shown as its samples only.
    const bool utterance = directories.size() > 1;
    figure shown;
    const std::string folder = parentof(directories.front());
    const rowlabels first = labelsfor(labels, directories.front());
    shown.boundaries = utterance || !first.label.empty();
    shown.title = !utterance       ? syllabletitle(first, directories.front())
                  : folder.empty() ? utterancetitle(first, ".")
                                   : utterancetitle(first, folder);
    // The run drawn: the directory's own, or its chained run. Labels and
    // captions name the directory either way, as the table does.
    auto runof = [&](const std::string& directory) {
        if (parsed.command->chain)
            return composepath(directory, "chain-");
        return parsed.command->joint ? composepath(directory, "joint-") : directory;
    };
    for (const std::string& directory : directories) {
        const std::string prefix = runof(directory);
        // The same inputs, read and refused exactly as curvoro reads them.
        runinputs inputs = readinputs(prefix);
        if (inputs.status != failure::none)
            return fail(prefix, failurereason(inputs.status));
        figuresyllable syllable;
        syllable.label = syllablelabel(labelsfor(labels, directory), directory);
        syllable.times = std::move(inputs.data.times);
        syllable.observed = std::move(inputs.data.observed);
        const filehandle stream = openfile(composepath(prefix, "output"), "r");
        if (!stream && !utterance)
            return fail(prefix, "output file not found");
        if (stream)
            syllable.result = readoutput(stream.get());
        if (stream && !syllable.result && !utterance)
            return fail(prefix, "output file is malformed");
        // The values in the unit the data names; an utterance's axis is its
        // first syllable's.
        const filehandle header = openfile(composepath(prefix, "data"), "r");
        const valueunit unit = header ? readdataunit(header.get()) : valueunit{};
        if (shown.syllables.empty())
            shown.unit = unit;
        shown.syllables.push_back(inunits(std::move(syllable), unit));
    }

    const std::string path = output.empty() ? composepath(runof(directories.front()), "fit.svg") : output;
    const std::string svg = svgplot(shown);
    const writeoutcome written =
        replacefile(path, [&](std::FILE* stream) { std::fwrite(svg.data(), 1, svg.size(), stream); });
    return written ? 0 : writefailed(stderr, tool.name, path, written.error);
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
