// GFiles.h -- whole files in and out as bytes, the folders on the way to them, and what a file name ends in.
#ifndef WENDRAKE_SUPPORT_GFILES_H
#define WENDRAKE_SUPPORT_GFILES_H

#include <cstddef>
#include <string>

class GFiles {
public:
    // Most bytes Read takes from a file that reports size 0, whatever
    // `limit` says: the kernel's files report 0, and some never end.
    static constexpr size_t SizeZeroLimit = 16 * 1024 * 1024;

    // The bytes of `path`, at most `limit` of them; empty when it cannot be
    // read. A FIFO or a device is not read at all (platform/GFile), since it
    // may wait or never end.
    static std::string Read(const std::string& path, size_t limit = static_cast<size_t>(-1));

    // Replace `path` with `bytes`; false when it cannot be written whole.
    static bool Write(const std::string& path, const std::string& bytes);

    // Make the folders that `path` would lie in; false when that fails.
    static bool MakeParents(const std::string& path);

    // Whether `path` ends in `extension` (lower case, with its dot: ".png"),
    // in any case: "World.PNG" does.
    static bool HasExtension(const std::string& path, const std::string& extension);

    // The folder this program's executable lies in, through any symbolic
    // links to it (from /proc/self/exe; on Windows, the path it was started
    // from); empty, with `why` set, when the system does not say.
    static std::string ProgramFolder(std::string& why);
};

#endif
