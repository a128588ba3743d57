#include "plot/svgplot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "plot/ticks.hpp"

namespace {

constexpr double width = 800;
constexpr double height = 500;
constexpr double left = 80;
constexpr double right = 770;
constexpr double top = 40;
constexpr double bottom = 410;

const char* const samplecolour = "#333333";
const char* const fitcolour = "#1b5e9e";
const char* const targetcolour = "#d95f02";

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
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

std::string ticklabel(double value, double step)
{
    return number(std::fabs(value) < step / 1e6 ? 0.0 : value, decimals(step));
}

struct extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void include(float value)
    {
        if (std::isfinite(value)) {
            lo = std::min(lo, static_cast<double>(value));
            hi = std::max(hi, static_cast<double>(value));
        }
    }
};

// Pixel positions of times and values.
struct axes {
    axisticks xticks;
    axisticks yticks;
    double x(double t) const
    {
        return left + (t - xticks.first) / (xticks.last - xticks.first) * (right - left);
    }
    double y(double v) const
    {
        return bottom - (v - yticks.first) / (yticks.last - yticks.first) * (bottom - top);
    }
};

axes layout(const figure& shown)
{
    extent times;
    for (const figuresyllable& s : shown.syllables) {
        for (const float t : s.times)
            times.include(t);
        if (s.result)
            for (const float t : s.result->times)
                times.include(t);
    }
    if (times.lo > times.hi)
        times = {0, 1};
    const valuerange values = verticalrange(shown);
    return {niceticks(times.lo, times.hi, 8), niceticks(values.lo, values.hi, 6)};
}

void frame(std::string& svg, const axes& a)
{
    svg += "<defs><clipPath id=\"plotarea\"><rect x=\"80\" y=\"40\" width=\"690\" "
           "height=\"370\"/></clipPath></defs>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"800\" height=\"500\" fill=\"white\"/>\n";
    svg += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (const double t : a.xticks.values)
        svg += "<line x1=\"" + number(a.x(t)) + "\" y1=\"40\" x2=\"" + number(a.x(t)) + "\" y2=\"410\"/>\n";
    for (const double v : a.yticks.values)
        svg += "<line x1=\"80\" y1=\"" + number(a.y(v)) + "\" x2=\"770\" y2=\"" + number(a.y(v)) + "\"/>\n";
    svg += "</g>\n";
    svg += "<rect x=\"80\" y=\"40\" width=\"690\" height=\"370\" fill=\"none\" stroke=\"black\"/>\n";
    svg += "<g text-anchor=\"middle\">\n";
    for (const double t : a.xticks.values)
        svg += "<text x=\"" + number(a.x(t)) + "\" y=\"428\">" + ticklabel(t, a.xticks.step) + "</text>\n";
    svg += "<text x=\"425\" y=\"450\">time (s)</text>\n";
    svg += "<text transform=\"translate(22,225) rotate(-90)\">f0</text>\n";
    svg += "</g>\n<g text-anchor=\"end\">\n";
    for (const double v : a.yticks.values)
        svg += "<text x=\"74\" y=\"" + number(a.y(v) + 4) + "\">" + ticklabel(v, a.yticks.step) + "</text>\n";
    svg += "</g>\n";
}

// Where the segment from (x0, y0) to (x1, y1) crosses the horizontal line
// at y, as an x position.
double crossing(double x0, double y0, double x1, double y1, double y)
{
    return y1 == y0 ? x0 : x0 + (x1 - x0) * (y - y0) / (y1 - y0);
}

void targetline(std::string& svg, const axes& a, const targetsegment& target)
{
    const double x0 = a.x(target.t0);
    const double y0 = a.y(target.v0);
    const double x1 = a.x(target.t1);
    const double y1 = a.y(target.v1);
    svg += "<line class=\"target\" clip-path=\"url(#plotarea)\" stroke=\"" + std::string(targetcolour) +
           "\" stroke-width=\"2\" stroke-dasharray=\"8 5\" x1=\"" + number(x0) + "\" y1=\"" + number(y0) +
           "\" x2=\"" + number(x1) + "\" y2=\"" + number(y1) + "\"/>\n";
    // An end beyond the frame: a small arrow where the line leaves it, and
    // the value the target reaches there.
    const double ends[2][3] = {{x0, y0, target.v0}, {x1, y1, target.v1}};
    const double others[2][2] = {{x1, y1}, {x0, y0}};
    for (int e = 0; e < 2; ++e) {
        const double y = ends[e][1];
        if (y >= top && y <= bottom)
            continue;
        const bool above = y < top;
        const double edge = above ? top : bottom;
        const double x = std::clamp(crossing(others[e][0], others[e][1], ends[e][0], y, edge), left, right);
        const double tip = above ? edge - 7 : edge + 7;
        svg += "<g class=\"offscale\" fill=\"" + std::string(targetcolour) + "\"><path d=\"M" +
               number(x - 5) + "," + number(edge) + " L" + number(x + 5) + "," + number(edge) + " L" +
               number(x) + "," + number(tip) + " Z\"/><text x=\"" + number(x + 8) + "\" y=\"" +
               number(above ? edge - 2 : edge + 11) + "\" font-size=\"11\">" + number(ends[e][2], 1) +
               "</text></g>\n";
    }
}

void fittedcurve(std::string& svg, const axes& a, const savedresult& result)
{
    svg += "<polyline class=\"fit\" fill=\"none\" stroke=\"" + std::string(fitcolour) +
           "\" stroke-width=\"2\" points=\"";
    bool firstvertex = true;
    for (std::size_t i = 0; i < result.times.size(); ++i) {
        if (!std::isfinite(result.times[i]) || !std::isfinite(result.curve[i]))
            continue;
        if (!firstvertex)
            svg += ' ';
        svg += number(a.x(static_cast<double>(result.times[i]))) + "," +
               number(a.y(static_cast<double>(result.curve[i])));
        firstvertex = false;
    }
    svg += "\"/>\n";
}

void samples(std::string& svg, const axes& a, const figuresyllable& s)
{
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        if (!std::isfinite(s.times[i]) || !std::isfinite(s.observed[i]))
            continue;
        svg += "<circle cx=\"" + number(a.x(static_cast<double>(s.times[i]))) + "\" cy=\"" +
               number(a.y(static_cast<double>(s.observed[i]))) + "\" r=\"3\"/>\n";
    }
}

void boundary(std::string& svg, const axes& a, const figuresyllable& s)
{
    if (s.times.empty() || !std::isfinite(s.times.front()))
        return;
    const std::string x = number(a.x(static_cast<double>(s.times.front())));
    svg += "<g class=\"boundary\"><line x1=\"" + x + "\" y1=\"40\" x2=\"" + x +
           "\" y2=\"410\" stroke=\"#888888\" stroke-width=\"0.75\"/><text x=\"" + x +
           "\" y=\"54\" dx=\"3\" font-size=\"11\" fill=\"#555555\">" + escaped(s.label) + "</text></g>\n";
}

std::string caption(const figure& shown)
{
    if (shown.boundaries || shown.syllables.size() != 1 || !shown.syllables.front().result)
        return escaped(shown.title);
    const savedresult& r = *shown.syllables.front().result;
    char text[512];
    std::snprintf(
        text, sizeof text,
        " \u2014 slope %.2f \u00b7 height %.2f \u00b7 rate %.2f \u00b7 RMSE %.3f \u00b7 correlation %.4f",
        static_cast<double>(r.best.slope), static_cast<double>(r.best.height),
        static_cast<double>(r.best.rate), static_cast<double>(r.rmse), static_cast<double>(r.correlation));
    return escaped(shown.title) + text;
}

} // namespace

std::string svgplot(const figure& shown)
{
    const axes a = layout(shown);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(width, 0) +
           "\" height=\"" + number(height, 0) +
           "\" viewBox=\"0 0 800 500\" font-family=\"sans-serif\" "
           "font-size=\"13\">\n";
    svg += "<title>" + escaped(shown.title) + "</title>\n";
    frame(svg, a);
    if (shown.boundaries)
        for (const figuresyllable& s : shown.syllables)
            boundary(svg, a, s);
    svg += "<g id=\"targets\">\n";
    for (const figuresyllable& s : shown.syllables)
        if (const std::optional<targetsegment> target = targetof(s))
            targetline(svg, a, *target);
    svg += "</g>\n<g id=\"fits\">\n";
    for (const figuresyllable& s : shown.syllables)
        if (s.result)
            fittedcurve(svg, a, *s.result);
    svg += "</g>\n<g id=\"observed\" fill=\"" + std::string(samplecolour) + "\">\n";
    for (const figuresyllable& s : shown.syllables)
        samples(svg, a, s);
    svg += "</g>\n";

    svg += "<g font-size=\"12\">\n"
           "<circle cx=\"560\" cy=\"22\" r=\"3\" fill=\"#333333\"/><text x=\"568\" y=\"26\">observed</text>\n"
           "<line x1=\"640\" y1=\"22\" x2=\"660\" y2=\"22\" stroke=\"#1b5e9e\" stroke-width=\"2\"/>"
           "<text x=\"666\" y=\"26\">fit</text>\n"
           "<line x1=\"700\" y1=\"22\" x2=\"720\" y2=\"22\" stroke=\"#d95f02\" stroke-width=\"2\" "
           "stroke-dasharray=\"8 5\"/><text x=\"726\" y=\"26\">target</text>\n"
           "</g>\n";
    svg += "<text x=\"425\" y=\"486\" text-anchor=\"middle\">" + caption(shown) + "</text>\n";
    svg += "</svg>\n";
    return svg;
}
