#include "learn/corpusadapter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "files/writeoutput.hpp"
#include "inputs/pathtext.hpp"

// The rules as curvoro-batch applies them, kept here until they have a
// layer of their own that both programs use; learn/ never reaches into
// batch/.

bool oneutterance(const std::string& before, const std::string& next)
{
    return parentof(before) == parentof(next);
}

std::vector<std::string> splitlistfields(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::vector<std::string> listcolumnnames(const std::vector<std::string>& header,
                                         const std::vector<std::string_view>& own)
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < header.size(); ++i) {
        const bool taken = std::find(own.begin(), own.end(), header[i]) != own.end();
        names.push_back(taken ? "list_" + header[i] : header[i]);
    }
    return names;
}

std::string_view startkindname(startreason reason)
{
    switch (reason) {
    case startreason::own:
        return "own";
    case startreason::carried:
        return "carried";
    default:
        return "restarted";
    }
}

std::string_view restartreasonname(startreason reason)
{
    switch (reason) {
    case startreason::failed:
        return "failed";
    case startreason::nonfinite:
        return "nonfinite";
    case startreason::gap:
        return "gap";
    case startreason::backward:
        return "backward";
    default:
        return "";
    }
}

startreason startafter(const std::optional<predecessor>& before, float firsttime,
                       std::optional<double> maxgap)
{
    if (!before)
        return startreason::own;
    if (before->failed)
        return startreason::failed;
    const motionstate& state = before->finalstate;
    if (!std::isfinite(state.level) || !std::isfinite(state.velocity) || !std::isfinite(state.acceleration))
        return startreason::nonfinite;
    if (firsttime < before->lasttime)
        return startreason::backward;
    // Both times as the data files hold them, subtracted in double.
    const double gap = static_cast<double>(firsttime) - static_cast<double>(before->lasttime);
    if (maxgap && gap > *maxgap)
        return startreason::gap;
    return startreason::carried;
}

motionstate carriedbytext(const motionstate& finalstate)
{
    // The result file's "%f", read back as fscanf's "%f" reads a config:
    // as strtof converts.
    const auto back = [](float value) { return std::strtof(resultnumber(value).c_str(), nullptr); };
    return {back(finalstate.level), back(finalstate.velocity), back(finalstate.acceleration)};
}
