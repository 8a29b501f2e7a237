// GToolError.h -- the one failure the programs that read and write a world's files report: which file, and what is wrong with it.
#ifndef WENDRAKE_SUPPORT_GTOOLERROR_H
#define WENDRAKE_SUPPORT_GTOOLERROR_H

#include <stdexcept>
#include <string>

// Thrown anywhere in the importer and the exporter, and by the staged
// writers (GStagedFolder, GWorldWriter); the tools' main prints
// "PROGRAM: <File>: <what>" and exits 1. File is the file at fault (a map, an
// external tileset, an image or an output file), as the user named it or as
// the file naming it resolves it.
class GToolError : public std::runtime_error {
public:
    GToolError(const std::string& file, const std::string& what)
        : std::runtime_error(what), File(file) {}

    std::string File;  ///< the file the message is about
};

#endif
