// GMapWriter.h -- the writing side of map files: tiles to the text that GMapReader (and so the game) reads back as they were.
#ifndef WENDRAKE_WORLD_GMAPWRITER_H
#define WENDRAKE_WORLD_GMAPWRITER_H

#include <string>
#include <vector>

#include "world/GTile.h"

// Map files as every tool writes them: 40 lines, one per row of tiles from the
// top, each of 40 "index:kind" cells (decimal, any int) joined by single
// spaces and ending in "\n". No header, no trailing space. The bytes are the
// whole file; write them as they are (binary mode).
class GMapWriter {
public:
    // The text of the map holding `tiles`: MapTiles x MapTiles of them,
    // row-major (index = row * 40 + column). Precondition: exactly that many.
    static std::string Text(const std::vector<GTile>& tiles);

    // The tiles of the map at (mapRow, mapColumn) of a world held as one grid
    // of `worldTiles` x `worldTiles` tiles, row-major in world tile
    // coordinates. Precondition: worldTiles is a multiple of 40 and the map
    // lies inside the grid.
    static std::vector<GTile> Cut(const std::vector<GTile>& world, int worldTiles, int mapRow, int mapColumn);
};

#endif
