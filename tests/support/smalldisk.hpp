#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A disk of its own for a test: a tmpfs of `bytes` (whole pages) mounted at
// `path`, made if need be, and unmounted with all it holds at the end.
// Mounting needs the right to (root, as CI runs the tests); mounted() tells
// whether it was, and why() why not.
class smalldisk {
  public:
    smalldisk(std::filesystem::path path, std::size_t bytes);
    ~smalldisk();
    smalldisk(const smalldisk&) = delete;
    smalldisk& operator=(const smalldisk&) = delete;

    bool mounted() const { return why.empty(); }
    // Empty once mounted, else what refused it.
    const std::string& refusal() const { return why; }
    const std::filesystem::path& path() const { return root; }

    // Fills the disk to its last byte with a file of its own, ".filler":
    // after it, a write of new data fails with ENOSPC.
    void fill() const;
    // Makes the disk read-only: a write fails with EROFS.
    void makereadonly() const;

  private:
    std::filesystem::path root;
    std::string why;
};
