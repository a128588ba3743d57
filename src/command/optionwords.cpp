/*
 * Builds a getopt_long argument vector that owns its words.
 */
#include "command/optionwords.hpp"

#include <getopt.h>

optionwords::optionwords(const char* program, const std::vector<std::string>& arguments)
{
    words.reserve(arguments.size() + 1);
    words.emplace_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    argv.reserve(words.size() + 1);
    // Pointers are taken only after the last word is in, as a growing vector would move the
    // strings.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    optind = 0;
    opterr = 0;
}
