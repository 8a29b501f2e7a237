// GWorldPlan.h -- lays out the shipped world tile by tile and writes its area and map files.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GWORLDPLAN_H
#define WENDRAKE_TOOLS_WORLDGEN_GWORLDPLAN_H

#include <string>
#include <vector>

#include "world/GMap.h"
#include "world/GTile.h"

// The world as one grid of Size * 40 tiles a side; Write cuts it into maps.
class GWorldPlan {
public:
    static constexpr int Size = 4;                 // maps per side
    static constexpr int Tiles = Size * MapTiles;  // tiles per side of the world

    static GWorldPlan Build();

    // OUTDIR/Maps/test.area naming ./Maps/tileset.bmp and the maps
    // OUTDIR/Maps/ROW-COLUMN.map (GWorldLayout's names).
    bool Write(const std::string& outDir) const;

    const GTile& At(int tx, int ty) const { return Grid[static_cast<size_t>(ty * Tiles + tx)]; }

private:
    std::vector<GTile> Grid;  ///< Tiles x Tiles, row-major, world tile coordinates
};

#endif
