/*
 * Joins the two parts byte for byte, reserving their full length first.
 */
#include "inputs/composepath.hpp"

std::string composepath(std::string_view directory, std::string_view filename)
{
    std::string path;
    path.reserve(directory.size() + filename.size());
    path.append(directory);
    path.append(filename);
    return path;
}
