/*
 * Fits one directory of a chain from files laid beside its own. The config is read whole, its
 * start is swapped where the chain decided one, and the text goes to chain-config; the data is
 * linked as chain-data, and the fit then runs on the "chain-" prefix. Both files come before the
 * fit because it reads them, and a failure to lay either returns without running it.
 */
#include "batch/chainfit.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "corpus/carriedstate.hpp"
#include "files/configstate.hpp"
#include "files/filehandle.hpp"
#include "files/replacefile.hpp"
#include "inputs/composepath.hpp"

namespace {

// An empty file gives an empty string; none means that the file could not be opened or that
// reading it failed.
std::optional<std::string> wholefile(const std::string& path)
{
    const filehandle stream = openfile(path, "r");
    if (!stream)
        return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream.get())) > 0;)
        text.append(block, got);
    // fread returns 0 at the end and on an error alike; only this test keeps a half-read config
    // from passing as a whole one.
    if (std::ferror(stream.get()) != 0)
        return std::nullopt;
    return text;
}

std::string basename(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// DIR/chain-data as a link to DIR/data, named relative to its folder so
// that the directory may be moved or copied as a whole. A link already in
// place is kept; anything else there is replaced as a whole.
bool linkdata(const std::string& directory)
{
    const std::string link = composepath(directory, "chain-data");
    const std::string target = basename(composepath(directory, "data"));
    char held[4096];
    const ssize_t length = readlink(link.c_str(), held, sizeof held);
    // readlink adds no terminating zero, so the text is cut by the returned length. It is negative
    // when nothing is there or when the entry is not a link.
    if (length >= 0 && std::string(held, static_cast<std::size_t>(length)) == target)
        return true;
    if (symlink(target.c_str(), link.c_str()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // symlink does not overwrite, so the new link is made under a second name and renamed over the
    // old entry, which leaves no moment without a chain-data. A leftover of an interrupted run is
    // removed first, or symlink would fail on it.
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

chainedfit refuse(chainedfit fit, batchfailure why)
{
    fit.status = why;
    return fit;
}

} // namespace

std::optional<firstrecord> firstrecordof(const std::string& directory)
{
    const filehandle stream = openfile(composepath(directory, "data"), "r");
    if (!stream)
        return std::nullopt;
    return readfirstrecord(stream.get());
}

chainedfit fitchained(const std::string& directory, const startdecision& start,
                      const std::optional<chainlink>& before, const std::optional<firstrecord>& first)
{
    chainedfit fit;
    const std::string chainconfig = composepath(directory, "chain-config");
    std::optional<std::string> config = wholefile(composepath(directory, "config"));
    if (!config) {
        // No config to start from: the fit says so as curvoro would, and no
        // chained config is left from an earlier run.
        std::remove(chainconfig.c_str());
    } else {
        if (start.kind != startkind::own && first) {
            // A carried start reads `before` without testing it, so the caller must pass one with
            // that kind. The first record's value is used as text, which spares it a round trip
            // through a number.
            const std::array<std::string, 3> state = start.kind == startkind::carried
                                                         ? carriedtext(before->finalstate)
                                                         : std::array<std::string, 3>{first->value, "0", "0"};
            // When the fields cannot be replaced, `config` keeps its original bytes and is still
            // written.
            if (std::optional<std::string> rewritten = replaceinitialstate(*config, state))
                config = std::move(rewritten);
        }
        if (!replacefile(chainconfig,
                         [&](std::FILE* stream) { std::fwrite(config->data(), 1, config->size(), stream); }))
            return refuse(fit, batchfailure::configunwritable);
    }
    if (!linkdata(directory))
        return refuse(fit, batchfailure::datalinkfailed);
    fit.report = fitdirectory(composepath(directory, "chain-"), resultwriting::replace);
    return fit;
}
