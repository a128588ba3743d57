#pragma once

#include <string>
#include <vector>

#include "corpus/batchtablefile.hpp"
#include "report/rowfigure.hpp"

// The report: one self-contained HTML page (its style, script and data
// inline, no reference outside the file) with the table's summary, every
// row in a table that sorts and filters, and each row's figure drawn on
// demand from the samples and fit embedded once. `title` names the table.
std::string reportpage(const std::string& title, const batchtablefile& table,
                       const std::vector<rowfigure>& figures);

// `text` as a JSON string that can stand inside an HTML script element:
// every "<", ">", "&" and "@" escaped too, so no label can end the script,
// open markup or stand for one of the page's marks.
std::string jsonstring(const std::string& text);

// `text` as it stands in the page's markup (its title): "<", ">", "&" and
// '"' as entities, and "@" too, so that nothing of the user's can look like
// one of the page's marks. pagetext() reads it back.
std::string htmltext(const std::string& text);
std::string pagetext(const std::string& markup);
