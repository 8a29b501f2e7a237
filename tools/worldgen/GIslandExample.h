// GIslandExample.h -- the island example for map makers: a Tiled map of a sea, a beach and piers, its external tileset with Tiled's collision on its water and walkable piers, and the tileset image cut from the shipped tileset's cells.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GISLANDEXAMPLE_H
#define WENDRAKE_TOOLS_WORLDGEN_GISLANDEXAMPLE_H

#include <string>

#include "support/GStagedFolder.h"
#include "tools/worldgen/GCanvas.h"

// Written under examples/island/ as a map maker would save it from Tiled, in
// both of its formats: island.tmx on beach.tsx, island.tmj on beach.tsj, both
// on beach.png. The water tiles carry a full-tile rectangle drawn in Tiled's
// collision editor, the pier tiles "collides" = false, the rocks a
// rectangle too; sand, grass and flowers say nothing. The sea layer leaves
// out the land, the piers lie over water.
class GIslandExample {
public:
    static constexpr const char* Folder = "examples/island";

    // Stage every file into `out` (the examples/island folder), from the
    // shipped tileset's picture `tileset`.
    static void Stage(const GCanvas& tileset, GStagedFolder& out);
};

#endif
