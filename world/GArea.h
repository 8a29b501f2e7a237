// GArea.h -- the world: a square grid of maps drawn from one tileset, loaded from an area file.
#ifndef WENDRAKE_WORLD_GAREA_H
#define WENDRAKE_WORLD_GAREA_H

#include <SDL.h>
#include <vector>

#include "world/GMap.h"

class GAreaLoadObserver;

// The whole world: Size x Size maps in row-major order (id = row * Size + column).
// World pixel (0, 0) is the top-left of map 0; the world is Size * 640 pixels
// square.
class GArea {
public:
    // Longest path the area file may hold for the tileset or a map (characters).
    static constexpr int MaxPathLength = 254;
    // Largest Size the game accepts: 64 x 64 maps, a world of 40960 pixels a
    // side and about 52 MB of tiles. Larger areas make Load fail.
    static constexpr int MaxSize = 64;

    GArea();

    // Read an area file, its tileset and every map it names. False on failure;
    // see GArea.cpp for what each failure leaves behind. An `observer` is
    // told each step as it is decided (the game passes none).
    bool Load(const char* file, GAreaLoadObserver* observer = nullptr);

    // Draw the maps the 640 x 480 view can show. (offsetX, offsetY) is the
    // screen position of world pixel (0, 0): minus the view origin.
    void Render(SDL_Surface* display, int offsetX, int offsetY);

    // The map / tile under world pixel (x, y), or null.
    GMap* GetMap(int x, int y);
    GTile* GetTile(int x, int y);

    int GetSize();

    // Free the tileset and drop every map. Safe to call more than once.
    void Cleanup();

    std::vector<GMap> Maps;  ///< Size x Size maps, row-major
    int Size;                ///< maps per side, as read from the area file
    SDL_Surface* Tileset;    ///< owned; every map's Tileset points here
};

// The one world of the game: loaded by the application's Init, read every
// frame, cleaned up by the application's Cleanup.
extern GArea theArea;

#endif
