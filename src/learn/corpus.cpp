/*
 * Turns a run list into a corpus in two phases. A serial pass groups neighbouring rows into
 * utterances and builds the category labels; then threads read the data files, each row into its
 * own syllable. A row whose data cannot be used stays in place with a reason, so row numbers keep
 * matching the list. Category lookup relies on the sorted order in which the labels were numbered.
 */
#include "learn/corpus.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "corpus/utterancelist.hpp"
#include "files/filehandle.hpp"
#include "files/readdata.hpp"
#include "files/readdataunit.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"
#include "text/categorylabel.hpp"

namespace {

// Each failure sets the reason and leaves the samples empty; the entry's data is filled only after
// the checks have passed. The unit can be set even for a row that is then left out.
void readsyllable(const std::string& directory, syllable& entry)
{
    // An empty name would read the working directory's data.
    if (directory.empty()) {
        entry.leftout = "the line names no directory";
        return;
    }
    const filehandle stream = openfile(composepath(directory, "data"), "r");
    if (!stream) {
        entry.leftout = std::string(failurereason(failure::datamissing));
        return;
    }
    // The header's unit line, then the data from the start again.
    entry.unit = readdataunit(stream.get());
    std::rewind(stream.get());
    datareading reading = readdata(stream.get());
    if (reading.status != datastatus::ok) {
        entry.leftout = std::string(failurereason(datafailure(reading.status)));
        return;
    }
    const contour& data = reading.data;
    for (int i = 0; i < data.samplecount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!std::isfinite(data.times[k]) || !std::isfinite(data.observed[k])) {
            entry.leftout = "data holds a time or value that is not finite";
            return;
        }
    }
    entry.data = std::move(reading.data);
}

} // namespace

corpusreading readcorpus(runlist list, const std::vector<std::string>& by, int jobs)
{
    corpusreading reading;
    corpus& data = reading.data;
    std::vector<int> columns;
    for (const std::string& name : by) {
        const int column = columnindex(list, name);
        // An unknown column ends the reading here, before the list is moved into the corpus.
        if (column < 0) {
            reading.error = "the list has no column " + name;
            return reading;
        }
        columns.push_back(column);
    }
    data.bycolumns = by;
    data.list = std::move(list);
    const std::size_t count = data.list.rows.size();
    data.syllables.resize(count);

    // The map collects the distinct label tuples first and gets its indices once the rows are all
    // seen, because the numbering follows sorted order. Rows labelled b, a, b give a index 0 and b
    // index 1.
    std::map<std::vector<std::string>, int> names;
    std::vector<std::vector<std::string>> labels(count);
    std::vector<std::size_t> empty(columns.size(), 0);
    for (std::size_t row = 0; row < count; ++row) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            labels[row].push_back(categorylabel(data.list.rows[row][static_cast<std::size_t>(columns[c])]));
            if (labels[row].back().empty())
                ++empty[c];
        }
        names.emplace(labels[row], 0);
        const std::string& directory = data.list.rows[row][0];
        // Only the row directly before is compared, so a folder that comes back after another one
        // opens a new utterance.
        if (row == 0 || !sameutterance(data.list.rows[row - 1][0], directory))
            data.utterances.push_back({row, row});
        data.utterances.back().end = row + 1;
        data.syllables[row].utterance = data.utterances.size() - 1;
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (empty[c] > 0)
            reading.warnings.push_back(std::to_string(empty[c]) + " line(s) have an empty " + by[c] +
                                       " label; they form a category of their own");
    for (auto& [key, index] : names) {
        index = static_cast<int>(data.categories.size());
        data.categories.push_back(key);
    }
    for (std::size_t row = 0; row < count; ++row)
        data.syllables[row].category = by.empty() ? -1 : names.at(labels[row]);

    // Files are read by several threads, each into its own rows.
    std::atomic<std::size_t> nextrow{0};
    const auto work = [&] {
        for (std::size_t row; (row = nextrow.fetch_add(1)) < count;)
            readsyllable(data.list.rows[row][0], data.syllables[row]);
    };
    {
        // The threads hold references to locals, so this scope must join them before the function
        // returns. With jobs at 1 or below only the calling thread reads.
        std::vector<std::jthread> threads;
        for (int j = 1; j < jobs; ++j)
            threads.emplace_back(work);
        work();
    }
    return reading;
}

int findcategory(const corpus& data, const std::vector<std::string>& labels)
{
    // The binary search finds the first tuple not less than the labels, which may be a different
    // one, hence the equality check.
    const auto found = std::lower_bound(data.categories.begin(), data.categories.end(), labels);
    if (found == data.categories.end() || *found != labels)
        return -1;
    return static_cast<int>(found - data.categories.begin());
}

std::size_t samplecount(const corpus& data)
{
    std::size_t total = 0;
    for (const syllable& entry : data.syllables)
        total += entry.data.times.size();
    return total;
}
