// GWorldBuilder.h -- turn a Tiled map into the game's world: check it, cut its tileset, stack its layers, place it, write its cells.
#ifndef WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H
#define WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H

#include "GTiledMap.h"
#include "GWorld.h"

// Everything the game cannot show is refused here with a GToolError, before
// a single file is written; what it shows otherwise (empty cells, animated
// tiles, a start it cannot honour) becomes a warning in the result, and what
// it has no use for a line in Skipped.
class GWorldBuilder {
public:
    struct Options {
        // The global tile id of the map's own tile that fills the world around
        // a map smaller than it; 0 for a plain dark cell added to the tileset.
        long long FillGid = 0;
    };

    static GWorld Build(const GTiledMap& map, const Options& options);

    // The colour of the plain dark cell (0xRRGGBB).
    static constexpr std::uint32_t FillColour = 0x181818;
};

#endif
