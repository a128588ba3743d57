/*
 * Mounts a tmpfs of limited size for the lifetime of an object, so that tests can meet a full or
 * read-only disk. A refused mount does not throw but leaves its reason in why, so mounted() has to
 * be checked before fill, which would otherwise write into the plain directory.
 */
#include "support/smalldisk.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

smalldisk::smalldisk(std::filesystem::path path, std::size_t bytes) : root(std::move(path))
{
    std::filesystem::create_directories(root);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("curvoro-test", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        why = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) +
              "): a full disk is tested as root, as CI runs";
}

smalldisk::~smalldisk()
{
    if (mounted())
        umount2(root.c_str(), MNT_DETACH);
}

void smalldisk::fill() const
{
    const int fd = open((root / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make the filler");
    const std::vector<char> block(4096, 'x');
    // Whole blocks, then what is left of the last one.
    for (std::size_t size = block.size(); size > 0;) {
        const ssize_t put = write(fd, block.data(), size);
        // Halving runs from 4096 down to 1, and then 0 ends the loop.
        if (put < 0 && errno == ENOSPC)
            size /= 2;
        else if (put <= 0)
            break;
    }
    close(fd);
}

void smalldisk::makereadonly() const
{
    // A remount keeps the files but sets the flags anew, so the earlier ones are repeated.
    if (mount("curvoro-test", root.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              nullptr) != 0)
        throw std::runtime_error(std::string("cannot make the disk read-only: ") + std::strerror(errno));
}
