// GPlacement.h -- where a Tiled map lies in the game's world: moved for its start object, the world's size in maps, and the blocking fill around it.
#ifndef WENDRAKE_TOOLS_IMPORT_GPLACEMENT_H
#define WENDRAKE_TOOLS_IMPORT_GPLACEMENT_H

#include <string>
#include <vector>

#include "tools/import/GTiledMap.h"
#include "world/GTile.h"

// The player always begins with its box's top-left at one world tile
// (GWorldLayout's start box); the map can only be moved right and down to
// bring its start object's tile there. The world is the fewest whole maps a
// side that hold the map so placed; whatever of it the map does not cover is
// filled with blocking cells, so that it stays closed. World tiles
// throughout.
class GPlacement {
public:
    // The placement of `map`; what cannot be honoured about its start
    // objects goes into `warnings`. A map too large for the game once placed
    // is refused (a GToolError naming the map).
    static GPlacement Of(const GTiledMap& map, std::vector<std::string>& warnings);

    long long Left = 0, Top = 0;      ///< the world tile of the map's top-left tile
    long long Width = 0, Height = 0;  ///< the map's tiles
    long long Size = 1;               ///< maps per side of the world

    long long Side() const;  ///< world tiles a side
    // The world is larger than the map: there is fill.
    bool Padded() const;
    // World tile (x, y) is one of the map's.
    bool Covers(long long x, long long y) const;
    // Every cell of `world` (Side() x Side(), row-major) that the map does
    // not cover becomes `fill`, as blocking.
    void Fill(std::vector<GTile>& world, int fillIndex) const;
    // World tile (x, y) is on the world's outermost ring: the player's box
    // cannot leave a world whose ring blocks.
    bool OnRing(long long x, long long y) const;
    // World tile (x, y) is under the first-frame box, where the game's very
    // first movement test looks (GWorldLayout::FirstFrameX, Y and the
    // player's frame): the tiles GEntity::BoxTiles gives for it.
    static bool UnderFirstFrameBox(long long x, long long y);
};

#endif
