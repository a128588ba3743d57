#include "files/filehandle.hpp"

filehandle openfile(const std::string& path, const char* mode)
{
    return filehandle(std::fopen(path.c_str(), mode));
}
