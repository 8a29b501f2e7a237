// GWorld.h -- an imported world in memory: the game's area file, map files and tileset, ready to write.
#ifndef WENDRAKE_TOOLS_IMPORT_GWORLD_H
#define WENDRAKE_TOOLS_IMPORT_GWORLD_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/import/GPlacement.h"
#include "tools/common/GSourceRecord.h"
#include "world/GTile.h"

// File names are relative to the folder the game runs in ("Maps/0-1.map");
// the area file names them as the game resolves them ("./Maps/0-1.map").
struct GWorld {
    struct File {
        std::string Name;
        std::string Text;
    };

    int Size = 0;                              ///< maps per side
    std::vector<File> Maps;                    ///< Size x Size map files, row-major
    File Area;                                 ///< Maps/test.area
    std::string TilesetName;                   ///< Maps/tileset.bmp
    int TilesetWidth = 0;                      ///< pixels, a multiple of 16
    int TilesetHeight = 0;                     ///< pixels, a multiple of 16
    std::vector<std::uint32_t> TilesetPixels;  ///< 0xRRGGBB, row-major
    int CellCount = 0;                         ///< tileset cells holding a tile (the last row may have blank cells after them)
    std::vector<std::string> Warnings;         ///< what the game shows otherwise than Tiled does
    std::vector<std::string> Skipped;          ///< what the map holds that the game has no use for, one line each
    std::vector<std::string> Notes;            ///< how the map was placed and stacked, for the user to know
    GSourceRecord Source;                      ///< where each cell came from in the map (Maps/source.json)
    std::vector<GTile> Cells;                  ///< every cell of the world, Size x 40 a side, row-major
    GPlacement Placement;                      ///< where the map lies in the world, and at what scale
};

#endif
