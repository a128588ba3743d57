// A file replaced as a whole, and why it was not: each failure gives the
// errno value of the step that failed, leaves the file as it was and no
// temporary file beside it.

#include "files/replacefile.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "support/casename.hpp"
#include "support/requiretools.hpp"
#include "support/scratchdir.hpp"
#include "support/smalldisk.hpp"

namespace fs = std::filesystem;

namespace {

enum class place { folder, missingfolder, directory, fulldevice, fulldisk, readonlydisk };

struct replacecase {
    const char* name;
    place where;
    // The file's bytes before, when it exists.
    const char* before;
    // The errno value expected from replacefile, or 0 when the file must have been replaced.
    int error;
};

const std::string text = "0.000000 165.000000 0.000000\n";

std::set<std::string> namesin(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ReplaceFile : public testing::TestWithParam<replacecase> {};

TEST_P(ReplaceFile, WholeOrAsItWasWithTheReason)
{
    const replacecase& c = GetParam();
    const scratchdir dir;
    // Filled only for the two disk cases. Declared after dir, so it is destroyed first, while the
    // folder it was made in still exists.
    std::optional<smalldisk> disk;
    fs::path folder = dir.path();
    if (c.where == place::fulldisk || c.where == place::readonlydisk) {
        disk.emplace(dir.path() / "disk", 16 * 1024);
        CURVORO_REQUIRE(disk->refusal());
        folder = disk->path();
    }
    fs::path path = folder / "output";
    if (c.where == place::missingfolder)
        path = folder / "missing" / "output";
    if (c.where == place::fulldevice)
        path = "/dev/full";
    if (c.where == place::directory)
        fs::create_directory(path);
    // The old bytes must be written before the disk is filled or made read-only, as this write
    // would fail afterwards.
    if (c.before != nullptr)
        std::ofstream(path, std::ios::binary) << c.before;
    if (c.where == place::fulldisk)
        disk->fill();
    if (c.where == place::readonlydisk)
        disk->makereadonly();
    // Taken once the setup is done, so whatever filling the disk leaves there counts as present
    // before the call.
    const std::set<std::string> held = namesin(folder);

    // The callback ignores the result of fputs, so a failed write has to be noticed by replacefile
    // itself.
    const writeoutcome written =
        replacefile(path.string(), [](std::FILE* stream) { std::fputs(text.c_str(), stream); });
    EXPECT_EQ(written.error, c.error);
    EXPECT_EQ(static_cast<bool>(written), c.error == 0);
    // The device lies outside the folder, so the folder's names would say nothing about it.
    if (c.where == place::fulldevice)
        return;
    std::set<std::string> expected = held;
    // For OldFile the name is already in the set and this changes nothing; for NewFile it is the
    // one name that may be added. A temporary file left behind would show up as an extra name.
    if (c.error == 0)
        expected.insert("output");
    EXPECT_EQ(namesin(folder), expected);
    if (c.error == 0) {
        EXPECT_EQ(readfile(path), text);
    } else if (c.before != nullptr) {
        // The old bytes must survive a failure. Cases without old bytes rest on the comparison of
        // names alone, which for MissingFolder also shows that the folder was not created.
        EXPECT_EQ(readfile(path), c.before);
    }
}

// DirectoryInTheWay needs no old bytes: the directory made at the output path is among the names
// held before, and must still be there after EISDIR.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceFile,
                         testing::Values(replacecase{"NewFile", place::folder, nullptr, 0},
                                         replacecase{"OldFile", place::folder, "old\n", 0},
                                         replacecase{"MissingFolder", place::missingfolder, nullptr, ENOENT},
                                         replacecase{"DirectoryInTheWay", place::directory, nullptr, EISDIR},
                                         replacecase{"FullDevice", place::fulldevice, nullptr, ENOSPC},
                                         replacecase{"FullDiskNewFile", place::fulldisk, nullptr, ENOSPC},
                                         replacecase{"FullDiskOldFile", place::fulldisk, "old\n", ENOSPC},
                                         replacecase{"ReadOnlyDisk", place::readonlydisk, "old\n", EROFS}),
                         casename());

} // namespace
