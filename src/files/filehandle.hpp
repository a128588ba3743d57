#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct fileclose {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// A C stream closed by its owner. The formats are those of fscanf and
// fprintf, so the files are read and written through C streams.
using filehandle = std::unique_ptr<std::FILE, fileclose>;

// Opens `path` with an fopen mode; empty when the open fails.
filehandle openfile(const std::string& path, const char* mode);

// Closes a stream that was written; false when a write or the close failed
// (a full disk shows only in the stream's error state or at the close).
bool closewritten(filehandle stream);
