// GPlacement.h -- where a Tiled map lies in the game's world: its scale in the game's cells, moved (or cropped) for its start object, the world's size in maps, and the blocking fill around it.
#ifndef WENDRAKE_TOOLS_IMPORT_GPLACEMENT_H
#define WENDRAKE_TOOLS_IMPORT_GPLACEMENT_H

#include <functional>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledMap.h"
#include "world/GTile.h"

// Each map pixel becomes Scale x Scale world pixels, so that a map tile of
// T pixels is TileCells = T x Scale / 16 game cells a side. The player always
// begins with its box's top-left at one world cell (GWorldLayout's start
// box); the map can only be moved right and down to bring its start object's
// cell there, or, with cropToStart, lose the columns and rows of tiles before
// the start that keep it from getting there. The world is the fewest whole
// maps a side that hold the map so placed; whatever of it the map does not
// cover is filled with blocking cells, so that it stays closed. "Cells" are
// world tiles of 16 x 16 world pixels throughout.
class GPlacement {
public:
    // The scale at which `map`'s tiles make whole cells: `asked` (1 to
    // MaxScale), or, for 0, the smallest that does. Every other map is
    // refused (a GToolError naming the map and what would work).
    static int ScaleOf(const GTiledMap& map, int asked);

    // The placement of `map` at `scale` (as ScaleOf gives it); what cannot
    // be honoured about its start objects goes into `warnings`, what was
    // cropped into `notes`. A map too large for the game once placed is
    // refused (a GToolError naming the map).
    static GPlacement Of(const GTiledMap& map, int scale, bool cropToStart, std::vector<std::string>& warnings,
                         std::vector<std::string>& notes);

    static constexpr int MaxScale = 4;
    // The largest map tile the importer takes, pixels a side.
    static constexpr long long MaxTilePixels = 1024;

    int Scale = 1;                        ///< world pixels a side of one map pixel
    long long TilePixels = 16;            ///< the map's tiles, pixels a side
    long long TileCells = 1;              ///< world cells a side of one map tile
    long long CropLeft = 0, CropTop = 0;  ///< map tiles left out before the start (cropToStart)
    long long Left = 0, Top = 0;          ///< the world cell of the first kept map tile's top-left cell
    long long Width = 0, Height = 0;      ///< world cells the kept map tiles cover
    long long Size = 1;                   ///< maps per side of the world
    bool HasStart = false;                ///< a start object inside the map placed the map
    bool StartHonoured = true;            ///< the player begins at it (false: it lies too far in)

    long long Side() const;  ///< world cells a side
    // The world is larger than the map: there is fill.
    bool Padded() const;
    // World cell (x, y) is one of the map's.
    bool Covers(long long x, long long y) const;
    // The map tile under world cell (x, y), which Covers, and that cell's
    // place in the tile (0 to TileCells - 1 each way).
    void TileOf(long long x, long long y, long long& column, long long& row, long long& subX, long long& subY) const;
    // The map tiles kept, across and down.
    long long Columns() const { return Width / TileCells; }
    long long Rows() const { return Height / TileCells; }

    // Every cell of `world` (Side() x Side(), row-major) that the map does
    // not cover becomes one of `tile`'s cells (TileCells x TileCells of them,
    // row-major; its pattern repeats from the map's first tile), as blocking
    // (--fill).
    void Fill(std::vector<GTile>& world, const std::vector<int>& tile) const;
    // Every cell the map does not cover continues the map outward: a copy of
    // the same place in the map's nearest outermost tile, as blocking; where
    // that place draws nothing (`blank`, per world cell), `blankIndex`.
    void Continue(std::vector<GTile>& world, const std::vector<char>& blank, int blankIndex) const;
    // Continue would draw a blank place somewhere.
    bool ContinuesBlank(const std::vector<char>& blank) const;

    // World cell (x, y) is on the world's outermost ring: the player's box
    // cannot leave a world whose ring blocks.
    bool OnRing(long long x, long long y) const;

private:
    // Each cell the map does not cover (`at`, row-major in the world) with
    // the covered cell it continues (`from`), until `visit` returns false.
    void ForEachFilled(const std::function<bool(size_t at, size_t from)>& visit) const;
};

#endif
