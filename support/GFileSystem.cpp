// GFileSystem.cpp -- the POSIX calls themselves, and their Windows forms through the wide calls.
#include "support/GFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/GFile.h"

#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path GFileSystem::Path(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::string GFileSystem::Text(const fs::path& path) {
    return path.u8string();
}

#ifndef _WIN32

namespace {

mode_t FolderMode(const std::string& like) {
    struct stat Info;
    if (!like.empty() && stat(like.c_str(), &Info) == 0) return Info.st_mode & 07777;
    const mode_t Mask = umask(0);
    umask(Mask);
    return 0777 & ~Mask;
}

}  // namespace

GFileSystem::Kind GFileSystem::KindAt(const std::string& path, bool follow) {
    struct stat Info;
    if ((follow ? stat(path.c_str(), &Info) : lstat(path.c_str(), &Info)) != 0) return Missing;
    if (S_ISREG(Info.st_mode)) return File;
    if (S_ISDIR(Info.st_mode)) return Folder;
    if (S_ISLNK(Info.st_mode)) return Link;
    return Other;
}

bool GFileSystem::MakeFolder(const std::string& path, const std::string& like) {
    return mkdir(path.c_str(), like.empty() ? 0777 : FolderMode(like)) == 0;
}

void GFileSystem::LikeFolder(const std::string& path, const std::string& like) {
    chmod(path.c_str(), FolderMode(like));
}

std::string GFileSystem::MakeUniqueFile(const std::string& pattern, size_t suffixLength) {
    std::string Name = pattern;
    const int Descriptor = mkstemps(&Name[0], static_cast<int>(suffixLength));
    if (Descriptor < 0) return "";
    // Like any file the user makes, not mkstemps' owner-only permissions.
    const mode_t Mask = umask(0);
    umask(Mask);
    if (fchmod(Descriptor, 0666 & ~Mask) != 0) {
        // Owner-only is still a usable file.
    }
    close(Descriptor);
    return Name;
}

std::string GFileSystem::MakeUniqueFolder(const std::string& pattern) {
    std::vector<char> Name(pattern.begin(), pattern.end());
    Name.push_back('\0');
    return mkdtemp(Name.data()) != nullptr ? std::string(Name.data()) : std::string();
}

bool GFileSystem::RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool GFileSystem::RemoveFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool GFileSystem::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool GFileSystem::Exchange(const std::string& one, const std::string& other) {
#ifdef RENAME_EXCHANGE
    return renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)one;
    (void)other;
    errno = ENOSYS;
    return false;
#endif
}

bool GFileSystem::HardLink(const std::string& existing, const std::string& link) {
    return linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, link.c_str(), 0) == 0;
}

GFileSystem::Replacement GFileSystem::ReplaceKeeping(const std::string& final, const std::string& temporary,
                                                     const std::string& backup) {
    // A second name for the file it replaces (a link itself, never its
    // target), so that it can be put back.
    if (!HardLink(final, backup)) return NotKept;
    if (std::rename(temporary.c_str(), final.c_str()) != 0) {
        const int Why = errno;
        unlink(backup.c_str());
        errno = Why;
        return NotMoved;
    }
    return Replaced;
}

bool GFileSystem::EnterFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string GFileSystem::Words(const std::error_code& error) { return error.message(); }

#else

namespace {

// errno from the last Windows error, and false, for the calls to return.
bool Failed() {
    errno = GFile::ErrnoOf(GetLastError());
    return false;
}

// Whether the reparse point at `wide` is a link (a symbolic link or a
// junction) rather than a file of another kind that carries one (a file
// kept in the cloud, say, which opens as a file).
bool IsLinkPoint(const std::wstring& wide) {
    WIN32_FIND_DATAW Data;
    const HANDLE Find = FindFirstFileW(wide.c_str(), &Data);
    if (Find == INVALID_HANDLE_VALUE) return false;
    FindClose(Find);
    return Data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || Data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

// What an open handle shows of `wide`, links followed: Missing when it cannot
// be opened (a dangling link).
GFileSystem::Kind KindOpened(const std::wstring& wide) {
    const HANDLE Handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) return Failed(), GFileSystem::Missing;
    GFileSystem::Kind Kind = GFileSystem::Other;
    BY_HANDLE_FILE_INFORMATION Info;
    if (GetFileType(Handle) == FILE_TYPE_DISK && GetFileInformationByHandle(Handle, &Info)) {
        Kind = (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? GFileSystem::Folder : GFileSystem::File;
    }
    CloseHandle(Handle);
    return Kind;
}

// A random letter or digit, for the X of a pattern.
char RandomLetter() {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device Device;
    return Letters[Device() % (sizeof Letters - 1)];
}

// `pattern` with its six X (before the suffix) replaced, tried until `make`
// makes a new one: the name, or empty with errno set.
template <typename Make>
std::string MakeUnique(const std::string& pattern, size_t suffixLength, Make make) {
    if (pattern.size() < suffixLength + 6 || pattern.compare(pattern.size() - suffixLength - 6, 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return "";
    }
    const size_t At = pattern.size() - suffixLength - 6;
    for (int Try = 0; Try < 100; Try++) {
        std::string Name = pattern;
        for (size_t I = At; I < At + 6; I++) Name[I] = RandomLetter();
        if (make(GFile::Widen(Name))) return Name;
        const DWORD Why = GetLastError();
        if (Why != ERROR_FILE_EXISTS && Why != ERROR_ALREADY_EXISTS) {
            errno = GFile::ErrnoOf(Why);
            return "";
        }
    }
    errno = EEXIST;
    return "";
}

}  // namespace

GFileSystem::Kind GFileSystem::KindAt(const std::string& path, bool follow) {
    const std::wstring Wide = GFile::Widen(path);
    const DWORD Attributes = GetFileAttributesW(Wide.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES) {
        // Nothing there; or something that is no file on a disk (what Wine
        // shows of a FIFO), which only an open handle tells.
        const DWORD Why = GetLastError();
        if (Why == ERROR_FILE_NOT_FOUND || Why == ERROR_PATH_NOT_FOUND) return Failed(), Missing;
        return KindOpened(Wide) == Missing ? Missing : Other;
    }
    if ((Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsLinkPoint(Wide)) return follow ? KindOpened(Wide) : Link;
    return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Folder : File;
}

bool GFileSystem::MakeFolder(const std::string& path, const std::string&) {
    return CreateDirectoryW(GFile::Widen(path).c_str(), nullptr) || Failed();
}

void GFileSystem::LikeFolder(const std::string&, const std::string&) {}

std::string GFileSystem::MakeUniqueFile(const std::string& pattern, size_t suffixLength) {
    return MakeUnique(pattern, suffixLength, [](const std::wstring& name) {
        const HANDLE Handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Handle == INVALID_HANDLE_VALUE) return false;
        CloseHandle(Handle);
        return true;
    });
}

std::string GFileSystem::MakeUniqueFolder(const std::string& pattern) {
    return MakeUnique(pattern, 0, [](const std::wstring& name) { return CreateDirectoryW(name.c_str(), nullptr) != 0; });
}

bool GFileSystem::RemoveFile(const std::string& path) {
    const std::wstring Wide = GFile::Widen(path);
    const DWORD Attributes = GetFileAttributesW(Wide.c_str());
    // A link to a folder is removed as a folder is; a read-only file goes
    // as any other does on Linux.
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((Attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            errno = EISDIR;
            return false;
        }
        return RemoveDirectoryW(Wide.c_str()) || Failed();
    }
    if (DeleteFileW(Wide.c_str())) return true;
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        SetFileAttributesW(Wide.c_str(), Attributes & ~FILE_ATTRIBUTE_READONLY) && DeleteFileW(Wide.c_str())) {
        return true;
    }
    return Failed();
}

bool GFileSystem::RemoveFolder(const std::string& path) {
    return RemoveDirectoryW(GFile::Widen(path).c_str()) || Failed();
}

bool GFileSystem::Rename(const std::string& from, const std::string& to) {
    const std::wstring From = GFile::Widen(from), To = GFile::Widen(to);
    const DWORD Moving = GetFileAttributesW(From.c_str());
    if (Moving != INVALID_FILE_ATTRIBUTES && (Moving & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const DWORD There = GetFileAttributesW(To.c_str());
        if (There != INVALID_FILE_ATTRIBUTES && (There & FILE_ATTRIBUTE_DIRECTORY) != 0 && !RemoveDirectoryW(To.c_str())) {
            return Failed();
        }
        return MoveFileExW(From.c_str(), To.c_str(), 0) || Failed();
    }
    return MoveFileExW(From.c_str(), To.c_str(), MOVEFILE_REPLACE_EXISTING) || Failed();
}

bool GFileSystem::Exchange(const std::string&, const std::string&) {
    errno = ENOSYS;
    return false;
}

bool GFileSystem::HardLink(const std::string& existing, const std::string& link) {
    if (CreateHardLinkW(GFile::Widen(link).c_str(), GFile::Widen(existing).c_str(), nullptr)) return true;
    const DWORD Why = GetLastError();
    errno = Why == ERROR_INVALID_FUNCTION || Why == ERROR_NOT_SUPPORTED ? EPERM : GFile::ErrnoOf(Why);
    return false;
}

GFileSystem::Replacement GFileSystem::ReplaceKeeping(const std::string& final, const std::string& temporary,
                                                     const std::string& backup) {
    const std::wstring Final = GFile::Widen(final), Backup = GFile::Widen(backup);
    if (ReplaceFileW(Final.c_str(), GFile::Widen(temporary).c_str(), Backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        return Replaced;
    }
    const DWORD Why = GetLastError();
    errno = GFile::ErrnoOf(Why);
    // The old file went to the backup name, the new one stayed where it
    // was: the old one goes back.
    if (Why == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) MoveFileExW(Backup.c_str(), Final.c_str(), 0);
    return Why == ERROR_UNABLE_TO_REMOVE_REPLACED ? NotKept : NotMoved;
}

bool GFileSystem::EnterFolder(const std::string& path) {
    return SetCurrentDirectoryW(GFile::Widen(path).c_str()) || Failed();
}

std::string GFileSystem::Words(const std::error_code& error) {
    if (error.category() == std::system_category()) return std::strerror(GFile::ErrnoOf(static_cast<unsigned long>(error.value())));
    return error.message();
}

#endif
