/*
 * Opens and closes C streams; closewritten reads the error state before closing and releases
 * ownership, so the stream closes once.
 */
#include "files/filehandle.hpp"

filehandle openfile(const std::string& path, const char* mode)
{
    return filehandle(std::fopen(path.c_str(), mode));
}

bool closewritten(filehandle stream)
{
    const bool written = std::ferror(stream.get()) == 0;
    const bool closed = std::fclose(stream.release()) == 0;
    return written && closed;
}
