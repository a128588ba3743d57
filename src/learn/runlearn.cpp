/*
 * Carries out one run of the program, from reading the list to the last flush, and returns its
 * exit status. The list is read and its unit checked first; then the run either predicts from a
 * given table of targets, evaluates on held-out folds, or learns targets from the whole corpus and
 * prints them. Tables go to one stream and messages to another, while the progress line is drawn
 * on a terminal and has to be erased before other text follows. A failure is said where it is
 * found, so callers only pass its status on.
 */
#include "learn/runlearn.hpp"

#include <cmath>
#include <string>

#include "command/checkedwrite.hpp"
#include "command/programtext.hpp"
#include "corpus/restart.hpp"
#include "files/filehandle.hpp"
#include "files/replacefile.hpp"
#include "files/writeoutput.hpp"
#include "fit/searchgrid.hpp"
#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/evaluation.hpp"
#include "learn/learntargets.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/predictionstable.hpp"
#include "learn/runlist.hpp"
#include "learn/targetstable.hpp"
#include "learn/units.hpp"

namespace {

constexpr const char* program = "curvoro-learn";

void say(std::FILE* messages, const std::string& text)
{
    std::fputs(programmessage(program, text).c_str(), messages);
}

// Returns nothing once the reason has been said. The name "-" means standard input.
std::optional<runlist> readlist(const std::string& name, std::FILE* messages)
{
    // Declared outside the branch so that a named file stays open until the list is read. Standard
    // input is never put into the handle, which therefore does not close it.
    filehandle opened;
    std::FILE* stream = stdin;
    if (name != "-") {
        opened = openfile(name, "r");
        if (!opened) {
            say(messages, name + ": cannot read the list");
            return std::nullopt;
        }
        stream = opened.get();
    }
    listreading reading = readrunlist(stream);
    if (!reading.error.empty()) {
        say(messages, name + ": " + reading.error);
        return std::nullopt;
    }
    return std::move(reading.list);
}

// Lists the syllables left out, each with its reason.
void listleftout(const corpus& data, std::FILE* messages)
{
    for (std::size_t row = 0; row < data.syllables.size(); ++row)
        if (!data.syllables[row].leftout.empty()) {
            const std::string& name = data.list.rows[row][0];
            // A line without a directory by its place among the list's rows.
            const std::string which = name.empty() ? "row " + std::to_string(row + 1) : name;
            say(messages, "left out " + which + ": " + data.syllables[row].leftout);
        }
}

// The progress line on a terminal: the pass, the category and the error.
learnprogress progressto(std::FILE* progress)
{
    // Without a terminal the function is empty, and calling an empty one throws, so whoever
    // reports progress must test it first.
    if (progress == nullptr)
        return {};
    return [progress](int pass, std::size_t category, std::size_t categories, double total) {
        // The carriage return goes back to the start of the line and the escape sequence clears
        // what a longer text left behind. As no newline ends the line, it needs the flush to show.
        // Categories count from 0 but are shown from 1.
        std::fprintf(progress, "\rpass %d, category %zu/%zu, total squared error %.6g\x1b[K", pass,
                     category + 1, categories, total);
        std::fflush(progress);
    };
}

// Clears the unfinished progress line, so that the next message or table row does not land in the
// middle of it.
void endprogress(std::FILE* progress)
{
    if (progress != nullptr) {
        std::fputs("\r\x1b[K", progress);
        std::fflush(progress);
    }
}

std::string labelsof(const corpus& data, std::size_t category)
{
    std::string labels;
    for (const std::string& label : data.categories[category])
        labels += (labels.empty() ? "" : ", ") + label;
    return labels;
}

// A learnt slope or rate on the last whole value of its range: the range
// was too narrow, or the model does not fit these syllables there.
void warnedges(const corpus& data, std::size_t category, const target& goal, const learnranges& ranges,
               std::FILE* messages)
{
    const auto edge = [&](const char* name, float value, float lo, float hi) {
        // The search moves in whole numbers while a range may have fractions, so the bounds are
        // rounded inwards: with a range of 2.5 to 9.5, a value of 3 or 9 already counts as on the
        // edge.
        if (value <= std::ceil(lo) || value >= std::floor(hi))
            say(messages, "category " + labelsof(data, category) + ": " + name + " " + resultnumber(value) +
                              " on the edge of its range " + resultnumber(lo) + " to " + resultnumber(hi));
    };
    // A range that counts as level holds the slope instead of searching it, so lying on its edge
    // would say nothing.
    if (!islevelslope(ranges.slopemin, ranges.slopemax))
        edge("slope", goal.slope, ranges.slopemin, ranges.slopemax);
    edge("rate", goal.rate, ranges.ratemin, ranges.ratemax);
}

// The predictions file, replaced as a whole: 0, or the status of its
// failure once said.
int writefile(const std::string& path, const corpus& data, const std::vector<predictedsyllable>& predictions,
              const std::vector<std::optional<target>>& targets, std::FILE* messages)
{
    // Written into memory first, where a write fails only for want of
    // memory, which replacefile reports itself.
    const writeoutcome written =
        replacefile(path, [&](std::FILE* stream) { writepredictions(stream, data, predictions, targets); });
    return written ? 0 : writefailed(messages, program, path, written.error);
}

// The end of a table written to its stream: 0, or the status of the first
// failure (`error`, or the flush's) once said.
int endtable(std::FILE* table, int error, std::FILE* messages)
{
    // Flushes only if no write failed, which keeps the first error. Buffered text may fail only at
    // the flush, on a full disk for instance, and without this step such a run would end as a
    // success.
    if (error == 0)
        error = flushtext(table);
    return error == 0 ? 0 : writefailed(messages, program, standardoutput, error);
}

// Predicts the list's syllables with targets read from a file, without learning. An unreadable
// table or corpus ends the run with status 1; a category without a target only brings a message,
// and the other categories are still predicted.
int predict(const learnoptions& options, runlist list, std::FILE* table, std::FILE* messages)
{
    targetsreading targets;
    {
        // The block closes the targets file before the corpus is read.
        const filehandle stream = openfile(*options.predict, "r");
        if (!stream) {
            say(messages, *options.predict + ": cannot read the targets");
            return 1;
        }
        targets = readtargets(stream.get());
    }
    if (!targets.error.empty()) {
        say(messages, *options.predict + ": " + targets.error);
        return 1;
    }
    // The columns that form the categories come from the targets table, not from the options, so
    // that the corpus is divided the way the targets were.
    corpusreading reading = readcorpus(std::move(list), targets.bycolumns, options.jobs);
    if (!reading.error.empty()) {
        say(messages, reading.error);
        return 1;
    }
    for (const std::string& warning : reading.warnings)
        say(messages, warning);
    const corpus& data = reading.data;
    listleftout(data, messages);
    const std::vector<std::optional<target>> goals = targetsfor(data, targets);
    for (std::size_t c = 0; c < goals.size(); ++c)
        if (!goals[c])
            say(messages,
                "no target for the category " + labelsof(data, c) + "; its syllables are not predicted");
    const std::vector<predictedsyllable> predictions =
        predictcorpus(data, allutterances(data), goals, options.maxgap);
    // With a predictions file named, nothing is written to the table stream.
    if (options.predictions)
        return writefile(*options.predictions, data, predictions, goals, messages);
    // The argument is evaluated before the call, so the rows are written before endtable flushes
    // them.
    return endtable(table, writepredictions(table, data, predictions, goals), messages);
}

} // namespace

int runlearn(const learnoptions& given, std::FILE* table, std::FILE* messages, std::FILE* progress)
{
    std::optional<runlist> list = readlist(given.list, messages);
    if (!list)
        return 1;
    learnoptions options = given;
    // Settled once for prediction, evaluation and learning alike. From here on the limit must be
    // taken from `options`, as `given` still holds the unsettled one.
    options.maxgap = chainmaxgap(options.maxgapgiven, options.maxgap);
    // Has to come before either branch below, since both move the list away into the corpus.
    const unitreading unit = readunit(*list);
    if (!unit.error.empty()) {
        say(messages, options.list + ": " + unit.error);
        return 1;
    }
    if (options.predict)
        return predict(options, std::move(*list), table, messages);

    corpusreading reading = readcorpus(std::move(*list), options.by, options.jobs);
    if (!reading.error.empty()) {
        say(messages, reading.error);
        return 1;
    }
    for (const std::string& warning : reading.warnings)
        say(messages, warning);
    const corpus& data = reading.data;
    listleftout(data, messages);
    // Tested after the left-out syllables are listed, so that the reasons stand above this
    // message.
    if (samplecount(data) == 0) {
        say(messages, "no syllable of the list could be read");
        return 1;
    }
    // A list that names no unit has its data's: semitone data would
    // otherwise be searched over the ranges for Hz, not those the
    // extraction set for it.
    listunit dataunit = unit.unit;
    if (!dataunit.named) {
        const unitreading fromdata = unitofdata(data.syllables);
        if (!fromdata.error.empty()) {
            say(messages, options.list + ": " + fromdata.error);
            return 1;
        }
        dataunit = fromdata.unit;
    }

    learnsettings settings;
    settings.ranges = chosenranges(options, dataunit);
    settings.maxgap = options.maxgap;
    settings.jobs = options.jobs;
    settings.progress = progressto(progress);
    // Computed once over the whole corpus, after the ranges and the gap limit are set, and handed
    // to whichever of evaluation or learning follows.
    const std::vector<chainedfit> fits = chainedfits(data, settings.ranges, settings.maxgap, options.jobs);

    if (options.folds > 0 || options.holdout) {
        std::string error;
        // A holdout column takes precedence over a number of folds. Only columnfolds is given
        // `error` to fill, so numbered folds pass the check below.
        const std::vector<fold> folds =
            options.holdout ? columnfolds(data, *options.holdout, error) : numberedfolds(data, options.folds);
        if (!error.empty()) {
            say(messages, error);
            return 1;
        }
        // The result is complete text before any of it is written, which lets the progress line be
        // cleared first.
        const std::string text = evaluate(data, folds, fits, settings);
        endprogress(progress);
        return endtable(table, writetext(table, text), messages);
    }

    const learnoutcome learnt = learntargets(data, allutterances(data), fits, settings);
    endprogress(progress);
    // Running out of passes is no failure: the targets reached so far are still printed and the
    // exit status is unaffected.
    if (!learnt.converged)
        say(messages, "stopped after " + std::to_string(learnt.passes) +
                          " passes with targets still moving; the last pass is printed");
    std::vector<std::optional<target>> targets = learnt.targets;
    for (std::size_t c = 0; c < targets.size(); ++c) {
        if (!targets[c]) {
            say(messages,
                "no syllable of the category " + labelsof(data, c) + " could be read; it has no target");
            continue;
        }
        // Replaced before the edge check, the predictions and the table use it, so that all three
        // work from the same values.
        targets[c] = printedtarget(*targets[c]);
        warnedges(data, c, *targets[c], settings.ranges, messages);
    }
    const std::vector<predictedsyllable> predictions =
        predictcorpus(data, allutterances(data), targets, options.maxgap);
    // The table comes first: if writing or flushing it fails, the predictions file is not touched.
    if (const int status =
            endtable(table, writetext(table, targetstable(data, targets, predictions, dataunit)), messages);
        status != 0)
        return status;
    return options.predictions ? writefile(*options.predictions, data, predictions, targets, messages) : 0;
}
