/*
 * Turns a fit into text: its status message, or the contents of its result file, written by the
 * file writer into a memory stream.
 */
#include "fitted.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "files/writeoutput.hpp"

std::string statustext(const fitted& fit)
{
    if (!fit.refusal.empty())
        return fit.refusal;
    if (fit.status == failure::none)
        return "ok";
    return std::string(failurereason(fit.status));
}

std::string outputtext(const fitted& fit)
{
    // The result file's own writer, into memory.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        throw std::bad_alloc();
    const fitresult result{fit.figures, fit.times, fit.curve};
    writeresult(stream, result);
    // The buffer and its size are settled once the stream is closed, so both are read after this;
    // the caller of open_memstream must free the buffer.
    const bool closed = std::fclose(stream) == 0;
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (!closed || buffer == nullptr)
        throw std::bad_alloc();
    return std::string(buffer, size);
}
