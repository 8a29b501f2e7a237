// GTilesetArt.h -- paints the shipped tileset, cell by cell, from the generator's own palette.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GTILESETART_H
#define WENDRAKE_TOOLS_WORLDGEN_GTILESETART_H

#include "tools/worldgen/GCanvas.h"

// The tileset picture: GCellSet::Columns x GCellSet::Rows cells of 16 x 16
// pixels, each at the place GCellSet gives it.
class GTilesetArt {
public:
    static GCanvas Paint();
};

#endif
