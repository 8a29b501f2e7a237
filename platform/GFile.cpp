// GFile.cpp -- the non-blocking open, the check that it is a regular file or a folder, and the stdio stream on it.
#include "platform/GFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// 0 for what may be read: a regular file, or a folder where `folders` says
// so (after following links); else the errno that says why not.
int Refusal(mode_t mode, bool folders) {
    if (S_ISREG(mode) || (folders && S_ISDIR(mode))) return 0;
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

}  // namespace

std::FILE* GFile::OpenForReading(const char* path, const char* mode, bool folders) {
    if (path == nullptr || mode == nullptr || mode[0] != 'r') {
        errno = EINVAL;
        return nullptr;
    }
    // Looked at before opening, so that a device is never even opened (for
    // some, opening alone does something), and again on the open descriptor,
    // in case the path was replaced in between.
    struct stat Before;
    if (stat(path, &Before) != 0) return nullptr;
    if (const int Why = Refusal(Before.st_mode, folders)) {
        errno = Why;
        return nullptr;
    }
    const int Fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return nullptr;
    struct stat Opened;
    const int Why = fstat(Fd, &Opened) != 0 ? errno : Refusal(Opened.st_mode, folders);
    if (Why != 0) {
        close(Fd);
        errno = Why;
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
        const int FdopenWhy = errno;
        close(Fd);
        errno = FdopenWhy;
    }
    return Stream;
}
