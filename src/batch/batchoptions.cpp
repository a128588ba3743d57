/*
 * Reads curvoro-batch's command line into a parsedoptions and words its help text. getopt_long
 * walks the arguments; each option is checked and stored as it comes, and the first bad one ends
 * the walk through refuse. Checks on combinations wait until the loop is over, because options may
 * come in any order, and the directories are collected from optind on. Help and version return
 * from inside the loop and so never reach those checks.
 */
#include "batch/batchoptions.hpp"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "command/optionname.hpp"
#include "command/optionwords.hpp"

namespace {

// Options with no short letter start at 256, above any char value, so they cannot equal 'j', 'h'
// or the ':' and '?' that getopt_long returns.
enum longonly {
    chainoption = 256,
    jointoption,
    penaltyoption,
    maxgapoption,
    columnsoption,
    shardsoption,
    versionoption
};

// getopt_long finds the table's end by the all-zero entry, which must stay last. As the third
// field is null, the fourth is what the call returns for an option.
const option longoptions[] = {
    {"jobs", required_argument, nullptr, 'j'},
    {"chain", no_argument, nullptr, chainoption},
    {"joint", no_argument, nullptr, jointoption},
    {"penalty", required_argument, nullptr, penaltyoption},
    {"max-gap", required_argument, nullptr, maxgapoption},
    {"columns", no_argument, nullptr, columnsoption},
    {"shards", required_argument, nullptr, shardsoption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, versionoption},
    {nullptr, 0, nullptr, 0},
};

// from_chars takes no leading space or plus sign and reports a number too big for int as an error.
// Requiring stop == end refuses trailing text: "4x" parses as 4 but stops at the x. A refused "0"
// has already been written to jobs, so callers must not use jobs after false.
bool parsejobs(const std::string& text, int& jobs)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    return error == std::errc() && stop == end && jobs >= 1;
}

// from_chars also reads "inf" and "nan", hence the isfinite test. Forms such as "0.03" and "3e-2"
// pass, and so does 0.
bool parseseconds(const std::string& text, double& seconds)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    return error == std::errc() && stop == end && std::isfinite(seconds) && seconds >= 0;
}

// Starts from a fresh parsedoptions, so options read before the error are not returned with it.
parsedoptions refuse(std::string error)
{
    parsedoptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

} // namespace

parsedoptions parsebatchoptions(const std::vector<std::string>& arguments, int defaultjobs)
{
    // words provides the argv that getopt_long walks, so it must live until the directories have
    // been copied out at the end.
    optionwords words("curvoro-batch", arguments);
    const int argc = words.argc();
    std::vector<char*>& argv = words.argv;

    parsedoptions parsed;
    parsed.options.jobs = defaultjobs;
    // The leading ':' lets this code word the errors itself.
    for (;;) {
        const int option = getopt_long(argc, argv.data(), ":j:h", longoptions, nullptr);
        if (option == -1)
            break;
        // optarg is null for an option without a value, and a string must not be built from a null
        // pointer.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (option) {
        case 'j':
            if (!parsejobs(value, parsed.options.jobs))
                return refuse(optionname(argv, option, longoptions) +
                              " needs a whole number of at least 1, not '" + value + "'");
            break;
        case chainoption:
            parsed.options.chain = true;
            break;
        case jointoption:
            parsed.options.joint = true;
            break;
        case penaltyoption:
            if (!parseseconds(value, parsed.options.penalty))
                return refuse("--penalty needs a number of at least 0, not '" + value + "'");
            // The flag is kept apart from the value, so that an explicit --penalty 0 without
            // --joint is still refused.
            parsed.options.penaltygiven = true;
            break;
        case columnsoption:
            parsed.options.columns = true;
            break;
        case shardsoption:
            if (!parsejobs(value, parsed.options.shards))
                return refuse(optionname(argv, option, longoptions) +
                              " needs a whole number of at least 1, not '" + value + "'");
            break;
        case maxgapoption: {
            // "none": any gap, as without the option.
            if (value == "none") {
                // No gap is held but maxgapgiven is still set, so "none" counts as giving the
                // option in the checks after the loop. The reset also undoes an earlier --max-gap:
                // the last one wins.
                parsed.options.maxgap.reset();
                parsed.options.maxgapgiven = true;
                break;
            }
            double seconds = 0;
            if (!parseseconds(value, seconds))
                return refuse(optionname(argv, option, longoptions) +
                              " needs a number of seconds of at least 0, or none, not '" + value + "'");
            parsed.options.maxgap = seconds;
            parsed.options.maxgapgiven = true;
            break;
        }
        // Returns at once: -h after --chain --joint shows the help, while a bad option before it
        // is still refused.
        case 'h':
            parsed.action = batchaction::help;
            return parsed;
        case versionoption:
            parsed.action = batchaction::version;
            return parsed;
        // For a missing value getopt_long returns ':' and leaves the option itself in optopt, so
        // optionname is given optopt here.
        case ':':
            return refuse("option '" + optionname(argv, optopt, longoptions) + "' needs a value");
        default:
            return refuse("unknown option '" + optionname(argv, optopt, longoptions) + "'");
        }
    }
    if (parsed.options.chain && parsed.options.joint)
        return refuse("--chain and --joint are two ways to fit an utterance: give one");
    // This also settles --max-gap with --shards: without --chain or --joint it is refused here,
    // and with either of them further down.
    if (parsed.options.maxgapgiven && !parsed.options.chain && !parsed.options.joint)
        return refuse("--max-gap applies only with --chain or --joint");
    if (parsed.options.penaltygiven && !parsed.options.joint)
        return refuse("--penalty applies only with --joint");
    // glibc's getopt_long moves words that are not options behind the options, so "DIR --chain"
    // reads like "--chain DIR" and the directories start at optind. With POSIXLY_CORRECT set it
    // stops at the first such word instead.
    for (int i = optind; i < argc; ++i)
        parsed.options.directories.push_back(argv[static_cast<std::size_t>(i)]);
    // A count above 0 serves as the sign that --shards was given, as parsejobs accepts nothing
    // below 1.
    if (parsed.options.shards > 0 && !parsed.options.directories.empty())
        return refuse("--shards reads its list from standard input, so no directory may be named");
    if (parsed.options.shards > 0 && parsed.options.chain)
        return refuse("--shards fits nothing, so --chain does not apply (no shard cuts an utterance)");
    if (parsed.options.shards > 0 && parsed.options.joint)
        return refuse("--shards fits nothing, so --joint does not apply (no shard cuts an utterance)");
    if (parsed.options.columns && !parsed.options.directories.empty())
        return refuse("--columns reads its table from standard input, so no directory may be named");
    // Set only after the checks above have passed, so a refused command line is never given
    // batchaction::run here.
    parsed.action = batchaction::run;
    return parsed;
}

std::string batchhelp(int defaultjobs)
{
    // Apart from batchusage and defaultjobs the text is fixed, so a change to longoptions, or to a
    // default such as 0.03, must be made here by hand as well. Starting from a std::string lets +
    // append the literals that follow.
    return std::string(batchusage) +
           "\n"
           "Fits every run directory named, or one per line of standard input, exactly as\n"
           "curvoro DIR would, and prints one tab-separated table of all fits.\n"
           "\n"
           "  -j, --jobs N     fit N directories at a time (default here: " +
           std::to_string(defaultjobs) +
           ", the processors\n"
           "                   this process may use)\n"
           "      --chain      fit the directories of each folder (an utterance) in list\n"
           "                   order, each from the final state of the one before, into\n"
           "                   DIR/chain-config, DIR/chain-data and DIR/chain-output\n"
           "                   (DIR/config and DIR/output are never changed); adds the\n"
           "                   columns chain (own, carried or restarted), restart (why),\n"
           "                   startlevel, startvelocity, startacceleration and jump. A\n"
           "                   syllable that begins before the one before ends restarts\n"
           "      --joint      fit the directories of each utterance together, as --chain\n"
           "                   walks them, their targets chosen to minimise the\n"
           "                   utterance's total squared error (starting from the chained\n"
           "                   fit, never above it), into DIR/joint-config, DIR/joint-data\n"
           "                   and DIR/joint-output (DIR/config, DIR/output and DIR/chain-*\n"
           "                   are never changed); the columns of --chain and chainrmse,\n"
           "                   the chained fit's rmse of the directory\n"
           "      --penalty W  with --joint: add W times each target's penalty, its\n"
           "                   slope's and its rate's departure from 40/s measured as\n"
           "                   squared differences of its curve (default 0)\n"
           "      --max-gap S  with --chain or --joint: restart a syllable that begins more\n"
           "                   than S seconds after the one before ends (give or take\n"
           "                   1 ms); none: any gap. Default: 0.03, three 10 ms frames,\n"
           "                   for every list\n"
           "      --columns    the list on standard input is a tab-separated table with a\n"
           "                   header, its first column the directory; the other columns\n"
           "                   are copied into the table after the program's own, one\n"
           "                   named as one of those with the prefix list_\n"
           "      --shards N   fit nothing: cut the list on standard input into N files\n"
           "                   shard.000 ... of about equal length, in list order, that\n"
           "                   never cut an utterance (with --columns each with the\n"
           "                   header), so that their tables, put one after another,\n"
           "                   are the table of one run\n"
           "  -h, --help       show this help and exit\n"
           "      --version    show the version and exit\n"
           "\n"
           "Exit status: 0 when every directory was fitted, 1 when any failed, 2 for a\n"
           "usage error, 130 or 143 when stopped by SIGINT or SIGTERM.\n";
}
