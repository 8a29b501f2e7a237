// GTilesetCutter.h -- the map's tilesets checked, their images decoded and cut into 16 x 16 cells, in the order the game's tileset holds them.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILESETCUTTER_H
#define WENDRAKE_TOOLS_IMPORT_GTILESETCUTTER_H

#include <cstdint>
#include <vector>

#include "tools/import/GTiledFiles.h"
#include "tools/import/GTiledMap.h"

// Everything about a tileset the game cannot use is refused with a GToolError
// naming its file: tiles other than 16 x 16, an image collection, negative
// margin or spacing, an image too small, too large or not an image, two
// tilesets of one firstgid, more cells than the game's tileset holds.
class GTilesetCutter {
public:
    static constexpr int CellPixels = 16 * 16;

    // One tileset as the builder uses it.
    struct Set {
        const GTiledTileset* Source = nullptr;
        long long Columns = 0;    ///< tiles a row of its image holds
        long long Count = 0;      ///< its tiles
        long long FirstCell = 0;  ///< the game tileset's cell of its tile 0
    };

    // The map's tilesets in firstgid order, their images read through
    // `files`; `cells` gets every tile's pixels as 0xAARRGGBB, CellPixels a
    // cell, the tilesets' cells one after the other. Margin and spacing are
    // honoured as Tiled lays them out.
    static std::vector<Set> Cut(const GTiledMap& map, const GTiledFiles& files, std::vector<std::uint32_t>& cells);
};

#endif
