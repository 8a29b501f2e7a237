// WorldPicture.h -- what the world looks like, read from the data files on their own, without the game's code.
#ifndef WENDRAKE_TOOLS_SHOTCHECK_WORLDPICTURE_H
#define WENDRAKE_TOOLS_SHOTCHECK_WORLDPICTURE_H

#include <SDL.h>

#include <string>
#include <vector>

#include "RgbImage.h"

// The area file, its tileset and all its maps, able to say which colour the
// game should show at any world pixel. It is a second reading of the files,
// independent of world/, so that a screenshot is checked against the data
// rather than against the code that drew it.
class WorldPicture {
public:
    static constexpr int TilePixels = 16;  ///< a tile's side, pixels
    static constexpr int MapTiles = 40;    ///< a map's side, tiles
    static constexpr int MapPixels = TilePixels * MapTiles;

    // Reads <dataDir>/Maps/test.area and the files it names; the paths in it
    // are taken relative to dataDir, the folder the game was started in.
    bool Load(const std::string& dataDir);

    // The colour of world pixel (x, y), or false where the game draws nothing
    // there: an empty tile, a cell beyond the tileset, or outside the world.
    bool GroundAt(int x, int y, Uint32& rgb) const;

    int GetSize() const { return Size; }                     ///< maps per side
    int GetWorldPixels() const { return Size * MapPixels; }  ///< the world's side, pixels

    std::string Error;

private:
    struct Cell {
        int Index = 0;  ///< tileset cell, left to right then top to bottom
        int Kind = 0;   ///< 0 = empty, never drawn
    };

    bool LoadMap(const std::string& file, std::vector<Cell>& cells);

    int Size = 0;
    RgbImage Tileset;
    std::vector<std::vector<Cell>> Maps;  ///< Size x Size maps, row-major, 1600 cells each
};

#endif
