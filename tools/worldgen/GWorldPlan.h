// GWorldPlan.h -- lays out the shipped world tile by tile.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GWORLDPLAN_H
#define WENDRAKE_TOOLS_WORLDGEN_GWORLDPLAN_H

#include <vector>

#include "world/GMap.h"
#include "world/GTile.h"

// The world as one grid of Size * 40 tiles a side, which GWorldWriter cuts
// into its maps (GWorldLayout's names).
class GWorldPlan {
public:
    static constexpr int Size = 4;                 // maps per side
    static constexpr int Tiles = Size * MapTiles;  // tiles per side of the world

    static GWorldPlan Build();

    // Every tile, row-major in world tile coordinates.
    const std::vector<GTile>& AllTiles() const { return Grid; }

    const GTile& At(int tx, int ty) const { return Grid[static_cast<size_t>(ty * Tiles + tx)]; }

private:
    std::vector<GTile> Grid;  ///< Tiles x Tiles, row-major, world tile coordinates
};

#endif
