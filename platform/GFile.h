// GFile.h -- opening a file for reading without ever waiting on a FIFO or a device.
#ifndef WENDRAKE_PLATFORM_GFILE_H
#define WENDRAKE_PLATFORM_GFILE_H

#include <cstdio>

// Every file the game and its tools read goes through here. A plain fopen of
// a FIFO waits in open() for a writer that may never come, a terminal or a
// device can wait or never end, and no signal gets the game out of there; so
// the file is opened without blocking, and only what a world can hold is
// accepted: regular files and, as fopen always allowed, folders (which open
// and read as nothing, so a map path that names a folder still loads an empty
// map). A FIFO, a device or a socket simply cannot be opened.
class GFile {
public:
    // fopen(path, mode) for a mode that reads ("r", "rb"), but null for
    // anything but a regular file or a folder (errno ENXIO), or for a folder
    // too when `folders` is false (errno EISDIR), and without waiting for
    // anything while it opens. A file that reports size 0 (an empty file, or
    // one of the kernel's own such as /proc/kmsg, which could wait for data
    // for ever) is left non-blocking, so that a read that would wait ends as
    // an error instead; every other file reads as usual.
    static std::FILE* OpenForReading(const char* path, const char* mode = "r", bool folders = true);
};

#endif
