/*
 * Gives one run directory new search ranges by editing the text of its config. The old config and
 * the data file's unit are read first, the seven new numbers are worked out and tried on the
 * coarse grid, and the edited text is parsed again before it replaces the file. Every refusal
 * returns ahead of that last step, so a refused directory keeps its config untouched.
 */
#include "ranges/resetranges.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "files/configstate.hpp"
#include "files/filehandle.hpp"
#include "files/readconfig.hpp"
#include "files/readdataunit.hpp"
#include "files/replacefile.hpp"
#include "fit/rangelimits.hpp"
#include "fit/searchgrid.hpp"
#include "inputs/composepath.hpp"

namespace {

std::optional<std::string> readtext(const std::string& path)
{
    const filehandle stream = openfile(path, "r");
    if (!stream)
        return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream.get())) > 0;)
        text.append(block, got);
    return text;
}

// A config's ten numbers, read as curvoro reads them.
std::optional<fitconfig> configof(const std::string& text)
{
    // readconfig takes a stream, so the text goes through a temporary file; that lets the same
    // reader judge both the old text and the edited one. The rewind is needed to read from the
    // start, and C requires a repositioning between writing and reading.
    std::FILE* stream = std::tmpfile();
    if (!stream)
        return std::nullopt;
    const filehandle owned(stream);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return readconfig(stream);
}

// The shortest text that fscanf's %f reads back as this float.
std::string floattext(float value)
{
    char text[64];
    // to_chars writes no terminating zero, so the string is built from the two ends.
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Stricter than ==, which takes 0 and -0 as equal; a NaN with the same bits counts as the same
// here.
bool samebits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

resetoutcome resetranges(const std::string& directory, const rangechoice& choice)
{
    const std::string configpath = composepath(directory, "config");
    const std::optional<std::string> old = readtext(configpath);
    if (!old)
        return {"config file not found"};
    const filehandle data = openfile(composepath(directory, "data"), "r");
    if (!data)
        return {"data file not found"};
    const std::optional<fitconfig> before = configof(*old);
    if (!before)
        return {"config file does not hold ten numbers"};

    const valueunit unit = readdataunit(data.get());
    const std::optional<searchranges> recommended = recommendedranges(unit.name);
    // Without a recommendation all three ranges must be given, so the zeros of the empty `base`
    // below are never picked. The hold setting needs no such check, since its default is false.
    if (!recommended && (!choice.slope || !choice.offset || !choice.rate))
        return {"data file names no unit: give --slope, --offset and --rate"};
    const searchranges base = recommended.value_or(searchranges{});
    const auto pick = [](const std::optional<rangechoice::range>& given, double min, double max) {
        return given ? *given : rangechoice::range{min, max};
    };
    const rangechoice::range slope = pick(choice.slope, base.slopemin, base.slopemax);
    const rangechoice::range offset = pick(choice.offset, base.offsetmin, base.offsetmax);
    const rangechoice::range rate = pick(choice.rate, base.ratemin, base.ratemax);
    const bool hold = choice.holdrate.value_or(base.holdrate);

    fitconfig wanted = *before;
    // Slope and offset go from the unit to stored numbers: for st with scale 10, the recommended
    // slope of -150 becomes -1500 and the offset of 10 becomes 100. Rates are per second whatever
    // the unit, so they are not scaled.
    wanted.slopemin = static_cast<float>(slope.min * unit.scale);
    wanted.slopemax = static_cast<float>(slope.max * unit.scale);
    wanted.heightmin = static_cast<float>(offset.min * unit.scale);
    wanted.heightmax = static_cast<float>(offset.max * unit.scale);
    wanted.ratemin = static_cast<float>(rate.min);
    wanted.ratemax = static_cast<float>(rate.max);
    wanted.ratefixed = hold ? 1 : 0;
    // The limits apply to the scaled numbers: an st offset of 1000000 is stored as 10000000 and is
    // refused.
    if (!rangeswithinlimits(wanted))
        return {"config ranges must be finite and within -8388608 to 8388608"};
    // The grid is built only to see that each axis gets at least one point; it is not kept.
    const searchgrid coarse = coarsegrid(wanted, islevelslope(wanted.slopemin, wanted.slopemax));
    if (coarse.slopes.empty() || coarse.offsets.empty() || coarse.rates.empty())
        return {"a search range is too narrow for the coarse grid"};

    // Compared as numbers, not as text, so a config that spells the same values differently is not
    // rewritten.
    if (samebits(before->slopemin, wanted.slopemin) && samebits(before->slopemax, wanted.slopemax) &&
        samebits(before->heightmin, wanted.heightmin) && samebits(before->heightmax, wanted.heightmax) &&
        samebits(before->ratemin, wanted.ratemin) && samebits(before->ratemax, wanted.ratemax) &&
        before->ratefixed == wanted.ratefixed)
        return {};

    const std::optional<std::string> text =
        replaceranges(*old, {floattext(wanted.slopemin), floattext(wanted.slopemax),
                             floattext(wanted.heightmin), floattext(wanted.heightmax),
                             floattext(wanted.ratemin), floattext(wanted.ratemax), hold ? "1" : "0"});
    // Read back as curvoro will read it: the new ranges, the same start.
    const std::optional<fitconfig> after = text ? configof(*text) : std::nullopt;
    const bool same =
        after && samebits(after->slopemin, wanted.slopemin) && samebits(after->slopemax, wanted.slopemax) &&
        samebits(after->heightmin, wanted.heightmin) && samebits(after->heightmax, wanted.heightmax) &&
        samebits(after->ratemin, wanted.ratemin) && samebits(after->ratemax, wanted.ratemax) &&
        after->ratefixed == wanted.ratefixed && samebits(after->initial.level, before->initial.level) &&
        samebits(after->initial.velocity, before->initial.velocity) &&
        samebits(after->initial.acceleration, before->initial.acceleration);
    // Also reached when the ranges could not be replaced or the new text does not parse. A word
    // such as "1-2" can read as two numbers, which would shift the later ones; the comparison
    // catches that before anything is written.
    if (!same)
        return {"config file's numbers are not one to a word: set its ranges by hand"};
    // `text` holds a value here, since `same` is true only when it was parsed. An error of 0 with
    // an empty refusal means the directory is set.
    const writeoutcome written = replacefile(
        configpath, [&](std::FILE* stream) { std::fwrite(text->data(), 1, text->size(), stream); });
    return {{}, written.error};
}
