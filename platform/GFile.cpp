// GFile.cpp -- the non-blocking open, the check that it is a regular file or a folder, and the stdio stream on it; the Windows forms.
#include "platform/GFile.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cwchar>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Windows has no FIFOs, and its devices have names rather than files: a
// path naming one ("COM1", "Maps\NUL", "\\.\pipe\x") is, in full, in the
// device namespace, and is refused before it is ever opened (opening some
// devices does something). A handle that still turns out not to be a file on
// a disk (a pipe, a character device: what Wine shows of a FIFO or of
// /dev/zero) is refused once open, before anything is read.
std::FILE* OpenOnWindows(const char* path, bool folders) {
    const std::wstring Wide = GFile::Widen(path);
    const DWORD Length = GetFullPathNameW(Wide.c_str(), 0, nullptr, nullptr);
    std::wstring Full(Length, L'\0');
    if (Length == 0 || GetFullPathNameW(Wide.c_str(), Length, &Full[0], nullptr) == 0) {
        errno = GFile::ErrnoOf(GetLastError());
        return nullptr;
    }
    if (Full.compare(0, 4, L"\\\\.\\") == 0) {
        errno = ENXIO;
        return nullptr;
    }
    // FILE_FLAG_BACKUP_SEMANTICS opens folders too; the sharing lets others
    // read, write, rename and remove the file meanwhile, as on Linux.
    const HANDLE Handle = CreateFileW(Wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        errno = GFile::ErrnoOf(GetLastError());
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION Info;
    int Why = 0;
    if (GetFileType(Handle) != FILE_TYPE_DISK) Why = ENXIO;
    else if (!GetFileInformationByHandle(Handle, &Info)) Why = GFile::ErrnoOf(GetLastError());
    else if (!folders && (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Why = EISDIR;
    const int Fd = Why == 0 ? _open_osfhandle(reinterpret_cast<intptr_t>(Handle), _O_RDONLY | _O_BINARY) : -1;
    if (Fd < 0) {
        CloseHandle(Handle);
        errno = Why != 0 ? Why : EMFILE;
        return nullptr;
    }
    std::FILE* Stream = _fdopen(Fd, "rb");
    if (Stream == nullptr) {
        const int FdopenWhy = errno;
        _close(Fd);  // closes the handle too
        errno = FdopenWhy;
    }
    return Stream;
}

#else

// 0 for what may be read: a regular file, or a folder where `folders` says
// so (after following links); else the errno that says why not.
int Refusal(mode_t mode, bool folders) {
    if (S_ISREG(mode) || (folders && S_ISDIR(mode))) return 0;
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

std::FILE* OpenOnPosix(const char* path, const char* mode, bool folders) {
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

#endif

}  // namespace

std::FILE* GFile::OpenForReading(const char* path, const char* mode, bool folders) {
    if (path == nullptr || mode == nullptr || mode[0] != 'r') {
        errno = EINVAL;
        return nullptr;
    }
#ifdef _WIN32
    return OpenOnWindows(path, folders);
#else
    return OpenOnPosix(path, mode, folders);
#endif
}

std::FILE* GFile::OpenForWriting(const char* path, const char* mode) {
#ifdef _WIN32
    return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
#else
    return std::fopen(path, mode);
#endif
}

#ifdef _WIN32

std::wstring GFile::Widen(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int Size = static_cast<int>(utf8.size());
    const int Length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Size, nullptr, 0);
    std::wstring Wide(static_cast<size_t>(Length), L'\0');
    if (Length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Size, &Wide[0], Length);
    return Wide;
}

std::string GFile::Narrow(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int Size = static_cast<int>(wide.size());
    const int Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Narrow(static_cast<size_t>(Length), '\0');
    if (Length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), Size, &Narrow[0], Length, nullptr, nullptr);
    return Narrow;
}

int GFile::ErrnoOf(unsigned long windowsError) {
    switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_LINKS: return EMLINK;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return ENOSYS;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;
    }
}

#endif
