#include "report/reportpage.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "corpus/tablecolumns.hpp"
#include "corpus/utterancelist.hpp"
#include "plot/figuretemplate.hpp"
#include "report/refitcommand.hpp"
#include "report/reportassets.hpp"
#include "text/categorylabel.hpp"

namespace {

// A float as the shortest text that reads back to it through a double and
// Math.fround, as the page reads it; non-finite values as the C library
// prints them, in quotes.
void floatnumber(std::string& out, float value)
{
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? (std::signbit(value) ? "\"-nan\"" : "\"nan\"")
               : value < 0       ? "\"-inf\""
                                 : "\"inf\"";
        return;
    }
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    // A decimal a hair from halfway between two floats could round the
    // other way through a double: then the double's own shortest text.
    if (static_cast<float>(std::strtod(text, nullptr)) != value)
        end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    out.append(text, end);
}

// Values that are not finite are left out of the figures: null.
void floats(std::string& out, const std::vector<float>& values)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        if (std::isfinite(values[i]))
            floatnumber(out, values[i]);
        else
            out += "null";
    }
    out += ']';
}

// Sample times: [first, step, count] when the page's fround(first + step·i),
// computed in double from the two texts, gives every time exactly, as it
// does for the evenly spaced frames of a pitch track; every time otherwise.
void sampletimes(std::string& out, const std::vector<float>& times)
{
    const std::size_t n = times.size();
    if (n >= 3 && std::isfinite(times[0]) && std::isfinite(times[1]) && std::isfinite(times[n - 1])) {
        std::string first;
        floatnumber(first, times[0]);
        const double start = std::strtod(first.c_str(), nullptr);
        // The frame step as the recording tool wrote it ("0.01"), else as
        // the mean step.
        std::string steps[2];
        floatnumber(steps[0], times[1] - times[0]);
        char mean[64];
        std::snprintf(mean, sizeof mean, "%.17g",
                      (static_cast<double>(times[n - 1]) - static_cast<double>(times[0])) /
                          static_cast<double>(n - 1));
        steps[1] = mean;
        for (const std::string& step : steps) {
            const double increment = std::strtod(step.c_str(), nullptr);
            bool exact = true;
            for (std::size_t i = 0; exact && i < n; ++i)
                exact = static_cast<float>(start + increment * static_cast<double>(i)) == times[i];
            if (exact) {
                out += "{\"u\":[" + first + "," + step + "," + std::to_string(n) + "]}";
                return;
            }
        }
    }
    out += "{\"l\":";
    floats(out, times);
    out += '}';
}

void figure(std::string& out, const rowfigure& f)
{
    out += "{\"s\":" + jsonstring(f.state);
    if (!f.times.empty()) {
        out += ",\"t\":";
        sampletimes(out, f.times);
        out += ",\"o\":";
        floats(out, f.observed);
    }
    if (f.result) {
        const savedresult& r = *f.result;
        out += ",\"c\":";
        floats(out, r.curve);
        out += ",\"f\":[";
        const float figures[] = {r.best.slope, r.best.height, r.best.rate, r.rmse, r.correlation};
        for (std::size_t i = 0; i < 5; ++i) {
            if (i > 0)
                out += ',';
            floatnumber(out, figures[i]);
        }
        out += ']';
        if (r.times != f.times) {
            out += ",\"ct\":";
            sampletimes(out, r.times);
        }
    }
    if (!f.unit.name.empty()) {
        char numbers[80];
        std::snprintf(numbers, sizeof numbers, ",\"s\":%.17g,\"r\":%.17g}", f.unit.scale, f.unit.reference);
        out += ",\"u\":{\"n\":" + jsonstring(f.unit.name) + numbers;
    }
    if (!f.flags.edges.empty()) {
        std::string edges;
        for (const std::string& e : f.flags.edges) {
            if (!edges.empty())
                edges += ' ';
            edges += e;
        }
        out += ",\"e\":" + jsonstring(edges);
    }
    if (!f.flags.notes.empty()) {
        std::string notes;
        for (const std::string& n : f.flags.notes) {
            if (!notes.empty())
                notes += "; ";
            notes += n;
        }
        out += ",\"w\":" + jsonstring(notes);
    }
    if (f.stale)
        out += ",\"x\":true";
    if (f.jump) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", *f.jump);
        out += ",\"j\":";
        out += jsonstring(text);
    }
    out += '}';
}

void textlist(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        out += jsonstring(texts[i]);
    }
    out += ']';
}

// Whether a reader may group the rows by the column `name`: every column
// but the directory, the numbers (a scale and a reference among them) and
// the chain's kind (which the restart column refines), so the status, the
// restart, the unit and the list's columns.
bool groupable(const std::string& name)
{
    if (name == "status" || name == "restart" || name == "unit")
        return true;
    for (const std::vector<std::string_view>& own :
         {tablecolumns(), chaincolumns(), jointcolumns(), unitcolumns()})
        if (std::find(own.begin(), own.end(), name) != own.end())
            return false;
    return true;
}

// The categories of each column a reader may group by, keyed as
// curvoro-learn keys its categories (categorylabel): {"c": the column,
// "k": its keys sorted bytewise, "r": each row's index among them}, so that
// the page groups by the same keys and computes none of its own.
void categories(std::string& out, const batchtablefile& table)
{
    out += ",\"categories\":[";
    bool first = true;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        if (!groupable(table.header[c]))
            continue;
        std::vector<std::string> keys;
        keys.reserve(table.rows.size());
        for (const std::vector<std::string>& row : table.rows)
            keys.push_back(categorylabel(row[c]));
        std::map<std::string, std::size_t> index;
        for (const std::string& key : keys)
            index.emplace(key, 0);
        std::vector<std::string> sorted;
        for (auto& [key, k] : index) {
            k = sorted.size();
            sorted.push_back(key);
        }
        out += first ? "" : ",";
        first = false;
        out += "{\"c\":" + std::to_string(c) + ",\"k\":";
        textlist(out, sorted);
        out += ",\"r\":[";
        for (std::size_t r = 0; r < keys.size(); ++r) {
            if (r > 0)
                out += ',';
            out += std::to_string(index.at(keys[r]));
        }
        out += "]}";
    }
    out += ']';
}

std::string tabledata(const std::string& title, const batchtablefile& table,
                      const std::vector<rowfigure>& figures)
{
    std::string out =
        "{\"title\":" + jsonstring(title) + ",\"chained\":" + (table.chained ? "true" : "false");
    // What makes the table right again if any row is stale.
    out += ",\"refit\":" + jsonstring(refitcommand(table, title));
    // The figure's markup, which the page fills as curvoro-plot does.
    out += ",\"figure\":" + jsonstring(figuretemplatetext());
    out += ",\"columns\":";
    textlist(out, table.header);
    out += ",\"rows\":[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r > 0)
            out += ',';
        textlist(out, table.rows[r]);
    }
    out += ']';
    // A chained table's utterances, numbered by the one rule that made them.
    if (table.chained) {
        out += ",\"utterances\":[";
        std::size_t utterance = 0;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            if (r > 0) {
                out += ',';
                if (!sameutterance(table.rows[r - 1][0], table.rows[r][0]))
                    ++utterance;
            }
            out += std::to_string(utterance);
        }
        out += ']';
    }
    categories(out, table);
    out += ",\"figures\":[";
    for (std::size_t r = 0; r < figures.size(); ++r) {
        if (r > 0)
            out += ',';
        figure(out, figures[r]);
    }
    out += "]}";
    return out;
}

// Every mark replaced; what is put in is not searched again.
std::string replaced(const std::string& text, const std::string& mark, const std::string& with)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(mark, from)) != std::string::npos; from = at + mark.size())
        out.append(text, from, at - from).append(with);
    return out.append(text, from);
}

} // namespace

std::string jsonstring(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&' || c == '@') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

constexpr std::pair<char, std::string_view> entities[] = {
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'"', "&quot;"}, {'@', "&#64;"}};

} // namespace

std::string htmltext(const std::string& text)
{
    std::string markup;
    for (const char c : text) {
        const auto* entity = std::find_if(std::begin(entities), std::end(entities),
                                          [c](const auto& each) { return each.first == c; });
        if (entity == std::end(entities))
            markup += c;
        else
            markup += entity->second;
    }
    return markup;
}

std::string pagetext(const std::string& markup)
{
    std::string text;
    for (std::size_t at = 0; at < markup.size();) {
        const auto* entity = std::find_if(std::begin(entities), std::end(entities), [&](const auto& each) {
            return std::string_view(markup).substr(at).starts_with(each.second);
        });
        if (entity == std::end(entities)) {
            text += markup[at++];
        } else {
            text += entity->first;
            at += entity->second.size();
        }
    }
    return text;
}

std::string reportpage(const std::string& title, const batchtablefile& table,
                       const std::vector<rowfigure>& figures)
{
    // The title stands in the HTML as text.
    std::string page = replaced(reportassets::html(), "@TITLE@", htmltext(title));
    page = replaced(page, "/*@STYLE@*/", reportassets::style());
    page = replaced(page, "@DATA@", tabledata(title, table, figures));
    page = replaced(page, "/*@SCRIPT@*/", reportassets::figurescript() + "\n" + reportassets::script());
    return page;
}
