// GWorldLayout.h -- the world folder the game plays: where its files lie and what they are called, the player's frame and sprite sheet, and where the player's box stands at the start.
#ifndef WENDRAKE_WORLD_GWORLDLAYOUT_H
#define WENDRAKE_WORLD_GWORLDLAYOUT_H

#include <string>
#include <vector>

#include "platform/GDisplay.h"

// The one place these facts are written down: the game opens its files by
// these names, and every tool, test and benchmark that reads or writes a
// world takes them from here. A world folder is the folder the game runs in:
// Maps/ holds the area file, the tileset and the maps, Resource/ the
// player's sprite sheet. Names without "./" are relative to the world folder
// ("Maps/test.area"); the paths the game opens, and those an area file
// written by the tools holds, start with "./" as the game resolves them
// against its working folder. Files that are not C++ and must spell a name
// (scripts, the web page) say that it is owned here.
class GWorldLayout {
public:
    // ---- the folder ----
    static constexpr const char* MapsFolder = "Maps";
    static constexpr const char* ResourceFolder = "Resource";
    static constexpr const char* AreaName = "Maps/test.area";             ///< the area file
    static constexpr const char* SpriteSheetName = "Resource/ninja.bmp";  ///< the player's sprite sheet
    static constexpr const char* TilesetName = "Maps/tileset.bmp";        ///< the tileset of a world the tools write
    // Where an imported world's cells came from in the Tiled map: written by
    // the importer, read by the checker where it is there; the game never
    // opens it.
    static constexpr const char* SourceName = "Maps/source.json";

    // ---- as the game opens them, from its working folder ----
    static constexpr const char* AreaFile = "./Maps/test.area";
    static constexpr const char* SpriteSheetFile = "./Resource/ninja.bmp";
    static constexpr const char* SourceFile = "./Maps/source.json";  ///< as the tools open it from the world folder

    // ---- the maps of a world the tools write ----
    // "ROW-COLUMN.map", rows and columns counted from 0 ("0-0.map", "2-11.map").
    static std::string MapFileName(int row, int column);
    // The same inside the world folder: "Maps/2-11.map".
    static std::string MapName(int row, int column);
    // The Size x Size map paths such a world's area file names, row-major:
    // "./Maps/0-0.map", "./Maps/0-1.map", ... for MapPaths(2).
    static std::vector<std::string> MapPaths(int size);
    // The tileset path such a world's area file names: "./Maps/tileset.bmp".
    static std::string TilesetPath();
    // The whole area file of such a world of Size x Size maps (GAreaWriter's
    // text). Precondition: 1 <= size <= GArea::MaxSize.
    static std::string AreaText(int size);

    // ---- the player ----
    // One frame of the sprite sheet, pixels; the collision box is the whole frame.
    static constexpr int PlayerFrameWidth = 64;
    static constexpr int PlayerFrameHeight = 75;
    // The sheet's grid: a row of walk frames for each facing.
    static constexpr int SheetColumns = 8;                              ///< frames in the walk cycle
    static constexpr int SheetRows = 4;                                 ///< facings: down, left, right, up (the sprite row)
    static constexpr int SheetWidth = SheetColumns * PlayerFrameWidth;  ///< pixels
    static constexpr int SheetHeight = SheetRows * PlayerFrameHeight;   ///< pixels

    // The start box: where the player's frame has its top-left, in world
    // pixels, once the camera follows it: its view origin (0, 0) plus the
    // camera's centring offsets, half the display (GCamera::CentreX, CentreY).
    static constexpr int StartX = GDisplay::Width / 2;
    static constexpr int StartY = GDisplay::Height / 2;
    // The first-frame box: where the very first movement test looks, before
    // the camera has a target and its offsets are still 0 (world pixels).
    static constexpr int FirstFrameX = 0;
    static constexpr int FirstFrameY = 0;
};

#endif
