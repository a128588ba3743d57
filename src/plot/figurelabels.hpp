#pragma once

#include <string>
#include <vector>

// What a table's row says about the figure of its run directory: the
// columns label and file where the table has them (a fits table with the
// extraction's manifest carried, or the manifest itself), each empty
// otherwise. The report page labels its figures by the same
// rules in src/report/page/figure.js: a change here is made there too.
struct rowlabels {
    std::string label;
    std::string file;
};

rowlabels labelsof(const std::vector<std::string>& header, const std::vector<std::string>& row);

// A syllable's mark: its label, else the last component of its directory.
std::string syllablelabel(const rowlabels& row, const std::string& directory);

// The caption of one syllable's figure: "label · file · directory" with
// what the row gives, the directory alone without a label.
std::string syllabletitle(const rowlabels& row, const std::string& directory);

// The caption of an utterance's figure: its folder, after the recording
// where the first syllable's row names it.
std::string utterancetitle(const rowlabels& first, const std::string& folder);
