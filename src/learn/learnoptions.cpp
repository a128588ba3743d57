/*
 * Turns the words of the command line into a checked set of options, builds the help text and
 * settles the search ranges of a run. Parsing goes in two stages: a getopt_long loop checks each
 * value by itself as it fills the options, then the checks after the loop look at combinations,
 * which need every option to have been seen. The first problem ends parsing with a message. The
 * unit of the data is not known while parsing, so ranges stay optional there and chosenranges
 * fills the gaps later from the unit's defaults.
 */
#include "learn/learnoptions.hpp"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <tuple>

#include "command/optionname.hpp"
#include "command/optionwords.hpp"
#include "command/rangeoption.hpp"
#include "fit/rangelimits.hpp"

namespace {

// Values start above every character code, so an option without a short form cannot be mistaken
// for 'j', 'h', or the ':' and '?' that getopt_long returns for errors.
enum longonly {
    byoption = 256,
    slopeoption,
    offsetoption,
    rateoption,
    maxgapoption,
    predictionsoption,
    predictoption,
    foldsoption,
    holdoutoption,
    versionoption,
};

// With a null flag pointer, getopt_long returns the last field, so --jobs and -j reach the same
// case. The row of zeros marks the end of the table and must stay last. An exact name wins over a
// longer one, which keeps --predict apart from --predictions.
const option longoptions[] = {
    {"jobs", required_argument, nullptr, 'j'},
    {"by", required_argument, nullptr, byoption},
    {"slope", required_argument, nullptr, slopeoption},
    {"offset", required_argument, nullptr, offsetoption},
    {"rate", required_argument, nullptr, rateoption},
    {"max-gap", required_argument, nullptr, maxgapoption},
    {"predictions", required_argument, nullptr, predictionsoption},
    {"predict", required_argument, nullptr, predictoption},
    {"folds", required_argument, nullptr, foldsoption},
    {"hold-out", required_argument, nullptr, holdoutoption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, versionoption},
    {nullptr, 0, nullptr, 0},
};

// The whole text must be the number: "4x" stops before the end and fails, as do an empty text and
// one too large for int. A number below `least` has already been stored in `value` when this
// returns false, so callers must give up the options on failure.
bool parsecount(const std::string& text, int& value, int least)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= least;
}

// The action keeps its default, learnaction::refuse, and the options read so far are dropped.
parsedlearn refuse(std::string error)
{
    parsedlearn parsed;
    parsed.error = std::move(error);
    return parsed;
}

} // namespace

parsedlearn parselearnoptions(const std::vector<std::string>& arguments, int defaultjobs)
{
    optionwords words("curvoro-learn", arguments);
    const int argc = words.argc();
    // A reference, because getopt_long reorders these pointers and the list is read from the same
    // vector afterwards.
    std::vector<char*>& argv = words.argv;

    parsedlearn parsed;
    learnoptions& options = parsed.options;
    options.jobs = defaultjobs;
    // The leading ':' lets this code word the errors itself.
    for (int option; (option = getopt_long(argc, argv.data(), ":j:h", longoptions, nullptr)) != -1;) {
        // optarg is null for an option that takes no value, and a string must not be built from a
        // null pointer.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (option) {
        case 'j':
            if (!parsecount(value, options.jobs, 1))
                return refuse(optionname(argv, option, longoptions) +
                              " needs a whole number of at least 1, not '" + value + "'");
            break;
        case byoption:
            if (value.empty())
                return refuse("--by needs a column name");
            // Repeats add up in the order given, whereas a repeated option of another kind
            // replaces its earlier value.
            options.by.push_back(value);
            break;
        case slopeoption:
        case offsetoption:
        case rateoption: {
            // Three options share this check and differ only in the member that receives the pair.
            // Both ends are tested by magnitude, so a far negative minimum is refused too.
            const std::optional<numberrange<float>> range = parserange<float>(value);
            const std::string name = optionname(argv, option, longoptions);
            if (!range)
                return refuse(rangerefusal(name, value));
            // The search walks no range beyond its limit (fit/rangelimits.hpp).
            if (std::fabs(range->min) > rangelimit || std::fabs(range->max) > rangelimit)
                return refuse(name + " needs MIN:MAX within -8388608 to 8388608, not '" + value + "'");
            (option == slopeoption    ? options.slopes
             : option == offsetoption ? options.offsets
                                      : options.rates) = std::pair{range->min, range->max};
            break;
        }
        case maxgapoption: {
            // Set even for "none", since an empty maxgap alone could not tell "no limit" from "not
            // given". The reset below also clears a number from an earlier --max-gap.
            options.maxgapgiven = true;
            if (value == "none") {
                options.maxgap.reset();
                break;
            }
            double seconds = 0;
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, seconds);
            // from_chars reads "inf" and "nan" as numbers, and a NaN would pass the test against
            // 0, hence isfinite. "0.03s" stops before the end and is refused.
            if (error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0)
                return refuse("--max-gap needs a number of seconds of at least 0 or none, not '" + value +
                              "'");
            options.maxgap = seconds;
            break;
        }
        case predictionsoption:
            options.predictions = value;
            break;
        case predictoption:
            options.predict = value;
            break;
        case foldsoption:
            // With one fold, u mod 1 is 0 for every utterance, so all would be held out and none
            // left to learn from. Zero remains the mark for "not given" in the checks below.
            if (!parsecount(value, options.folds, 2))
                return refuse("--folds needs a whole number of at least 2, not '" + value + "'");
            break;
        case holdoutoption:
            options.holdout = value;
            break;
        // Returns at once, so help needs neither a list nor --by, and later words are not looked
        // at. A bad option before it has already been refused.
        case 'h':
            parsed.action = learnaction::help;
            return parsed;
        case versionoption:
            parsed.action = learnaction::version;
            return parsed;
        case ':':
            return refuse("option '" + optionname(argv, optopt, longoptions) + "' needs a value");
        default:
            return refuse("unknown option '" + optionname(argv, optopt, longoptions) + "'");
        }
    }
    // getopt_long has by default moved the words that are not options to the end, with optind at
    // the first, so the list may also stand before options. A lone "-" counts as such a word.
    if (argc - optind != 1)
        return refuse(argc - optind == 0 ? "a run list is needed (- for standard input)"
                                         : "only one run list may be given");
    options.list = argv[static_cast<std::size_t>(optind)];
    // Categories come from exactly one source: the targets' header when predicting, --by
    // otherwise.
    if (options.predict) {
        if (!options.by.empty())
            return refuse("--predict takes its categories from the targets' header, so --by does not apply");
        if (options.folds > 0 || options.holdout)
            return refuse("--predict does not evaluate; leave out --folds and --hold-out");
    } else if (options.by.empty()) {
        return refuse("--by COLUMN names the columns whose labels make a category");
    }
    if (options.folds > 0 && options.holdout)
        return refuse("--folds and --hold-out are two ways to evaluate; give one");
    // Predicting with an evaluation was refused above, so this concerns learning runs only.
    if ((options.folds > 0 || options.holdout) && options.predictions)
        return refuse("--predictions applies to learning or predicting, not to an evaluation");
    // Set last, so that run is reported only once every check has passed.
    parsed.action = learnaction::run;
    return parsed;
}

std::string learnhelp(int defaultjobs)
{
    // The first operand must be a std::string, as two character pointers cannot be added. Pass the
    // same defaultjobs as to parselearnoptions, or the help states a default that is not used.
    return std::string(learnusage) +
           "\n"
           "Learns one target (slope, height, rate) per category from every utterance of a\n"
           "run list with a header (runs.tsv), with carry-over from syllable to syllable,\n"
           "and prints the targets as a tab-separated table.\n"
           "\n"
           "  -j, --jobs N          use N threads (default here: " +
           std::to_string(defaultjobs) +
           "); the results do not\n"
           "                        depend on it\n"
           "      --by COLUMN       a column whose labels make the category; repeat it for\n"
           "                        a combination of columns\n"
           "      --slope MIN:MAX   slope range (default by unit: Hz -500:500; st -150:150\n"
           "                        st/s, times the scale)\n"
           "      --offset MIN:MAX  offset range of the per-syllable fits the search\n"
           "                        starts from (Hz -30:30; st -10:10, times the scale)\n"
           "      --rate MIN:MAX    rate range (default 1:150)\n"
           "      --max-gap S       restart the chain after a pause longer than S seconds\n"
           "                        (default 0.03, as curvoro-batch --chain; none: never)\n"
           "      --predictions FILE  write the predicted curves, one row per sample\n"
           "      --predict TARGETS predict the list from the targets of a table that\n"
           "                        curvoro-learn wrote, instead of learning\n"
           "      --folds K         evaluate: utterance u held out in fold u mod K\n"
           "      --hold-out COLUMN evaluate: each value of the column held out in turn\n"
           "  -h, --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the list or a file cannot be used, 2 for a\n"
           "usage error.\n";
}

learnranges chosenranges(const learnoptions& options, const listunit& unit)
{
    // Starts from the unit's defaults; each option given then replaces both ends of its own range
    // and leaves the others. With only --slope given, the offset and rate ranges remain the
    // unit's.
    learnranges ranges = defaultranges(unit);
    if (options.slopes)
        std::tie(ranges.slopemin, ranges.slopemax) = *options.slopes;
    if (options.offsets)
        std::tie(ranges.offsetmin, ranges.offsetmax) = *options.offsets;
    if (options.rates)
        std::tie(ranges.ratemin, ranges.ratemax) = *options.rates;
    return ranges;
}
