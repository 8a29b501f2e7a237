// GMap.h -- a 40 x 40 grid of tiles, read from a map file and drawn from the shared tileset.
#ifndef WENDRAKE_WORLD_GMAP_H
#define WENDRAKE_WORLD_GMAP_H

#include <SDL.h>
#include <vector>

#include "world/GTile.h"

constexpr int MapTiles = 40;                    // tiles per map side
constexpr int MapPixels = MapTiles * TileSize;  // pixels per map side (640)

// One map of the area: 1600 tiles in row-major order (index = row * 40 + column).
// A value type; copying copies the tileset pointer and the tiles.
class GMap {
public:
    GMap();

    // Fill Tiles from a map file of "index:kind" cells. False only when the
    // file cannot be opened. Leaves Tileset alone.
    bool Load(const char* file);

    // Draw with the map's top-left pixel at screen (mapX, mapY), which may be
    // negative or off-screen. Tile by tile, every call; tiles wholly outside
    // the display's clip rectangle are not handed to SDL, partly visible ones
    // are clipped by SDL.
    void Render(SDL_Surface* display, int mapX, int mapY);

    // The tile under map pixel (x, y), or null. Not checked per axis: x of 640
    // or more spills into a following row.
    GTile* GetTile(int x, int y);

    // How many cells of `tileset` a tile index can name: 16 x 16 pixels each,
    // numbered left to right then top to bottom, a partial last row counting.
    // Render draws other indices as empty. 0 for null or narrower than 16 px.
    static int TilesetCells(const SDL_Surface* tileset);

    SDL_Surface* Tileset;      ///< not owned: the area's one tileset
    std::vector<GTile> Tiles;  ///< 1600 tiles after a successful Load
};

#endif
