#pragma once

// The files a fit of an utterance lays beside a directory's own, under a
// prefix of its names ("joint-"): a config that starts where the walk
// started the syllable, and a link to the data, so that DIR/PREFIX reads
// as a run directory. DIR/config and DIR/data are never changed.

#include <array>
#include <optional>
#include <string>

// Writes DIR/PREFIXconfig: the config's bytes with fields 8 to 10 replaced
// by `state` (none: the config's bytes as they are), replaced as a whole.
// False when DIR/config cannot be read or the file not written.
bool laystartconfig(const std::string& directory, const std::string& prefix,
                    const std::optional<std::array<std::string, 3>>& state);

// Makes DIR/PREFIXdata a link to DIR/data, named relative to its folder so
// that the directory may be moved or copied as a whole. A link already in
// place is kept; anything else there is replaced as a whole.
bool linkdataas(const std::string& directory, const std::string& prefix);
