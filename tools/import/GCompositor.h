// GCompositor.h -- a stack of tiles drawn into one 16 x 16 cell as Tiled draws it: flipped, each layer at its opacity, over black.
#ifndef WENDRAKE_TOOLS_IMPORT_GCOMPOSITOR_H
#define WENDRAKE_TOOLS_IMPORT_GCOMPOSITOR_H

#include <cstdint>
#include <vector>

#include "tools/import/GCellStack.h"

class GCompositor {
public:
    // The offset in a cell of the source pixel shown at (x, y) with Tiled's
    // flips: the diagonal flip (x and y swapped) first, then the horizontal,
    // then the vertical.
    static int FlippedPixel(int x, int y, std::uint32_t flips);

    // `stack` drawn bottom to top over black into `out` (256 pixels,
    // 0xRRGGBB): each pixel blended by its own alpha times its layer's
    // opacity. `cells` holds the tileset's cells, 256 pixels 0xAARRGGBB each.
    // A single opaque tile comes out as its pixels over black.
    static void Composite(const std::vector<GDrawnTile>& stack, const std::vector<std::uint32_t>& cells, std::uint32_t* out);
};

#endif
