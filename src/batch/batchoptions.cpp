#include "batch/batchoptions.hpp"

#include <charconv>

namespace {

bool parsejobs(const std::string& text, int& jobs)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    return error == std::errc() && stop == end && jobs >= 1;
}

parsedoptions refuse(std::string error)
{
    parsedoptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

} // namespace

parsedoptions parsebatchoptions(const std::vector<std::string>& arguments, int defaultjobs)
{
    parsedoptions parsed;
    parsed.options.jobs = defaultjobs;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.rfind("-j", 0) == 0) {
            std::string value = argument.substr(2);
            if (value.empty()) {
                if (i + 1 == arguments.size())
                    return refuse("option -j needs a number of jobs");
                value = arguments[++i];
            }
            if (!parsejobs(value, parsed.options.jobs))
                return refuse("-j needs a whole number of at least 1, not '" + value + "'");
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return refuse("unknown option '" + argument + "'");
        } else {
            parsed.options.directories.push_back(argument);
        }
    }
    parsed.ok = true;
    return parsed;
}
