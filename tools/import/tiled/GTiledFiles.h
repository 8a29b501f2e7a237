// GTiledFiles.h -- where the importer gets the bytes of the files a Tiled map names: the disk, or files given some other way.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDFILES_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDFILES_H

#include <string>

// The readers and the builder read every file (the map, its external
// tilesets, their images) through one of these, and nothing else, so that
// the importer runs on files held in memory as well as on a folder. This
// class reads the disk; a subclass may read from anywhere else, naming files
// as paths all the same (resolved as Resolve does). Failures are GToolErrors
// naming the file.
class GTiledFiles {
public:
    virtual ~GTiledFiles() = default;

    // The disk, for everyone who has no other files.
    static const GTiledFiles& Disk();

    // Whether `file` can be read; `why` says why not ("it is a folder", "not
    // a regular file", or the system's reason).
    virtual bool Readable(const std::string& file, std::string& why) const;

    // The whole of `file` as bytes. Only regular files are read, opened
    // without waiting (platform/GFile: a FIFO or a device is refused at
    // once), and only so much of them (MaxFileBytes; a file that reports size
    // 0, as the kernel's own files do, at most GFiles::SizeZeroLimit), so that
    // no path can hang the importer or fill its memory.
    virtual std::string Read(const std::string& file) const;

    // At most the first `bytes` bytes of `file`, opened and refused as Read
    // opens and refuses it, however large the file is: for a file whose
    // first bytes say how much of it is worth reading.
    virtual std::string ReadStart(const std::string& file, unsigned long long bytes) const;

    // `path` as written in `fromFile`: relative paths are relative to that
    // file's folder.
    static std::string Resolve(const std::string& fromFile, const std::string& path);

    // The refusal of a file `namer` names as `written` (resolved: `file`),
    // which cannot be read for `why`: "island.tmx names beach.tsx: No such
    // file or directory", with where it was looked for where that differs.
    static std::string Names(const std::string& namer, const std::string& written, const std::string& file,
                             const std::string& why);

    // Larger files are refused unread: a 2560 x 2560 map of several CSV
    // layers fits easily.
    static constexpr unsigned long long MaxFileBytes = 1ULL << 30;

protected:
    // The refusal of a file of `bytes` bytes, more than MaxFileBytes.
    static std::string TooLarge(unsigned long long bytes);
};

#endif
