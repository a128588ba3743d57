#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct programrun {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs `program` with `arguments` in `workdir`, `input` on its standard
// input, and collects both output streams and the exit status.
programrun runprogram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workdir, const std::string& input = {});
