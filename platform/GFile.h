// GFile.h -- opening a file for reading without ever waiting on a FIFO or a device; on Windows, UTF-8 paths through the wide calls.
#ifndef WENDRAKE_PLATFORM_GFILE_H
#define WENDRAKE_PLATFORM_GFILE_H

#include <cstdio>
#include <string>

// Every file the game and its tools read goes through here. A plain fopen of
// a FIFO waits in open() for a writer that may never come, a terminal or a
// device can wait or never end, and no signal gets the game out of there; so
// the file is opened without blocking, and only what a world can hold is
// accepted: regular files and, as fopen always allowed, folders (which open
// and read as nothing, so a map path that names a folder still loads an empty
// map). A FIFO, a device or a socket simply cannot be opened.
//
// Paths are UTF-8 everywhere. On Windows, whose narrow calls take the ANSI
// code page instead, every path goes through the wide calls (Widen), and
// errno says what Windows' error code said, so that a message built with
// strerror has the same words as on Linux.
class GFile {
public:
    // fopen(path, mode) for a mode that reads ("r", "rb"), but null for
    // anything but a regular file or a folder (errno ENXIO), or for a folder
    // too when `folders` is false (errno EISDIR), and without waiting for
    // anything while it opens. A file that reports size 0 (an empty file, or
    // one of the kernel's own such as /proc/kmsg, which could wait for data
    // for ever) is left non-blocking, so that a read that would wait ends as
    // an error instead; every other file reads as usual. On Windows the
    // stream is always binary, so that a file reads byte for byte as on
    // Linux (a text stream there would drop carriage returns and end at a
    // Ctrl+Z), and a device name ("CON", "NUL", "COM1", in any folder) or a
    // pipe is refused as a device is.
    static std::FILE* OpenForReading(const char* path, const char* mode = "r", bool folders = true);

    // fopen(path, mode) for writing ("wb"), the path UTF-8 on every system.
    static std::FILE* OpenForWriting(const char* path, const char* mode);

#ifdef _WIN32
    // UTF-8 to the UTF-16 of Windows' wide calls and back. Bytes that are no
    // UTF-8 become U+FFFD, as Windows converts them.
    static std::wstring Widen(const std::string& utf8);
    static std::string Narrow(const std::wstring& wide);
    // The errno value for a Windows error code (GetLastError): ENOENT for a
    // missing file or folder, EACCES for a refusal, ... EIO for the rest.
    static int ErrnoOf(unsigned long windowsError);
#endif
};

#endif
