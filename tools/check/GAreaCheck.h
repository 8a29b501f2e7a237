// GAreaCheck.h -- reads an area, its tileset, its maps and the player's sprite sheet as the game does, and says what the game will do with them.
#ifndef WENDRAKE_TOOLS_CHECK_GAREACHECK_H
#define WENDRAKE_TOOLS_CHECK_GAREACHECK_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GSourceText.h"
#include "app/Wendrake.h"
#include "world/GTile.h"

// Each finding is one line, "file:line:column: error|warning: message", in
// the order the game would come across it. Errors are what makes the game
// fail at start-up or misread a file; warnings are what it quietly does with
// odd data. Needs SDL with a video mode set (tilesets load through the game's
// own SDL_DisplayFormat path), and fills theArea with what it read.
class GAreaCheck {
public:
    // The player's sprite sheet, always at this path (as the game loads it).
    static constexpr const char* SpriteSheetFile = Wendrake::SpriteSheetFile;

    // Check the area file `areaFile` and everything it names, then the sprite sheet.
    void Run(const std::string& areaFile);

    const std::vector<std::string>& Findings() const { return Lines; }
    int Errors() const { return ErrorCount; }
    int Warnings() const { return WarningCount; }

private:
    // What was read from one map file; each file is checked once, however
    // many times the area names it.
    struct MapFile {
        std::string Path;
        std::unique_ptr<GSourceText> Text;
        bool Opened = false;
        std::vector<GTile> Tiles;
        std::vector<long> CellStarts;  ///< offset of each cell's first character (file end for cells past it)
    };

    void Report(const std::string& file, const GSourceText* text, long offset, bool error,
                const std::string& message);
    void CheckArea(const std::string& areaFile);
    void CheckTileset(const std::string& areaFile, const GSourceText& text, long offset,
                      const std::string& path);
    MapFile& ReadMap(const std::string& path, const std::string& areaFile,
                     const GSourceText& areaText, long pathOffset);
    void CheckCells(MapFile& map);
    void CheckStartBoxes();
    void CheckReach();
    void CheckSpriteSheet();
    // Where a tile of theArea comes from: its map file and cell, or false.
    bool Locate(const GTile* tile, const MapFile** file, int* cell) const;

    std::vector<std::string> Lines;
    std::set<std::string> Seen;  ///< the same line is reported once
    int ErrorCount = 0;
    int WarningCount = 0;
    int TilesetCells = 0;  ///< cells a tile index may name; 0 without a tileset
    std::map<std::string, MapFile> Files;
    std::vector<const MapFile*> MapOfId;  ///< the file of each map of theArea, by map id
};

#endif
