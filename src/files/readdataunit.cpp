/*
 * Finds the unit line among the header lines and turns it into a name, scale and reference
 * frequencies. The first line with a fitting prefix decides, even when its contents then prove
 * unusable. Numbers are gathered in a separate value that is returned only after all of them pass,
 * so a caller gets a complete unit or the defaults.
 */
#include "files/readdataunit.hpp"

#include <array>
#include <cmath>
#include <sstream>
#include <string>

namespace {

constexpr int headerlines = 6;

// A number as the whole of a word, in the C locale's form.
bool wordnumber(const std::string& word, double& value)
{
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    in >> value;
    // The whole word must be used up: "10" passes, while "10Hz" leaves the H for peek to find and
    // is refused.
    return in && in.peek() == std::char_traits<char>::eof();
}

valueunit unitline(const std::string& line)
{
    std::istringstream words(line);
    std::string key;
    words >> key;
    valueunit unit;
    if (key == "units:") {
        // The whole line is searched because the older wording can span several words.
        if (line.find("Hertz") != std::string::npos)
            unit.name = "Hz";
        else if (line.find("semitones re 100 Hz") != std::string::npos) {
            unit.name = "st";
            unit.reference = 100;
        }
        return unit;
    }
    std::string name;
    words >> name;
    if (name != "Hz" && name != "st")
        return unit;
    valueunit read;
    read.name = name;
    // "key: number" pairs, each number perhaps followed by its unit ("Hz").
    std::string word;
    // Points at the member the next word must fill; null means the next word is a key or something
    // to pass over. In "reference: 187.25 Hz floor: 93.6", the number resets it to null, "Hz"
    // matches no key, and "floor:" sets it again.
    double* field = nullptr;
    while (words >> word) {
        if (field) {
            // unit still holds its defaults, so one bad number gives up the name as well.
            if (!wordnumber(word, *field))
                return unit;
            field = nullptr;
            continue;
        }
        field = word == "scale:"       ? &read.scale
                : word == "reference:" ? &read.reference
                : word == "floor:"     ? &read.floor
                : word == "ceiling:"   ? &read.ceiling
                                       : nullptr;
    }
    const auto hertz = [](double value) { return std::isfinite(value) && value >= 0; };
    if (!std::isfinite(read.scale) || read.scale <= 0 || !hertz(read.reference) || !hertz(read.floor) ||
        !hertz(read.ceiling))
        return unit;
    return read;
}

} // namespace

valueunit readdataunit(std::FILE* stream)
{
    // The header read of the data file itself: lines of up to 511 characters.
    std::array<char, 512> line{};
    for (int i = 0; i < headerlines; ++i) {
        // A stream shorter than the header ends the search without a unit.
        if (!std::fgets(line.data(), static_cast<int>(line.size()), stream))
            break;
        const std::string text(line.data());
        if (text.rfind("unit: ", 0) == 0 || text.rfind("units: ", 0) == 0)
            return unitline(text);
    }
    return {};
}
