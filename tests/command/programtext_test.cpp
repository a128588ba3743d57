/*
 * Pins the exact text of the command-line messages, the closing newline included, and the exit
 * status that goes with a usage error.
 */
#include "command/programtext.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ProgramText, OneFormForEveryTool)
{
    EXPECT_EQ(programmessage("curvoro-report", "not a curvoro-batch table"),
              "curvoro-report: not a curvoro-batch table\n");
    EXPECT_EQ(
        usageerror("curvoro-plot", "a run directory is required", "Usage: curvoro-plot [-o FILE] DIR..."),
        "curvoro-plot: a run directory is required\nUsage: curvoro-plot [-o FILE] DIR...\n");
    EXPECT_EQ(usagestatus, 2);
}

// The project's one version, as CMake's project() names it.
TEST(ProgramText, VersionOfTheProject)
{
    // The version macro must expand to a string literal, since it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(versionline("curvoro-batch"), "curvoro-batch " CURVORO_VERSION "\n");
}

} // namespace
