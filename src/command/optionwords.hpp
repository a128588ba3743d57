#pragma once

#include <string>
#include <vector>

// The words getopt_long reads for a parse of a program's arguments: the
// program's name, then the arguments, and `argv` pointing into them, ended
// by a null pointer. Since argv points into words, it is neither copied
// nor moved. Making one also starts getopt afresh (it keeps its place in
// globals) with its own messages off, so that the parse words them.
struct optionwords {
    optionwords(const char* program, const std::vector<std::string>& arguments);
    optionwords(const optionwords&) = delete;
    optionwords& operator=(const optionwords&) = delete;

    int argc() const { return static_cast<int>(words.size()); }

    std::vector<std::string> words;
    std::vector<char*> argv;
};
