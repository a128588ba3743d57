#include "files/replacefile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/filehandle.hpp"

namespace {

std::string temporaryname(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".curvoro-new";
}

bool writeinplace(const std::string& path, const std::function<void(std::FILE*)>& write)
{
    filehandle stream = openfile(path, "w+");
    if (!stream)
        return false;
    write(stream.get());
    return closewritten(std::move(stream));
}

// The temporary file, opened and locked for this writer alone. Two writers
// of the same file (a directory listed twice) take turns: the second one
// waits for the lock, and when the first has renamed the file away in the
// meantime, it starts again on a new one instead of writing into the
// result.
int opentemporary(const std::string& name, mode_t mode)
{
    for (;;) {
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0)
            return -1;
        struct stat opened {};
        struct stat named {};
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &opened) != 0) {
            close(fd);
            return -1;
        }
        const bool stillnamed = lstat(name.c_str(), &named) == 0;
        if (!stillnamed && errno != ENOENT) {
            close(fd);
            return -1;
        }
        if (stillnamed && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            if (ftruncate(fd, 0) == 0)
                return fd;
            close(fd);
            return -1;
        }
        close(fd);
    }
}

} // namespace

bool replacefile(const std::string& path, const std::function<void(std::FILE*)>& write)
{
    struct stat existing {};
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && !S_ISREG(existing.st_mode))
        return writeinplace(path, write);
    if (exists) {
        // What writing in place would refuse, the rename must refuse too.
        const int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0)
            return false;
        close(probe);
    }

    // A new file gets what fopen gives it (0666 less the umask); a replaced
    // one keeps its permissions.
    const std::string name = temporaryname(path);
    errno = 0;
    const int fd = opentemporary(name, exists ? existing.st_mode & 07777 : 0666);
    if (fd < 0)
        return exists && (errno == EACCES || errno == EPERM || errno == EROFS) && writeinplace(path, write);
    if (exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        unlink(name.c_str());
        close(fd);
        return false;
    }
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) {
        unlink(name.c_str());
        close(fd);
        return false;
    }
    // The lock is held until the rename is done, so the descriptor is
    // closed only afterwards.
    const int lockfd = dup(fd);
    write(stream);
    const bool written = std::ferror(stream) == 0 && std::fflush(stream) == 0;
    const bool renamed = written && lockfd >= 0 && rename(name.c_str(), path.c_str()) == 0;
    if (!renamed)
        unlink(name.c_str());
    const bool closed = std::fclose(stream) == 0;
    if (lockfd >= 0)
        close(lockfd);
    return renamed && closed;
}
