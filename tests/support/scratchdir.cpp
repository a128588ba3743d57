/*
 * Gives a test its own directory under the system's temporary path: the constructor creates it,
 * the methods put files and folders below it, and the destructor takes the tree away again.
 */
#include "support/scratchdir.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

scratchdir::scratchdir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "curvoro-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable copy ending in NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root = buffer.data();
}

scratchdir::~scratchdir()
{
    std::error_code ignored;
    // Restores owner rights on the root in case a test took them away, since its entries could not
    // be removed without them. The error code keeps the destructor from throwing.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path scratchdir::write(const std::string& name, const std::string& content) const
{
    const std::filesystem::path target = root / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
    return target;
}

std::filesystem::path scratchdir::makedir(const std::string& name) const
{
    const std::filesystem::path target = root / name;
    std::filesystem::create_directories(target);
    return target;
}

std::string readfile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
