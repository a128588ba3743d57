/*
 * Turns the corpus and its predictions into tab-separated text, written piece by piece to the
 * stream. The list's fields, the status and the start are gathered once per syllable in `front`
 * and repeated before each of its samples. Predictions are looked up by list row and targets by
 * category, so both must come from this same corpus.
 */
#include "learn/predictionstable.hpp"

#include <string_view>

#include "command/checkedwrite.hpp"
#include "corpus/listcolumns.hpp"
#include "corpus/restart.hpp"
#include "files/writeoutput.hpp"

namespace {

// These must match the names in the header line below: one missing here could let a list column of
// the same name stand twice.
const std::vector<std::string_view> owncolumns{"dir",  "status",   "start",    "reason",
                                               "time", "normtime", "observed", "predicted"};

} // namespace

int writepredictions(std::FILE* stream, const corpus& data, const std::vector<predictedsyllable>& predictions,
                     const std::vector<std::optional<target>>& targets)
{
    std::string text = "dir";
    for (const std::string& name : copiedcolumnnames(data.list.header, owncolumns))
        text += "\t" + name;
    text += "\tstatus\tstart\treason\ttime\tnormtime\tobserved\tpredicted\n";
    if (const int error = writetext(stream, text); error != 0)
        return error;
    for (std::size_t row = 0; row < data.syllables.size(); ++row) {
        const syllable& entry = data.syllables[row];
        const predictedsyllable& predicted = predictions[row];
        std::string front;
        for (const std::string& field : data.list.rows[row])
            front += (front.empty() ? "" : "\t") + field;
        if (!entry.leftout.empty()) {
            // The six tabs keep the row as wide as the header, with start to predicted empty.
            front += "\t" + entry.leftout + "\t\t\t\t\t\t\n";
            if (const int error = writetext(stream, front); error != 0)
                return error;
            continue;
        }
        const bool hastarget =
            entry.category >= 0 && targets[static_cast<std::size_t>(entry.category)].has_value();
        front += hastarget ? "\tok\t" : "\tno target for its category\t";
        front += std::string(startname(predicted.start.kind)) + "\t" +
                 std::string(reasonname(predicted.start.reason));
        const contour& samples = entry.data;
        // A syllable that was not left out must have at least one sample here.
        const float first = samples.times.front();
        const float span = samples.times.back() - first;
        for (std::size_t i = 0; i < samples.times.size(); ++i) {
            const float at = samples.times[i] - first;
            // Times 1, 2 and 3 give 0, 0.5 and 1; a single sample has span 0 and gets 0 instead of
            // a division by zero.
            const float normal = span > 0.0f ? at / span : 0.0f;
            std::string line = front + "\t" + resultnumber(samples.times[i]) + "\t" + resultnumber(normal) +
                               "\t" + resultnumber(samples.observed[i]) + "\t" +
                               (predicted.predicted ? resultnumber(predicted.curve[i]) : "") + "\n";
            if (const int error = writetext(stream, line); error != 0)
                return error;
        }
    }
    return 0;
}
