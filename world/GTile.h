// GTile.h -- one tile of a map: which tileset cell to draw and what kind of ground it is, and the game's rules for both.
#ifndef WENDRAKE_WORLD_GTILE_H
#define WENDRAKE_WORLD_GTILE_H

constexpr int TileSize = 16;  // pixels per tile side

// Tile kinds. Any value other than 0 and 2 is ordinary ground.
constexpr int TileKindEmpty = 0;     // never drawn, never blocks
constexpr int TileKindOrdinary = 1;  // drawn, walkable
constexpr int TileKindBlocking = 2;  // drawn, stops movement

// A plain value record; a map holds 1600 of them. The rules below are the
// only place the game decides what a kind means: GEntity::TileAllows and
// GMap::Render ask them, and so does every tool, so that a new kind is a
// change here.
struct GTile {
    int TileIndex = 0;  ///< tileset cell, numbered left to right, then top to bottom
    int TileKind = 0;   ///< TileKindEmpty, TileKindBlocking, or anything else for ordinary

    // Stops the player's box.
    bool Blocks() const { return TileKind == TileKindBlocking; }
    // Never drawn, whatever its index.
    bool IsEmpty() const { return TileKind == TileKindEmpty; }
    // Its index names one of a tileset's `tilesetCells` cells (GMap::TilesetCells).
    bool NamesCell(int tilesetCells) const { return TileIndex >= 0 && TileIndex < tilesetCells; }
    // Drawn from such a tileset: not empty, and an index naming a cell; the
    // game draws any other tile as nothing, leaving what the display held.
    bool Drawn(int tilesetCells) const { return !IsEmpty() && NamesCell(tilesetCells); }
    // One of the kinds the game names (0, 1, 2); any other is drawn as
    // ordinary, walkable ground.
    static bool NamedKind(long long kind) {
        return kind == TileKindEmpty || kind == TileKindOrdinary || kind == TileKindBlocking;
    }
};

#endif
