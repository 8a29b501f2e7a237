// GTileLookup.h -- which tile of which tileset a global tile id names, which cell the game draws for it, what kind of ground it is and what it says about blocking.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILELOOKUP_H
#define WENDRAKE_TOOLS_IMPORT_GTILELOOKUP_H

#include <cstdint>
#include <vector>

#include "tools/import/GCellStack.h"
#include "tools/import/GTilesetCutter.h"

// Built on the cut tilesets. A tile's kind is its "kind" property (0, 1 or 2,
// refused otherwise with a GToolError naming the tileset's file), or ordinary
// ground where it has none. What it says about blocking is its "kind" where
// it has one (2 blocking, 1 walkable, 0 nothing: the game does not draw it),
// else its true or false "collides" (or "solid", "blocked", "collision"),
// else whether it has collision shapes (a rectangle, ellipse, polygon or
// line; points aside). The kind and the property speak for the whole tile;
// shapes block the tile's cells (a tile is TileCells x TileCells of the
// game's cells) whose centres they cover, and where they cover no cell's
// centre (a small shape, a line), the cells they touch (any of whose pixels'
// centres they cover), or else all of them: a 16-pixel tile at scale 1 is one
// cell, which any shape blocks.
class GTileLookup {
public:
    // `tileCells`: cells a side of one tile of every set.
    GTileLookup(const std::vector<GTilesetCutter::Set>& sets, long long tileCells);

    // A tile of one of the tilesets.
    struct Tile {
        const GTilesetCutter::Set* Set = nullptr;
        long long Local = 0;  ///< its id in that tileset
    };

    // The tile `gid` (flags already removed) names; false when no tileset holds it.
    bool Find(std::uint32_t gid, Tile& tile) const;
    // The tile of its tileset drawn for it: itself, or its animation's first
    // frame (`animated`); false when that frame is not in the tileset.
    static bool ShownTile(const Tile& tile, long long& local, bool& animated);
    // The game tileset's cell drawn for its cell (subX, subY): ShownTile's.
    static bool DrawnCell(const Tile& tile, std::uint32_t& cell, bool& animated, long long subX = 0, long long subY = 0);
    // Its kind: TileKindEmpty, TileKindOrdinary or TileKindBlocking.
    int Kind(const Tile& tile) const;
    // What it says about blocking in its cell (subX, subY), counted in
    // cells from its top-left as drawn unflipped.
    GTileWord Word(const Tile& tile, long long subX = 0, long long subY = 0) const;
    // What it says is said by its collision shapes, cell by cell.
    bool ByShapes(const Tile& tile) const;
    // It blocks by collision shapes that leave part of the cells they block uncovered.
    bool PartlyCovered(const Tile& tile) const;

private:
    struct Own {
        int Kind = TileKindOrdinary;
        GTileWord Word = GTileWord::None;
        bool Partly = false;
        std::vector<char> Cells;  ///< by shapes: per cell, row-major, whether it blocks; empty when Word speaks for all
    };
    const Own& Of(const Tile& tile) const;

    const std::vector<GTilesetCutter::Set>& Sets;  ///< in firstgid order
    long long TileCells = 1;
    std::vector<std::vector<Own>> Tiles;  ///< per set, per tile
};

#endif
