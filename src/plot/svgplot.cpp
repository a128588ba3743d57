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

struct span {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    void include(float value)
    {
        if (std::isfinite(value)) {
            lo = std::min(lo, static_cast<double>(value));
            hi = std::max(hi, static_cast<double>(value));
        }
    }
    bool empty() const { return lo > hi; }
};

std::string format(const char* pattern, double a)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string point(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f", x, y);
    return text;
}

// Decimals that show every tick of a step distinctly.
int decimals(double step)
{
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

std::string ticklabel(double value, double step)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals(step), std::fabs(value) < step / 1e6 ? 0.0 : value);
    return text;
}

} // namespace

std::string svgplot(const contour& data, const savedresult& result)
{
    span times;
    span values;
    for (const float t : data.times)
        times.include(t);
    for (const float t : result.times)
        times.include(t);
    for (const float v : data.observed)
        values.include(v);
    for (const float v : result.curve)
        values.include(v);
    if (times.empty())
        times = {0, 1};
    if (values.empty())
        values = {0, 1};

    const axisticks xticks = niceticks(times.lo, times.hi, 8);
    const axisticks yticks = niceticks(values.lo, values.hi, 6);
    auto x = [&](double t) {
        return left + (t - xticks.first) / (xticks.last - xticks.first) * (right - left);
    };
    auto y = [&](double v) {
        return bottom - (v - yticks.first) / (yticks.last - yticks.first) * (bottom - top);
    };

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" height=\"500\" "
           "viewBox=\"0 0 800 500\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg += "<title>curvoro fit</title>\n";
    svg += "<defs><clipPath id=\"plotarea\"><rect x=\"" + format("%.0f", left) + "\" y=\"" +
           format("%.0f", top) + "\" width=\"" + format("%.0f", right - left) + "\" height=\"" +
           format("%.0f", bottom - top) + "\"/></clipPath></defs>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + format("%.0f", width) + "\" height=\"" +
           format("%.0f", height) + "\" fill=\"white\"/>\n";

    // Grid, ticks and their labels.
    svg += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (const double t : xticks.values)
        svg += "<line x1=\"" + format("%.2f", x(t)) + "\" y1=\"" + format("%.0f", top) + "\" x2=\"" +
               format("%.2f", x(t)) + "\" y2=\"" + format("%.0f", bottom) + "\"/>\n";
    for (const double v : yticks.values)
        svg += "<line x1=\"" + format("%.0f", left) + "\" y1=\"" + format("%.2f", y(v)) + "\" x2=\"" +
               format("%.0f", right) + "\" y2=\"" + format("%.2f", y(v)) + "\"/>\n";
    svg += "</g>\n";
    svg += "<rect x=\"" + format("%.0f", left) + "\" y=\"" + format("%.0f", top) + "\" width=\"" +
           format("%.0f", right - left) + "\" height=\"" + format("%.0f", bottom - top) +
           "\" fill=\"none\" stroke=\"black\"/>\n";
    svg += "<g text-anchor=\"middle\">\n";
    for (const double t : xticks.values)
        svg += "<text x=\"" + format("%.2f", x(t)) + "\" y=\"" + format("%.0f", bottom + 18) + "\">" +
               ticklabel(t, xticks.step) + "</text>\n";
    svg += "<text x=\"" + format("%.0f", (left + right) / 2) + "\" y=\"" + format("%.0f", bottom + 40) +
           "\">time (s)</text>\n";
    svg += "<text transform=\"translate(22," + format("%.0f", (top + bottom) / 2) +
           ") rotate(-90)\">f0</text>\n";
    svg += "</g>\n<g text-anchor=\"end\">\n";
    for (const double v : yticks.values)
        svg += "<text x=\"" + format("%.0f", left - 6) + "\" y=\"" + format("%.2f", y(v) + 4) + "\">" +
               ticklabel(v, yticks.step) + "</text>\n";
    svg += "</g>\n";

    // The target line over the contour's time span, measured from the first
    // sample time as the model measures it.
    if (!data.times.empty() && std::isfinite(result.best.slope) && std::isfinite(result.best.height)) {
        const double origin = static_cast<double>(data.times[0]);
        auto target = [&](double t) {
            return static_cast<double>(result.best.slope) * (t - origin) +
                   static_cast<double>(result.best.height);
        };
        svg += "<line id=\"target\" clip-path=\"url(#plotarea)\" stroke=\"#d95f02\" stroke-width=\"2\" "
               "stroke-dasharray=\"8 5\" "
               "x1=\"" +
               format("%.2f", x(times.lo)) + "\" y1=\"" + format("%.2f", y(target(times.lo))) + "\" x2=\"" +
               format("%.2f", x(times.hi)) + "\" y2=\"" + format("%.2f", y(target(times.hi))) + "\"/>\n";
    }

    // The fitted curve, one vertex per sample.
    svg += "<polyline id=\"fit\" fill=\"none\" stroke=\"#1b5e9e\" stroke-width=\"2\" points=\"";
    bool firstvertex = true;
    for (std::size_t i = 0; i < result.times.size(); ++i) {
        if (!std::isfinite(result.times[i]) || !std::isfinite(result.curve[i]))
            continue;
        if (!firstvertex)
            svg += ' ';
        svg += point(x(static_cast<double>(result.times[i])), y(static_cast<double>(result.curve[i])));
        firstvertex = false;
    }
    svg += "\"/>\n";

    // The observed samples.
    svg += "<g id=\"observed\" fill=\"#333333\">\n";
    for (std::size_t i = 0; i < data.times.size(); ++i) {
        if (!std::isfinite(data.times[i]) || !std::isfinite(data.observed[i]))
            continue;
        svg += "<circle cx=\"" + format("%.2f", x(static_cast<double>(data.times[i]))) + "\" cy=\"" +
               format("%.2f", y(static_cast<double>(data.observed[i]))) + "\" r=\"3\"/>\n";
    }
    svg += "</g>\n";

    // Legend and caption.
    svg += "<g font-size=\"12\">\n"
           "<circle cx=\"560\" cy=\"22\" r=\"3\" fill=\"#333333\"/><text x=\"568\" y=\"26\">observed</text>\n"
           "<line x1=\"640\" y1=\"22\" x2=\"660\" y2=\"22\" stroke=\"#1b5e9e\" stroke-width=\"2\"/>"
           "<text x=\"666\" y=\"26\">fit</text>\n"
           "<line x1=\"700\" y1=\"22\" x2=\"720\" y2=\"22\" stroke=\"#d95f02\" stroke-width=\"2\" "
           "stroke-dasharray=\"8 5\"/><text x=\"726\" y=\"26\">target</text>\n"
           "</g>\n";
    char caption[512];
    std::snprintf(caption, sizeof caption,
                  "slope %.2f \u00b7 height %.2f \u00b7 rate %.2f \u00b7 RMSE %.3f \u00b7 correlation %.4f",
                  static_cast<double>(result.best.slope), static_cast<double>(result.best.height),
                  static_cast<double>(result.best.rate), static_cast<double>(result.rmse),
                  static_cast<double>(result.correlation));
    svg += "<text x=\"" + format("%.0f", (left + right) / 2) + "\" y=\"" + format("%.0f", height - 14) +
           "\" text-anchor=\"middle\">" + caption + "</text>\n";
    svg += "</svg>\n";
    return svg;
}
