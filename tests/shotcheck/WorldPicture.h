// WorldPicture.h -- what the world should look like, from the game's own loading of the data files.
#ifndef WENDRAKE_TESTS_SHOTCHECK_WORLDPICTURE_H
#define WENDRAKE_TESTS_SHOTCHECK_WORLDPICTURE_H

#include <SDL.h>

#include <string>

#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GTile.h"

// The area, its tileset and all its maps as GArea::Load reads them, able to
// say which colour the game should show at any world pixel. The colour is
// found from the tile and the tileset cell, not by drawing, so that a
// screenshot is checked against the data rather than against the code that
// drew it. Needs SDL with a video mode set (the tileset loads through it).
class WorldPicture {
public:
    static constexpr int TilePixels = TileSize;  ///< a tile's side, pixels

    WorldPicture() = default;
    ~WorldPicture() { World.Cleanup(); }
    WorldPicture(const WorldPicture&) = delete;
    WorldPicture& operator=(const WorldPicture&) = delete;

    // Loads ./Maps/test.area and the files it names, as the game does from
    // the folder it was started in (the working directory).
    bool Load();

    // The colour of world pixel (x, y), or false where the game draws nothing
    // there: an empty tile, a cell beyond the tileset, or outside the world.
    bool GroundAt(int x, int y, Uint32& rgb);

    int GetSize() { return World.GetSize(); }                     ///< maps per side
    int GetWorldPixels() { return World.GetSize() * MapPixels; }  ///< the world's side, pixels

    std::string Error;

private:
    GArea World;
};

#endif
