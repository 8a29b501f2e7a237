// GFileSystem.h -- the file system calls the tools make, on UTF-8 paths: one form on POSIX systems, one on Windows (the wide calls), with the same behaviour and errno.
#ifndef WENDRAKE_SUPPORT_GFILESYSTEM_H
#define WENDRAKE_SUPPORT_GFILESYSTEM_H

#include <filesystem>
#include <string>
#include <system_error>

// The writers of worlds and the tools call these instead of the POSIX calls
// they stand for, so that each has one Windows form. Every path is UTF-8;
// every failure returns false (or an empty name) with errno set as the
// POSIX call would set it, so that strerror gives the same words on Windows
// (platform/GFile's ErrnoOf).
class GFileSystem {
public:
    // A std::filesystem path from UTF-8 (on Windows a narrow string is not
    // taken as UTF-8 there), and a path's UTF-8 text.
    static std::filesystem::path Path(const std::string& utf8);
    static std::string Text(const std::filesystem::path& path);

    enum Kind {
        Missing,  ///< nothing there (or it cannot be looked at)
        File,     ///< a regular file
        Folder,
        Link,   ///< a symbolic link (on Windows also a junction), when not followed
        Other,  ///< a FIFO, a device, a socket
    };
    // What is at `path`: the link itself unless `follow` (lstat, stat).
    static Kind KindAt(const std::string& path, bool follow = false);

    // mkdir: a folder with the permissions of the folder `like` (empty: as
    // any folder the user makes, the umask applied). Windows has no such
    // permissions: `like` changes nothing there.
    static bool MakeFolder(const std::string& path, const std::string& like = "");
    // Gives `path`, a folder, the permissions of `like` (as MakeFolder).
    static void LikeFolder(const std::string& path, const std::string& like);
    // mkstemps and mkdtemp: `pattern` ends in XXXXXX and then `suffixLength`
    // characters; the X are replaced until the name is new, and the file (with
    // the permissions of any file the user makes, not owner-only) or folder
    // (owner-only) is made. The name, or empty.
    static std::string MakeUniqueFile(const std::string& pattern, size_t suffixLength);
    static std::string MakeUniqueFolder(const std::string& pattern);

    // unlink (a link itself, never what it leads to) and rmdir (an empty folder).
    static bool RemoveFile(const std::string& path);
    static bool RemoveFolder(const std::string& path);
    // rename: a file onto a file replaces it in one step; a folder onto an
    // empty folder takes its place (Windows moves a folder only onto nothing:
    // the empty one is removed first).
    static bool Rename(const std::string& from, const std::string& to);
    // renameat2 with RENAME_EXCHANGE: the two swap names in one step. Where
    // the system cannot (a C library without the call, as the browser
    // build's, an older kernel or file system, and Windows, which can
    // exchange no two folders), false with errno EINVAL, ENOSYS or ENOTSUP.
    static bool Exchange(const std::string& one, const std::string& other);
    // link: a second name for the file `existing` (a link itself, not what
    // it leads to). A file system without such names (FAT) fails with EPERM,
    // as Linux says of one.
    static bool HardLink(const std::string& existing, const std::string& link);

    // `temporary` in the place of `final`, a file that exists, with `backup`
    // (a name that does not exist) left naming the file `final` was: a second
    // name made first and then the rename (POSIX), or ReplaceFile (Windows,
    // where it works on every file system). On failure nothing has changed
    // and no backup is left.
    enum Replacement {
        Replaced,
        NotKept,   ///< the old file could not be given the backup name
        NotMoved,  ///< the temporary could not take its place
    };
    static Replacement ReplaceKeeping(const std::string& final, const std::string& temporary, const std::string& backup);

    // chdir.
    static bool EnterFolder(const std::string& path);

    // The message of an error std::filesystem reports, in the words strerror
    // gives on Linux (on Windows its own would be the system's sentences).
    static std::string Words(const std::error_code& error);
};

#endif
