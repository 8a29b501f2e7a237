// GWorldFiles.h -- an imported world's cells as the game's files: the map files cut from them and the area file naming them.
#ifndef WENDRAKE_TOOLS_IMPORT_GWORLDFILES_H
#define WENDRAKE_TOOLS_IMPORT_GWORLDFILES_H

#include <vector>

#include "tools/import/GWorld.h"
#include "world/GTile.h"

// Named as GWorldLayout names a world the tools write; the texts are
// GMapWriter's and GAreaWriter's, as GWorldWriter writes them.
class GWorldFiles {
public:
    // `world`'s Size, Maps (row-major), TilesetName and Area for `cells`:
    // size x 40 world tiles a side, row-major.
    static void Make(const std::vector<GTile>& cells, int size, GWorld& world);
};

#endif
