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
// line; points aside), which block the whole tile.
class GTileLookup {
public:
    explicit GTileLookup(const std::vector<GTilesetCutter::Set>& sets);

    // A tile of one of the tilesets.
    struct Tile {
        const GTilesetCutter::Set* Set = nullptr;
        long long Local = 0;  ///< its id in that tileset
    };

    // The tile `gid` (flags already removed) names; false when no tileset holds it.
    bool Find(std::uint32_t gid, Tile& tile) const;
    // The game tileset's cell drawn for it: its own, or its animation's first
    // frame (`animated`); false when that frame is not in the tileset.
    static bool DrawnCell(const Tile& tile, std::uint32_t& cell, bool& animated);
    // Its kind: TileKindEmpty, TileKindOrdinary or TileKindBlocking.
    int Kind(const Tile& tile) const;
    // What it says about blocking.
    GTileWord Word(const Tile& tile) const;
    // It blocks by collision shapes that leave part of it uncovered.
    bool PartlyCovered(const Tile& tile) const;

private:
    struct Own {
        int Kind = TileKindOrdinary;
        GTileWord Word = GTileWord::None;
        bool Partly = false;
    };
    const Own& Of(const Tile& tile) const;

    const std::vector<GTilesetCutter::Set>& Sets;  ///< in firstgid order
    std::vector<std::vector<Own>> Tiles;           ///< per set, per tile
};

#endif
