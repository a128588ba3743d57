#include "files/replacefile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "files/filehandle.hpp"

namespace {

std::string temporaryname(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".curvoro-new";
}

// errno after a step that failed; one that set none is taken for an I/O
// error, so that a failure is never reported as 0.
int lasterror()
{
    return errno != 0 ? errno : EIO;
}

writeoutcome writeinplace(const std::string& path, const std::function<void(std::FILE*)>& write)
{
    errno = 0;
    filehandle stream = openfile(path, "w+");
    if (!stream)
        return {lasterror()};
    write(stream.get());
    // A stream that failed during the writing keeps that failure's errno:
    // the close would only fail again.
    const int writing = std::ferror(stream.get()) != 0 ? lasterror() : 0;
    errno = 0;
    if (!closewritten(std::move(stream)))
        return {writing != 0 ? writing : lasterror()};
    return {};
}

// The temporary file, opened and locked for this writer alone. Two writers
// of the same file (a directory listed twice) take turns: the second one
// waits for the lock, and when the first has renamed the file away in the
// meantime, it starts again on a new one instead of writing into the
// result.
int opentemporary(const std::string& name, mode_t mode, struct stat& opened)
{
    for (;;) {
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0)
            return -1;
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
            // Only a leftover needs cutting: on ext4 cutting a file to zero
            // also makes its close wait for the data to be placed on disk.
            if (opened.st_size == 0 || ftruncate(fd, 0) == 0)
                return fd;
            close(fd);
            return -1;
        }
        close(fd);
    }
}

// Whether the regular file at `path`, of `size` bytes by its lstat, holds
// exactly `text`; if so its modification time is set to now, as a rewrite
// would have set it.
bool holdsalready(const std::string& path, const char* text, std::size_t size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // One byte more than expected shows a file that has grown since.
    std::vector<char> held(size + 1);
    std::size_t got = 0;
    for (ssize_t part; got <= size && (part = read(fd, held.data() + got, size + 1 - got)) > 0;)
        got += static_cast<std::size_t>(part);
    const bool same = got == size && std::memcmp(held.data(), text, size) == 0 && futimens(fd, nullptr) == 0;
    close(fd);
    return same;
}

} // namespace

writeoutcome replacefile(const std::string& path, const std::function<void(std::FILE*)>& write)
{
    struct stat existing {};
    errno = 0;
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return {lasterror()};
    if (exists && !S_ISREG(existing.st_mode))
        return writeinplace(path, write);
    // What writing in place would refuse, the rename must refuse too.
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return {lasterror()};

    // The whole text first, so that the file is written in one go.
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    if (memory == nullptr)
        throw std::bad_alloc();
    write(memory);
    const bool formatted = std::fclose(memory) == 0;
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    if (!formatted)
        throw std::bad_alloc();

    // Rewriting the same bytes would change nothing but the file's inode,
    // at the cost of a new file, a rename and the old file's removal: what
    // a corpus run again over unchanged inputs would spend most of its time
    // on.
    if (exists && static_cast<std::size_t>(existing.st_size) == size && holdsalready(path, text, size))
        return {};

    // A new file gets what fopen gives it (0666 less the umask); a replaced
    // one keeps its permissions.
    const std::string name = temporaryname(path);
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666;
    errno = 0;
    struct stat opened {};
    const int fd = opentemporary(name, mode, opened);
    if (fd < 0) {
        const int opening = lasterror();
        if (exists && (opening == EACCES || opening == EPERM || opening == EROFS))
            return writeinplace(path, write);
        return {opening};
    }
    int error = 0;
    if (exists && (opened.st_mode & 07777) != mode && fchmod(fd, mode) != 0)
        error = lasterror();
    for (std::size_t done = 0; error == 0 && done < size;) {
        errno = 0;
        const ssize_t put = ::write(fd, text + done, size - done);
        if (put > 0)
            done += static_cast<std::size_t>(put);
        else
            error = lasterror();
    }
    // The lock is held until the rename is done.
    if (error == 0 && rename(name.c_str(), path.c_str()) != 0)
        error = lasterror();
    if (error != 0)
        unlink(name.c_str());
    close(fd);
    return {error};
}
