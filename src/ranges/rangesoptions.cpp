/*
 * Turns the command line into one action with its options, and words the help. Options are taken
 * one by one by getopt_long; help, version or the first error ends the parse at once, and the run
 * action is set only after the last option has passed. Only the form of a range is checked here:
 * whether ranges are missing depends on each directory's unit, which resetranges finds out later.
 */
#include "ranges/rangesoptions.hpp"

#include <getopt.h>

#include <cstdio>

#include "command/optionname.hpp"
#include "command/optionwords.hpp"
#include "command/rangeoption.hpp"

namespace {

// Numbered from 256, above any character code, so that none can be mistaken for 'h', ':' or '?' in
// getopt_long's result.
enum longonly { slopeoption = 256, offsetoption, rateoption, holdrateoption, versionoption };

const option longoptions[] = {
    {"slope", required_argument, nullptr, slopeoption},
    {"offset", required_argument, nullptr, offsetoption},
    {"rate", required_argument, nullptr, rateoption},
    {"hold-rate", no_argument, nullptr, holdrateoption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, versionoption},
    {nullptr, 0, nullptr, 0},
};

// The action is already refuse by default. Starting from a fresh value also drops whatever options
// were read before the error.
parsedranges refuse(std::string error)
{
    parsedranges parsed;
    parsed.error = std::move(error);
    return parsed;
}

std::string rangetext(double min, double max)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g:%g", min, max);
    return text;
}

} // namespace

parsedranges parserangesoptions(const std::vector<std::string>& arguments)
{
    optionwords words("curvoro-ranges", arguments);
    const int argc = words.argc();
    std::vector<char*>& argv = words.argv;

    parsedranges parsed;
    // The leading ':' lets this code word the errors itself.
    for (;;) {
        const int option = getopt_long(argc, argv.data(), ":h", longoptions, nullptr);
        if (option == -1)
            break;
        // optarg is null for an option without a value, and a string must not be built from null.
        const std::string value = optarg != nullptr ? optarg : "";
        // Points at the field to fill, or is null for an option that takes no range. A range given
        // twice is simply overwritten, so the last one counts.
        std::optional<rangechoice::range>* range = option == slopeoption    ? &parsed.options.choice.slope
                                                   : option == offsetoption ? &parsed.options.choice.offset
                                                   : option == rateoption   ? &parsed.options.choice.rate
                                                                            : nullptr;
        if (range) {
            const std::optional<numberrange<double>> read = parserange<double>(value);
            if (!read)
                return refuse(rangerefusal(optionname(argv, option, longoptions), value));
            *range = rangechoice::range{read->min, read->max};
            continue;
        }
        switch (option) {
        case holdrateoption:
            // Without this option the field stays empty, and resetranges falls back to the
            // recommended setting.
            parsed.options.choice.holdrate = true;
            break;
        case 'h':
            // Words after this one are not looked at, so an error behind --help goes unreported
            // while one before it is refused.
            parsed.action = rangesaction::help;
            return parsed;
        case versionoption:
            parsed.action = rangesaction::version;
            return parsed;
        // The leading ':' in the option string makes a missing value arrive here, apart from the
        // '?' of an unknown option; optopt tells which option it was.
        case ':':
            return refuse("option '" + optionname(argv, optopt, longoptions) + "' needs a value");
        default:
            return refuse("unknown option '" + optionname(argv, optopt, longoptions) + "'");
        }
    }
    // getopt_long leaves optind at the first word that is not an option. None at all is still a
    // run: main then reads the list from standard input.
    for (int i = optind; i < argc; ++i)
        parsed.options.directories.push_back(argv[static_cast<std::size_t>(i)]);
    parsed.action = rangesaction::run;
    return parsed;
}

std::string rangeshelp()
{
    std::string text = std::string(rangesusage) +
                       "\n"
                       "Sets the search ranges of existing run directories (the first seven numbers of\n"
                       "each DIR/config, or of one directory per line of standard input) to those\n"
                       "recommended for the unit its data file names, or to those given, without\n"
                       "extracting again. The starting state and every other byte of the config are\n"
                       "kept; results are not touched (fit again afterwards).\n"
                       "\n"
                       "  --slope MIN:MAX   slope range in the unit per second (st/s or Hz/s)\n"
                       "  --offset MIN:MAX  offset range in the unit (st or Hz)\n"
                       "  --rate MIN:MAX    rate range in 1/s\n"
                       "  --hold-rate       hold the rate at the rate range's MIN\n"
                       "  -h, --help        show this help and exit\n"
                       "      --version     show the version and exit\n"
                       "\n"
                       "Recommended ranges (the extraction's defaults):\n";
    for (const char* unit : {"Hz", "st"}) {
        // Dereferenced unchecked, so each unit in this list must be one that recommendedranges
        // knows. Hz gives "--slope=-500:500 --offset=-30:30 --rate=1:150".
        const searchranges ranges = *recommendedranges(unit);
        text += std::string("  ") + unit + ": --slope=" + rangetext(ranges.slopemin, ranges.slopemax) +
                " --offset=" + rangetext(ranges.offsetmin, ranges.offsetmax) +
                " --rate=" + rangetext(ranges.ratemin, ranges.ratemax) + "\n";
    }
    text += "\n"
            "Exit status: 0 when every directory was set, 1 when any was left alone, 2 for a\n"
            "usage error.\n";
    return text;
}
