// GWorldBuilder.h -- turn a Tiled map into the game's world: check it, cut its tileset, write its cells.
#ifndef WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H
#define WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H

#include "GTiledMap.h"
#include "GWorld.h"

// Everything the game cannot show is refused here with a GImportError, before
// a single file is written; what it can show differently (flipped tiles, empty
// cells) becomes a warning in the result.
class GWorldBuilder {
public:
    static GWorld Build(const GTiledMap& map);
};

#endif
