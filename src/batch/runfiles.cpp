/*
 * Lays a prefixed config and data link beside a directory's own. The config is read whole into
 * memory, given the new state if there is one, and handed to replacefile; the link is made
 * directly, or under a temporary name when its own is taken.
 */
#include "batch/runfiles.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/configstate.hpp"
#include "files/filehandle.hpp"
#include "files/replacefile.hpp"
#include "inputs/composepath.hpp"

namespace {

std::optional<std::string> wholefile(const std::string& path)
{
    const filehandle stream = openfile(path, "r");
    if (!stream)
        return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream.get())) > 0;)
        text.append(block, got);
    // fread returns 0 at the end and on an error alike; only ferror tells a partial read from a
    // whole file.
    if (std::ferror(stream.get()) != 0)
        return std::nullopt;
    return text;
}

std::string basename(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool laystartconfig(const std::string& directory, const std::string& prefix,
                    const std::optional<std::array<std::string, 3>>& state)
{
    std::optional<std::string> config = wholefile(composepath(directory, "config"));
    if (!config)
        return false;
    if (state)
        if (std::optional<std::string> rewritten = replaceinitialstate(*config, *state))
            config = std::move(rewritten);
    return static_cast<bool>(replacefile(composepath(directory, prefix + "config"), [&](std::FILE* stream) {
        std::fwrite(config->data(), 1, config->size(), stream);
    }));
}

bool linkdataas(const std::string& directory, const std::string& prefix)
{
    const std::string link = composepath(directory, prefix + "data");
    // A relative target is resolved from the link's own folder, so the last path component is
    // enough: runs/a/data gives data.
    const std::string target = basename(composepath(directory, "data"));
    char held[4096];
    const ssize_t length = readlink(link.c_str(), held, sizeof held);
    // readlink adds no terminating null, so the length bounds the string; -1 (nothing there, or no
    // link) falls through.
    if (length >= 0 && std::string(held, static_cast<std::size_t>(length)) == target)
        return true;
    if (symlink(target.c_str(), link.c_str()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // symlink cannot overwrite, but rename replaces a file or link in one step. A leftover
    // temporary must go first, or symlink would fail on it.
    const std::string fresh = link + ".curvoro-new";
    std::remove(fresh.c_str());
    if (symlink(target.c_str(), fresh.c_str()) != 0)
        return false;
    if (std::rename(fresh.c_str(), link.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}
