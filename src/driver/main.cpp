#include <cstdio>
#include <string_view>

#include "driver/failure.hpp"
#include "driver/fitdirectory.hpp"

namespace {

int fail(std::string_view message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2)
        return fail("ERROR: Too many arguments");
    if (argc < 2) {
        fail("ERROR: Directory information is required");
        return fail("Usage: curvoro <DIRECTORY>");
    }
    const failure reason = fitdirectory(argv[1]).status;
    if (reason != failure::none)
        return fail(failuremessage(reason));
    return 0;
}
