// GImportError.h -- the one failure the importer reports: which file, and what is wrong with it.
#ifndef WENDRAKE_TOOLS_IMPORT_GIMPORTERROR_H
#define WENDRAKE_TOOLS_IMPORT_GIMPORTERROR_H

#include <stdexcept>
#include <string>

// Thrown anywhere in the importer; main prints "wendrake-import: <File>: <what>"
// and exits 1. File is the file at fault (the map, an external tileset, an image
// or an output file), as the user named it or as the map resolves it.
class GImportError : public std::runtime_error {
public:
    GImportError(const std::string& file, const std::string& what)
        : std::runtime_error(what), File(file) {}

    std::string File;  ///< the file the message is about
};

#endif
