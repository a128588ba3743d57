/*
 * Splits a directory name at its last slash once one trailing slash is dropped; both public
 * functions share that step, so they agree on where the last component begins.
 */
#include "inputs/pathtext.hpp"

namespace {

std::string withouttrailingslash(const std::string& directory)
{
    // Only one slash goes: "a//" becomes "a/", whose last component is empty.
    if (!directory.empty() && directory.back() == '/')
        return directory.substr(0, directory.size() - 1);
    return directory;
}

} // namespace

std::string parentof(const std::string& directory)
{
    const std::string name = withouttrailingslash(directory);
    const std::size_t slash = name.rfind('/');
    // The slash stays on the parent, so a file name can follow it directly.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string lastcomponent(const std::string& directory)
{
    const std::string name = withouttrailingslash(directory);
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
