// GTiledMemoryFiles.h -- files held in memory, by path, for an import that reads no folder.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDMEMORYFILES_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDMEMORYFILES_H

#include <map>
#include <string>

#include "tools/import/tiled/GTiledFiles.h"

// A map, its tilesets and their images given as bytes under the paths the
// map names them by (after GTiledFiles::Resolve: "maps/../tiles.png" is
// "tiles.png"). A path not given cannot be read.
class GTiledMemoryFiles : public GTiledFiles {
public:
    void Add(const std::string& path, const std::string& bytes);

    bool Readable(const std::string& file, std::string& why) const override;
    std::string Read(const std::string& file) const override;
    std::string ReadStart(const std::string& file, unsigned long long bytes) const override;

private:
    std::map<std::string, std::string> Files;
};

#endif
