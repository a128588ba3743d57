#include "plot/svgplot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "plot/figuretemplate.hpp"
#include "plot/textwidth.hpp"
#include "plot/ticks.hpp"

namespace {

// The plot area's edges, as the figure's markup draws its frame.
constexpr double left = 80;
constexpr double right = 770;
constexpr double top = 40;
constexpr double bottom = 410;

// Fixed notation with rounding: 123.456 gives 123.46. Two decimals are the default for pixel
// positions.
std::string number(double value, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Text as it may stand in SVG character data and attributes.
std::string escaped(const std::string& text)
{
    std::string out;
    // Works byte by byte, and the bytes of a multi-byte UTF-8 character pass unchanged. The cast
    // below matters for them: as signed chars they would be negative and count as control
    // characters.
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters have no place in XML 1.0.
            out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

// Decimals that show every tick of a step distinctly.
int decimals(double step)
{
    // A step of 0.5 has a logarithm of about -0.3, whose floor -1 gives one decimal; a step of 20
    // gives none. The small addend keeps a logarithm that lands just under a whole number from
    // costing an extra decimal. The step must be positive.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

std::string ticklabel(double value, double step)
{
    // A tick meant to be zero can come out as a tiny remainder such as -1e-17, which would print
    // as -0.0. Anything below a millionth of a step is taken as zero.
    return number(std::fabs(value) < step / 1e6 ? 0.0 : value, decimals(step));
}

// Pixel positions of times and values.
struct axes {
    // The first and last ticks define the scale, and they must differ, since both conversions
    // divide by their distance.
    axisticks xticks;
    axisticks yticks;
    double x(double t) const
    {
        // With ticks from 0 to 1, a time of 0.25 lands at 80 + 0.25 * 690 = 252.5.
        return left + (t - xticks.first) / (xticks.last - xticks.first) * (right - left);
    }
    double y(double v) const
    {
        // SVG's y grows downwards, so larger values are subtracted from the bottom edge: with
        // ticks from 50 to 150, the value 100 lands at 410 - 0.5 * 370 = 225.
        return bottom - (v - yticks.first) / (yticks.last - yticks.first) * (bottom - top);
    }
};

axes layout(const figure& shown)
{
    const valuerange times = timerange(shown);
    const valuerange values = verticalrange(shown);
    return {niceticks(times.lo, times.hi, 8), niceticks(values.lo, values.hi, 6)};
}

// Takes the same ticks as the two label functions, so each line has its label.
std::string gridlines(const axes& a)
{
    std::string lines;
    for (const double t : a.xticks.values)
        lines += fillpart("timegridline", {{"x", number(a.x(t))}});
    for (const double v : a.yticks.values)
        lines += fillpart("valuegridline", {{"y", number(a.y(v))}});
    return lines;
}

std::string timelabels(const axes& a)
{
    std::string labels;
    for (const double t : a.xticks.values)
        labels += fillpart("timelabel", {{"x", number(a.x(t))}, {"label", ticklabel(t, a.xticks.step)}});
    return labels;
}

std::string valuelabels(const axes& a)
{
    std::string labels;
    // The label is set 4 pixels below the line's position, because SVG places text by its baseline
    // by default.
    for (const double v : a.yticks.values)
        labels += fillpart("valuelabel", {{"y", number(a.y(v) + 4)}, {"label", ticklabel(v, a.yticks.step)}});
    return labels;
}

// Where the segment from (x0, y0) to (x1, y1) crosses the horizontal line
// at y, as an x position.
double crossing(double x0, double y0, double x1, double y1, double y)
{
    // A level segment has no single crossing and would divide by zero, so its start is used. From
    // (100, 500) to (200, 300), the edge at 410 is met at 100 + 100 * 90 / 200 = 145.
    return y1 == y0 ? x0 : x0 + (x1 - x0) * (y - y0) / (y1 - y0);
}

// The line keeps its true ends even when they lie outside the frame; each such end also gets a
// marker. Both ends can be marked.
std::string targetline(const axes& a, const targetsegment& target)
{
    const double x0 = a.x(target.t0);
    const double y0 = a.y(target.v0);
    const double x1 = a.x(target.t1);
    const double y1 = a.y(target.v1);
    std::string svg =
        fillpart("target", {{"x1", number(x0)}, {"y1", number(y0)}, {"x2", number(x1)}, {"y2", number(y1)}});
    // An end beyond the frame: a small arrow where the line leaves it, and
    // the value the target reaches there.
    const double ends[2][3] = {{x0, y0, target.v0}, {x1, y1, target.v1}};
    // Pairs each end with the opposite one, so that crossing runs towards the end being marked.
    const double others[2][2] = {{x1, y1}, {x0, y0}};
    for (int e = 0; e < 2; ++e) {
        const double y = ends[e][1];
        if (y >= top && y <= bottom)
            continue;
        const bool above = y < top;
        const double edge = above ? top : bottom;
        // When both ends lie beyond the same edge, the crossing falls outside the segment and may
        // be far off the picture, so the marker is held between the frame's sides.
        const double x = std::clamp(crossing(others[e][0], others[e][1], ends[e][0], y, edge), left, right);
        // The tip points 7 pixels outwards from the edge.
        const double tip = above ? edge - 7 : edge + 7;
        // The printed value is the target's at its end, not at the point where the line leaves the
        // frame.
        svg += fillpart("offscale", {{"left", number(x - 5)},
                                     {"right", number(x + 5)},
                                     {"edge", number(edge)},
                                     {"x", number(x)},
                                     {"tip", number(tip)},
                                     {"textx", number(x + 8)},
                                     {"texty", number(above ? edge - 2 : edge + 11)},
                                     {"value", number(ends[e][2], 1)}});
    }
    return svg;
}

std::string fittedcurve(const axes& a, const savedresult& result)
{
    std::string points;
    // The curve is read at the same indices as the times, so it must be at least as long.
    for (std::size_t i = 0; i < result.times.size(); ++i) {
        // A point that is not finite is left out, and the line joins its neighbours directly.
        if (!std::isfinite(result.times[i]) || !std::isfinite(result.curve[i]))
            continue;
        // Builds the list as "x,y x,y", with a space only between points.
        if (!points.empty())
            points += ' ';
        points += number(a.x(static_cast<double>(result.times[i]))) + "," +
                  number(a.y(static_cast<double>(result.curve[i])));
    }
    return fillpart("fit", {{"points", points}});
}

// One circle per finite pair; observed needs a value for every time.
std::string samples(const axes& a, const figuresyllable& s)
{
    std::string circles;
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        if (!std::isfinite(s.times[i]) || !std::isfinite(s.observed[i]))
            continue;
        circles += fillpart("sample", {{"x", number(a.x(static_cast<double>(s.times[i])))},
                                       {"y", number(a.y(static_cast<double>(s.observed[i])))}});
    }
    return circles;
}

// The syllables' marks: a line where each starts and its label beside it,
// on the first of three rows where it does not run into an earlier label.
// Each label is shortened to end before the label three marks on, so that
// a row is always free, and before the frame.
constexpr double labelsize = 11;
constexpr double labelgap = 4;
constexpr const char* labelrows[] = {"54", "67", "80"};
constexpr int rowcount = 3;

std::string boundaries(const axes& a, const figure& shown)
{
    std::vector<std::pair<double, const std::string*>> marks;
    for (const figuresyllable& s : shown.syllables)
        if (!s.times.empty() && std::isfinite(s.times.front()))
            marks.emplace_back(a.x(static_cast<double>(s.times.front())), &s.label);
    std::string svg;
    double rowends[rowcount];
    for (double& end : rowends)
        end = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double start = marks[i].first + 3;
        double room = right - 2 - start;
        if (i + rowcount < marks.size())
            room = std::min(room, marks[i + rowcount].first + 3 - labelgap - start);
        const std::string label = shortened(*marks[i].second, room, labelsize);
        int row = 0;
        while (row < rowcount && rowends[row] > start + 1e-6)
            ++row;
        if (row == rowcount)
            row = static_cast<int>(std::min_element(rowends, rowends + rowcount) - rowends);
        rowends[row] = start + static_cast<double>(textwidth(label)) * labelsize / 1000 + labelgap;
        svg += fillpart("boundary",
                        {{"x", number(marks[i].first)}, {"y", labelrows[row]}, {"label", escaped(label)}});
    }
    return svg;
}

// The caption's widest text, centred under the plot area, within the
// picture.
constexpr double captionsize = 13;
constexpr double captionroom = 730;

// The text a part draws: what lies outside its markup.
std::string drawntext(const std::string& markup)
{
    std::string text;
    bool inside = false;
    for (const char c : markup) {
        if (c == '<' || c == '>')
            inside = c == '<';
        else if (!inside && c != '\n')
            text += c;
    }
    return text;
}

// The title, shortened to the room the rest of the caption leaves.
std::string captiontitle(const std::string& title, const std::string& rest)
{
    const double used = static_cast<double>(textwidth(drawntext(rest))) * captionsize / 1000;
    return escaped(shortened(title, captionroom - used, captionsize));
}

// The vertical axis's name: "f0", with the unit when the data names one
// ("f0 (Hz)", "f0 (st re 187.3 Hz)").
std::string valuename(const valueunit& unit)
{
    if (unit.name.empty())
        return "f0";
    if (unit.name != "st" || !(unit.reference > 0))
        return "f0 (" + escaped(unit.name) + ")";
    std::string reference = number(unit.reference, 1);
    if (reference.size() > 2 && reference.compare(reference.size() - 2, 2, ".0") == 0)
        reference.resize(reference.size() - 2);
    return "f0 (st re " + reference + " Hz)";
}

// A caption's number, with its unit when the data names one.
std::string withunit(double value, int places, const valueunit& unit, const std::string& suffix)
{
    return unit.name.empty() ? number(value, places) : number(value, places) + " " + suffix;
}

std::string caption(const figure& shown)
{
    if (shown.syllables.size() != 1 || !shown.syllables.front().result)
        return fillpart("caption",
                        {{"title", captiontitle(shown.title, fillpart("caption", {{"title", ""}}))}});
    const savedresult& r = *shown.syllables.front().result;
    const valueunit& u = shown.unit;
    const std::string name = escaped(u.name);
    const std::string slope = withunit(static_cast<double>(r.best.slope), 2, u, name + "/s");
    const std::string height = withunit(static_cast<double>(r.best.height), 2, u, name);
    const std::string rate = withunit(static_cast<double>(r.best.rate), 2, u, "1/s");
    const std::string rmse = withunit(static_cast<double>(r.rmse), 3, u, name);
    const std::string correlation = number(static_cast<double>(r.correlation), 4);
    const auto filled = [&](const std::string& title) {
        return fillpart("fitcaption", {{"title", title},
                                       {"slope", slope},
                                       {"height", height},
                                       {"rate", rate},
                                       {"rmse", rmse},
                                       {"correlation", correlation}});
    };
    return filled(captiontitle(shown.title, filled("")));
}

// The fonts of the figure: the generic family for text of ASCII alone, the
// template's list for any other.
std::string fonts(const figure& shown)
{
    const auto beyondascii = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    bool wide = beyondascii(shown.title);
    for (const figuresyllable& s : shown.syllables)
        wide = wide || (shown.boundaries && beyondascii(s.label));
    if (!wide)
        return "sans-serif";
    std::string list = fillpart("fontlist", {});
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}

} // namespace

std::string svgplot(const figure& shown)
{
    const axes a = layout(shown);
    const std::string marks = shown.boundaries ? boundaries(a, shown) : std::string();
    std::string targets, fits, points;
    for (const figuresyllable& s : shown.syllables) {
        if (const std::optional<targetsegment> target = targetof(s))
            targets += targetline(a, *target);
        if (s.result)
            fits += fittedcurve(a, *s.result);
        points += samples(a, s);
    }
    return fillpart("document", {{"title", escaped(shown.title)},
                                 {"valuename", valuename(shown.unit)},
                                 {"gridlines", gridlines(a)},
                                 {"timelabels", timelabels(a)},
                                 {"valuelabels", valuelabels(a)},
                                 {"fonts", fonts(shown)},
                                 {"boundaries", marks},
                                 {"targets", targets},
                                 {"fits", fits},
                                 {"samples", points},
                                 {"caption", caption(shown)}});
}
