// GTile.h -- one tile of a map: which tileset cell to draw and what kind of ground it is.
#ifndef WENDRAKE_WORLD_GTILE_H
#define WENDRAKE_WORLD_GTILE_H

constexpr int TileSize = 16;  // pixels per tile side

// Tile kinds. Any value other than 0 and 2 is ordinary ground.
constexpr int TileKindEmpty = 0;     // never drawn, never blocks
constexpr int TileKindOrdinary = 1;  // drawn, walkable
constexpr int TileKindBlocking = 2;  // drawn, stops movement

// A plain value record; a map holds 1600 of them.
struct GTile {
    int TileIndex = 0;  ///< tileset cell, numbered left to right, then top to bottom
    int TileKind = 0;   ///< TileKindEmpty, TileKindBlocking, or anything else for ordinary
};

#endif
