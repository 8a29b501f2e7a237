// GFile.cpp -- the non-blocking open, the check that it is a regular file or a folder, and the stdio stream on it.
#include "platform/GFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What a world can hold: a regular file or a folder (after following links).
bool Readable(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

}  // namespace

std::FILE* GFile::OpenForReading(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr || mode[0] != 'r') {
        errno = EINVAL;
        return nullptr;
    }
    // Looked at before opening, so that a device is never even opened (for
    // some, opening alone does something), and again on the open descriptor,
    // in case the path was replaced in between.
    struct stat Before;
    if (stat(path, &Before) != 0) return nullptr;
    if (!Readable(Before.st_mode)) {
        errno = ENXIO;
        return nullptr;
    }
    const int Fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return nullptr;
    struct stat Opened;
    if (fstat(Fd, &Opened) != 0 || !Readable(Opened.st_mode)) {
        close(Fd);
        errno = ENXIO;
        return nullptr;
    }
    // Regular files on ordinary file systems never wait, so clearing
    // O_NONBLOCK only matters to those that might honour it; a file that
    // reports no size keeps it (see GFile.h).
    if (S_ISDIR(Opened.st_mode) || Opened.st_size > 0) {
        const int Flags = fcntl(Fd, F_GETFL);
        if (Flags < 0 || fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) {
            close(Fd);
            return nullptr;
        }
    }
    std::FILE* Stream = fdopen(Fd, mode);
    if (Stream == nullptr) {
        const int Why = errno;
        close(Fd);
        errno = Why;
    }
    return Stream;
}
