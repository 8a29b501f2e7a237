// GAreaCheck.h -- reads an area, its tileset, its maps and the player's sprite sheet as the game does, and says what the game will do with them.
#ifndef WENDRAKE_TOOLS_CHECK_GAREACHECK_H
#define WENDRAKE_TOOLS_CHECK_GAREACHECK_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/common/GSourceText.h"
#include "world/GArea.h"
#include "world/GAreaLoadObserver.h"
#include "world/GTile.h"
#include "world/GWorldLayout.h"

// Each finding is one line, "file:line:column: error|warning: message", in
// the order the game would come across it. Errors are what makes the game
// fail at start-up or misread a file; warnings are what it quietly does with
// odd data. Every loading fact comes from the game's own GArea::Load, which
// the checker watches as its observer, loading into an area of its own: it
// applies no loading rule itself and never touches the game's globals. It
// has the loader read on past a tileset or map that fails, so that one run
// tells every problem. Needs SDL with a video mode set (tilesets load
// through the game's own SDL_DisplayFormat path).
class GAreaCheck : private GAreaLoadObserver {
public:
    // The player's sprite sheet, always at this path (as the game loads it).
    static constexpr const char* SpriteSheetFile = GWorldLayout::SpriteSheetFile;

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
        std::vector<long> CellStarts;  ///< offset of each cell's first character (file end for cells past it)
    };

    // GArea::Load's steps.
    void AreaFileMissing() override;
    void TilesetPathRead(const GAreaReader& reader, GAreaReader::PathResult result, const char* path) override;
    void TilesetLoaded(const char* path, const SDL_Surface* tileset, bool accepted) override;
    void SizeRead(const GAreaReader& reader, bool read, long long value, bool accepted) override;
    void MapPathRead(const GAreaReader& reader, int id, GAreaReader::PathResult result, const char* path) override;
    void MapLoaded(int id, const char* path, const GMap* map) override;
    void AreaRead(const GAreaReader& reader, bool loaded) override;
    bool ReadOn() const override { return true; }  // every problem at once

    void Report(const std::string& file, const GSourceText* text, long offset, bool error,
                const std::string& message);
    void CheckCells(MapFile& map, const GMap& loaded);
    void CheckStartBoxes();
    void CheckReach();
    void CheckSpriteSheet();
    // Where a tile of Area comes from: its map file and cell, or false.
    bool Locate(const GTile* tile, const MapFile** file, int* cell) const;

    std::vector<std::string> Lines;
    std::set<std::string> Seen;  ///< the same line is reported once
    int ErrorCount = 0;
    int WarningCount = 0;

    GArea Area;  ///< the checker's own, loaded by the game's loader
    std::string AreaFile;
    std::unique_ptr<GSourceText> AreaText;
    long TilesetAt = 0;    ///< offset of the tileset path
    int TilesetCells = 0;  ///< cells a tile index may name; 0 without a tileset
    int Size = 0;          ///< the Size read, when the area has maps
    bool NoMaps = false;   ///< Size missing or not positive: nothing more to check
    int PathsRead = 0;     ///< map paths the file holds (not reused)
    long LastPathAt = 0;   ///< offset of the last map path read
    std::map<std::string, MapFile> Files;
    std::set<std::string> Unopened;       ///< map paths that did not open, reported once each
    std::vector<const MapFile*> MapOfId;  ///< the file of each map of Area, by map id; null where none opened
};

#endif
