// GTiledFiles.h -- where the importer gets the bytes of the files a Tiled map names: the disk, or files given some other way.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEDFILES_H
#define WENDRAKE_TOOLS_IMPORT_GTILEDFILES_H

#include <SDL.h>

#include <cstddef>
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

    // The whole of `file` as bytes. Only regular files are read, and only so
    // much of them (MaxFileBytes), so that a path such as /dev/zero or a named
    // pipe can neither hang the importer nor fill its memory.
    virtual std::string Read(const std::string& file) const;

    // Up to the first `bytes` bytes of `file` (fewer when it is shorter; none
    // when it cannot be read), for a look at an image's header.
    virtual std::string Head(const std::string& file, size_t bytes) const;

    // An image file decoded by SDL_image (as its IMG_Load does: the format by
    // the file's contents, or its extension where they do not tell); null,
    // with IMG_GetError saying why, when it does not decode. The caller frees it.
    virtual SDL_Surface* LoadImage(const std::string& file) const;

    // `path` as written in `fromFile`: relative paths are relative to that
    // file's folder.
    static std::string Resolve(const std::string& fromFile, const std::string& path);

    // Larger files are refused unread: a 2560 x 2560 map of several CSV
    // layers fits easily.
    static constexpr unsigned long long MaxFileBytes = 1ULL << 30;

protected:
    // The refusal of a file of `bytes` bytes, more than MaxFileBytes.
    static std::string TooLarge(unsigned long long bytes);
};

#endif
