#pragma once

#include <cstdio>
#include <string>

#include "files/filehandle.hpp"

// A read stream holding exactly `text`, NUL bytes included.
inline filehandle textstream(const std::string& text)
{
    filehandle stream(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), stream.get());
    std::rewind(stream.get());
    return stream;
}
