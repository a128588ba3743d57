#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Tests that need a tool from outside the project (xmllint, rsvg-convert, a
// locale) fail when it is missing, so that a run never passes without
// testing what it claims; a run that asks for it (CURVORO_ALLOW_SKIPS=1,
// set by tools/check --allow-skips) skips them instead, with the reason.

inline bool skipsallowed()
{
    const char* allowed = std::getenv("CURVORO_ALLOW_SKIPS");
    return allowed != nullptr && std::string(allowed) == "1";
}

// The programs of `programs` that are not on PATH, with their Debian
// packages, as one text; empty when all are there.
inline std::string missingprograms(const std::vector<std::pair<std::string, std::string>>& programs)
{
    std::string missing;
    for (const auto& [program, package] : programs) {
        const std::string probe = "command -v " + program + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0)
            missing += (missing.empty() ? "" : ", ") + program + " (Debian package " + package + ")";
    }
    return missing.empty() ? missing : missing + " not installed";
}

// Ends the test when `missing` is not empty: a skip if skips are allowed,
// a failure otherwise.
#define CURVORO_REQUIRE(missing)                                                                             \
    do {                                                                                                     \
        const std::string curvoromissing = (missing);                                                        \
        if (!curvoromissing.empty()) {                                                                       \
            if (skipsallowed())                                                                              \
                GTEST_SKIP() << curvoromissing;                                                              \
            FAIL() << curvoromissing << " (tools/check --allow-skips skips such tests)";                     \
        }                                                                                                    \
    } while (false)
