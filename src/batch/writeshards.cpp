/*
 * Splits a list read from a descriptor into numbered shard files. The whole list is held in memory
 * and checked before the first file is written, so a refused or unreadable list leaves no shard
 * behind. shardstarts() then picks the cuts from the names, and each shard gets the header, if
 * any, and its lines as they were read.
 */
#include "batch/writeshards.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "corpus/directorysource.hpp"
#include "corpus/listcolumns.hpp"
#include "corpus/shards.hpp"
#include "files/replacefile.hpp"

namespace {

std::string shardname(std::size_t shard)
{
    // Three digits are a minimum width: 7 gives shard.007 and 1000 gives shard.1000.
    char name[64];
    std::snprintf(name, sizeof name, "shard.%03zu", shard);
    return name;
}

} // namespace

batchoutcome writeshards(const batchoptions& options, int lines)
{
    directorysource source(lines);
    std::string header;
    if (options.columns) {
        const std::optional<std::string> line = source.next();
        // Asked before the header check, so that a failed read ends with status 1 and not as a bad
        // header with status 2.
        if (!line && !source.fault().empty())
            return {1, "standard input: " + source.fault() + ": no shard written"};
        const listheader checked = readlistheader(line);
        if (!checked.fault.empty())
            return {2, checked.fault};
        header = *line + '\n';
    }
    std::vector<std::string> texts;
    std::vector<std::string> names;
    while (std::optional<std::string> line = source.next()) {
        // With `names` still empty this tests the first line only.
        if (!options.columns && names.empty() && islistheader(*line))
            return {2, headerwithoutcolumns};
        // The name is taken before the line is moved away below.
        names.push_back(options.columns ? splitfields(*line).front() : *line);
        texts.push_back(std::move(*line));
    }
    if (!source.fault().empty())
        return {1, "standard input: " + source.fault() + ": no shard written"};
    if (names.empty())
        return {1, "the list names no directory: no shard written"};

    const std::size_t count = static_cast<std::size_t>(options.shards);
    const std::vector<std::size_t> starts = shardstarts(names, count);
    for (std::size_t shard = 0; shard < count; ++shard) {
        const std::size_t end = shard + 1 < count ? starts[shard + 1] : names.size();
        const std::string name = shardname(shard);
        const writeoutcome written = replacefile(name, [&](std::FILE* stream) {
            std::fputs(header.c_str(), stream);
            for (std::size_t i = starts[shard]; i < end; ++i) {
                std::fwrite(texts[i].data(), 1, texts[i].size(), stream);
                std::fputc('\n', stream);
            }
        });
        if (!written)
            return {1, {}, written.error, name};
    }
    return {0, {}};
}
