#include "files/writeoutput.hpp"

#include <charconv>
#include <initializer_list>

#include "files/filehandle.hpp"
#include "files/fixednumber.hpp"
#include "files/replacefile.hpp"

namespace {

// The text goes out in blocks, so that even a long curve needs no more
// than this much memory beyond the stream's own.
class blockwriter {
  public:
    explicit blockwriter(std::FILE* stream_) : stream(stream_) {}
    ~blockwriter() { flush(); }

    void number(float value)
    {
        room(fixedwidth);
        end = writefixed(end, value);
    }

    void count(int value)
    {
        room(16);
        end = std::to_chars(end, block + sizeof block, value).ptr;
    }

    void put(char c)
    {
        room(1);
        *end++ = c;
    }

  private:
    void room(std::size_t needed)
    {
        if (static_cast<std::size_t>(block + sizeof block - end) < needed)
            flush();
    }

    void flush()
    {
        std::fwrite(block, 1, static_cast<std::size_t>(end - block), stream);
        end = block;
    }

    std::FILE* stream;
    char block[65536];
    char* end = block;
};

} // namespace

// The same bytes as fprintf(stream, "%f %f %f\n%f %f %f\n%f %f\n%d\n", ...)
// and then "%f %f\n" per sample, each float widened to double: writefixed
// writes exactly printf's "%f".
void writeresult(std::FILE* file, const fitresult& result)
{
    blockwriter out(file);
    auto line = [&](std::initializer_list<float> values) {
        bool first = true;
        for (const float value : values) {
            if (!first)
                out.put(' ');
            out.number(value);
            first = false;
        }
        out.put('\n');
    };
    line({result.best.slope, result.best.height, result.best.rate});
    line({result.finalstate.level, result.finalstate.velocity, result.finalstate.acceleration});
    line({result.rmse, result.correlation});
    out.count(result.samplecount());
    out.put('\n');
    for (std::size_t i = 0; i < result.times.size(); ++i) {
        out.number(result.times[i]);
        out.put(' ');
        out.number(result.curve[i]);
        out.put('\n');
    }
}

std::string resultnumber(float value)
{
    char text[fixedwidth];
    return std::string(text, writefixed(text, value));
}

bool writeoutput(const std::string& path, const fitresult& result)
{
    filehandle stream = openfile(path, "w+");
    if (!stream)
        return false;
    writeresult(stream.get(), result);
    return closewritten(std::move(stream));
}

bool replaceoutput(const std::string& path, const fitresult& result)
{
    return static_cast<bool>(replacefile(path, [&](std::FILE* stream) { writeresult(stream, result); }));
}
