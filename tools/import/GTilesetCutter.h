// GTilesetCutter.h -- the map's tilesets checked, their images decoded, scaled and cut into 16 x 16 cells, in the order the game's tileset holds them.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILESETCUTTER_H
#define WENDRAKE_TOOLS_IMPORT_GTILESETCUTTER_H

#include <cstdint>
#include <vector>

#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"

// Everything about a tileset the game cannot use is refused with a GToolError
// naming its file: tiles of another size than the map's, an image
// collection, negative margin or spacing, an image too small, too large or
// not an image, two tilesets of one firstgid, more cells than the game's
// tileset holds. Each tile, drawn at the import's scale (every pixel `scale`
// x `scale`, nearest neighbour), is TileCells x TileCells cells; a tileset
// of tiles larger than one cell keeps its tiles' cells together, its image
// laid out cell for cell, so that the game's tileset shows it as it was.
class GTilesetCutter {
public:
    static constexpr int CellPixels = 16 * 16;

    // One tileset as the builder uses it.
    struct Set {
        const GTiledTileset* Source = nullptr;
        long long Columns = 0;    ///< tiles a row of its image holds
        long long Count = 0;      ///< its tiles
        long long FirstCell = 0;  ///< the game tileset's first cell
        long long TileCells = 1;  ///< cells a side of one of its tiles
        long long Cells = 0;      ///< the game tileset's cells it takes

        // The game tileset's cell of tile `local`'s cell (subX, subY), counted
        // in cells from the tile's top-left.
        long long CellOf(long long local, long long subX, long long subY) const;
    };

    // The map's tilesets in firstgid order, their images read through
    // `files` and drawn at `scale`; `cells` gets every cell's pixels as
    // 0xAARRGGBB, CellPixels a cell, the tilesets' cells one after the other.
    // Margin and spacing are honoured as Tiled lays them out.
    static std::vector<Set> Cut(const GTiledMap& map, int scale, const GTiledFiles& files, std::vector<std::uint32_t>& cells);
};

#endif
