/*
 * Fits the directories of one utterance together and turns each into a table row. All are read
 * first, then the whole set goes through the chain fit and the joint fit, and only after that are
 * files laid and rows made, in list order. The vectors run in parallel, index i being the same
 * entry in each, so a refused directory keeps its place with empty data instead of being dropped.
 * A refusal while the rows are made costs that directory its numbers and leaves the loop running
 * for the others.
 */
#include "batch/jointfit.hpp"

#include <new>

#include "batch/batchfailure.hpp"
#include "batch/batchtable.hpp"
#include "batch/runfiles.hpp"
#include "corpus/carriedstate.hpp"
#include "files/filehandle.hpp"
#include "files/readdataunit.hpp"
#include "files/readfirstrecord.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"
#include "joint/chainfirst.hpp"
#include "joint/jointresult.hpp"
#include "joint/jointsearch.hpp"

namespace {

// What the batch knows of one directory before the fits.
struct readsyllable {
    // Why it has no fit before any is tried: its name, its list line or its
    // inputs; none when it was read.
    std::string refusal;
    // Whether its files were opened: its name and list line were usable.
    bool opened = false;
    // The unit its data's header names, when the data was opened.
    std::optional<valueunit> unit;
    // The config and the contour keep their default values when the directory is refused.
    fitconfig config;
    contour data;
    // Kept beside the contour because it holds the first value as written, which a restarted joint
    // config needs.
    std::optional<firstrecord> first;
};

readsyllable readone(const batchoptions& options, const listentry& entry, std::size_t copied)
{
    readsyllable read;
    if (const batchfailure unusable = namefailure(entry.name); unusable != batchfailure::none) {
        read.refusal = batchfailurereason(unusable);
        return read;
    }
    // Only a line with too many fields is refused; a short one is filled up in extrafor. With two
    // copied columns, three fields are refused and one field gets an empty second.
    if (options.columns && entry.fields.size() > copied) {
        read.refusal = batchfailurereason(batchfailure::listlinefields);
        return read;
    }
    read.opened = true;
    // Read on its own before the inputs, so that the first time is known even when the inputs are
    // then refused.
    if (const filehandle stream = openfile(composepath(entry.name, "data"), "r"))
        read.first = readfirstrecord(stream.get());
    runinputs inputs = readinputs(entry.name);
    if (inputs.datastream) {
        // The inputs may have been read from this stream already, and the unit stands in the
        // header, so reading goes back to the start. This comes before the status test so that a
        // refused directory can still show its unit.
        std::rewind(inputs.datastream.get());
        read.unit = readdataunit(inputs.datastream.get());
    }
    if (inputs.status != failure::none) {
        read.refusal = failurereason(inputs.status);
        return read;
    }
    read.config = inputs.config;
    read.data = std::move(inputs.data);
    return read;
}

// The fields after the table's own: the chain's, chainrmse, the unit's
// (`unit`, unitfields), then with --columns the list's.
std::vector<std::string> extrafor(const listentry& entry, std::size_t copied, const batchoptions& options,
                                  const startdecision& start, const fitreport* report,
                                  const std::string& chainrmse, const std::array<std::string, 3>& unit)
{
    // The order of these fields has to match the extra names given to the table's header, since
    // nothing here ties a value to its column.
    std::vector<std::string> extra = chainfields(startname(start.kind), reasonname(start.reason), report);
    extra.push_back(chainrmse);
    extra.insert(extra.end(), unit.begin(), unit.end());
    if (options.columns)
        for (std::size_t i = 0; i < copied; ++i)
            extra.push_back(i < entry.fields.size() ? entry.fields[i] : std::string());
    return extra;
}

// The views point into `fields`, so they must not outlive it. The callers here pass a temporary,
// which lives until the end of the full expression and so until the row is built.
std::vector<std::string_view> views(const std::vector<std::string>& fields)
{
    return {fields.begin(), fields.end()};
}

jointrow refusedrow(const listentry& entry, std::size_t copied, const batchoptions& options,
                    const startdecision& start, std::string_view reason,
                    const std::array<std::string, 3>& unit)
{
    // No report and an empty chain rmse leave the number fields blank, while the start, its reason
    // and the unit are still shown.
    return {failedrow(entry.name, reason, views(extrafor(entry, copied, options, start, nullptr, {}, unit))),
            true, start};
}

// Lays a fitted syllable's joint config and data link; why not, when a file
// could not be written.
batchfailure layfiles(const std::string& name, const std::optional<std::array<std::string, 3>>& state)
{
    if (!laystartconfig(name, "joint-", state))
        return batchfailure::jointconfigunwritable;
    if (!linkdataas(name, "joint-"))
        return batchfailure::jointdatalinkfailed;
    return batchfailure::none;
}

} // namespace

std::vector<jointrow> fitjointutterance(const batchoptions& options, std::optional<double> maxgap,
                                        const std::vector<listentry>& entries, std::size_t copied,
                                        const listunitcolumns& listed)
{
    std::vector<readsyllable> read;
    read.reserve(entries.size());
    for (const listentry& entry : entries)
        read.push_back(readone(options, entry, copied));
    std::vector<jointsyllable> syllables(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        jointsyllable& s = syllables[i];
        s.config = read[i].config;
        s.times = read[i].data.times;
        s.observed = read[i].data.observed;
        // Set for a refused syllable too when its first record could be read: its times are empty
        // then, and this is the only place its start time is held.
        if (read[i].first)
            s.opening = syllableopening{read[i].first->time, 0.0f};
    }
    // Fitted for comparison and for its verdict: below, its status can refuse a row and its rmse
    // fills a column, but its final states are not used. Both fits get the same gap limit.
    const std::vector<chainedsyllable> chained = fitchain(syllables, maxgap);
    jointsettings settings;
    settings.maxgap = maxgap;
    settings.penalty = options.penalty;
    const jointoutcome joint = fitjoint(syllables, settings);

    std::vector<jointrow> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const listentry& entry = entries[i];
        const jointpart& part = joint.parts[i];
        // Taken from the joint fit for refused rows as well, so that the start column follows one
        // set of decisions throughout the utterance.
        const startdecision& start = part.start.decision;
        // A directory refused before its files were read has no unit.
        const bool opened = read[i].refusal.empty() || read[i].opened;
        const std::optional<valueunit> stated = listedunit(listed, entry.fields);
        // There are three cases: blank fields when the name or the list line was unusable, the
        // header's unit weighed with the list's when one was read, and otherwise a lookup by
        // directory name with the list's.
        const std::array<std::string, 3> unit = !opened        ? std::array<std::string, 3>{}
                                                : read[i].unit ? unitfields(rowunit(read[i].unit, stated))
                                                               : unitfields(rowunit(entry.name, stated));
        if (!read[i].refusal.empty()) {
            rows.push_back(refusedrow(entry, copied, options, start, read[i].refusal, unit));
            continue;
        }
        // A directory that was read without trouble can still be refused here, and then none of
        // its joint files are written.
        if (chained[i].fit.status != failure::none) {
            rows.push_back(
                refusedrow(entry, copied, options, start, failurereason(chained[i].fit.status), unit));
            continue;
        }
        // The joint-config's start as chain-config words it: the carried
        // state's text, or the first observed value as the data writes it.
        std::optional<std::array<std::string, 3>> state;
        // The state comes from the joint fit's part before this one, not from the chain's. The
        // index relies on a carried start never being the first of its utterance. An own start
        // leaves `state` empty.
        if (start.kind == startkind::carried)
            state = carriedtext(joint.parts[i - 1].finalstate);
        else if (start.kind == startkind::restarted)
            state = std::array<std::string, 3>{
                read[i].first ? read[i].first->value : resultnumber(part.initial.level), "0", "0"};
        // The config and the link are laid before the output, so a failure here leaves
        // joint-output untouched by this run.
        if (const batchfailure laid = layfiles(entry.name, state); laid != batchfailure::none) {
            rows.push_back(refusedrow(entry, copied, options, start, batchfailurereason(laid), unit));
            continue;
        }
        const contourfit fit = jointresult(syllables[i], part);
        const fitresult result{fit.figures, syllables[i].times, fit.curve};
        if (!replaceoutput(composepath(entry.name, "joint-output"), result)) {
            rows.push_back(
                refusedrow(entry, copied, options, start, failurereason(failure::outputunwritable), unit));
            continue;
        }
        fitreport report;
        report.figures = fit.figures;
        report.samplecount = result.samplecount();
        // This and the first value below need at least one sample, so an empty contour must have
        // been refused before this point.
        report.lasttime = syllables[i].times.back();
        report.start = part.initial;
        report.firstvalue = syllables[i].observed.front();
        // The chain's error stands in the same row as the joint fit's own rmse, so that the two
        // can be compared per directory.
        const std::string chainrmse = resultnumber(chained[i].fit.figures.rmse);
        rows.push_back({fittedrow(entry.name, report,
                                  views(extrafor(entry, copied, options, start, &report, chainrmse, unit))),
                        false, start});
    }
    return rows;
}

// Makes the rows of an utterance that is not fitted at all: every entry gets the same reason and
// blank unit fields, and no file is opened here.
std::vector<jointrow> refusedutterance(const batchoptions& options, const std::vector<listentry>& entries,
                                       std::size_t copied, std::string_view reason)
{
    std::vector<jointrow> rows;
    std::optional<chainlink> before;
    for (const listentry& entry : entries) {
        const startdecision start = decidestart(before, std::nullopt, std::nullopt);
        rows.push_back(refusedrow(entry, copied, options, start, reason, {}));
        // From the second entry on, the start is decided as after a failed syllable; only the
        // first is decided with nothing before it.
        before = failedlink();
    }
    return rows;
}
