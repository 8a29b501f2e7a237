// GAreaSource.h -- where each map path and each cell of a world lies in the game's own files, read again with the game's readers.
#ifndef WENDRAKE_TOOLS_EXPORT_GAREASOURCE_H
#define WENDRAKE_TOOLS_EXPORT_GAREASOURCE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/GSourceText.h"

// Locations are "file:line:column" (1-based), as wendrake-check gives them.
// Read after the game's loader took the same area, so that every path the
// area names can be opened.
class GAreaSource {
public:
    explicit GAreaSource(const std::string& areaFile);

    // Map `id`'s path as the game read it.
    struct MapPath {
        std::string Path;
        bool Reused = false;  ///< the area file had run out of paths: the game loaded the last one again
        long At = 0;          ///< offset of the path in the area file (for a reused one, of the last path read)
    };
    const std::vector<MapPath>& Paths() const { return MapPaths; }

    // What the game's map reader made of each of a map file's 1600 cells.
    struct CellRead {
        long At = 0;     ///< offset of the cell's first character (the file's end for cells past it)
        long End = 0;    ///< offset of the first character the scan did not use
        int Result = 0;  ///< fscanf's result: 2 for a whole cell, 1 or 0 when misread, EOF past the end
    };
    const std::vector<CellRead>& Cells(const std::string& path) const { return Files.at(path).Cells; }

    std::string InArea(long offset) const;                          ///< a place in the area file
    std::string InMap(const std::string& path, long offset) const;  ///< a place in a map file
    long TilesetAt() const { return TilesetOffset; }                ///< offset of the tileset path
    // A misread cell as written, up to the end of the word the scan stopped in
    // ("3 :2"), for messages.
    std::string CellText(const std::string& path, const CellRead& cell) const;

private:
    struct MapFile {
        std::unique_ptr<GSourceText> Text;
        std::vector<CellRead> Cells;
    };
    std::string AreaFile;
    std::unique_ptr<GSourceText> AreaText;
    long TilesetOffset = 0;
    std::vector<MapPath> MapPaths;
    std::map<std::string, MapFile> Files;
};

#endif
