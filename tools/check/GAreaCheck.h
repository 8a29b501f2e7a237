// GAreaCheck.h -- reads an area, its tileset, its maps and the player's sprite sheet as the game does, and says what the game will do with them.
#ifndef WENDRAKE_TOOLS_CHECK_GAREACHECK_H
#define WENDRAKE_TOOLS_CHECK_GAREACHECK_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/GFinding.h"
#include "tools/common/GFindings.h"
#include "tools/common/GLoadTrace.h"
#include "world/GArea.h"
#include "world/GWorldLayout.h"

// The findings come in the order the game would come across them. Errors are
// what makes the game fail at start-up or misread a file; warnings are what it
// quietly does with odd data. Every loading fact comes from the game's own
// GArea::Load, recorded by a GLoadTrace into an area of the checker's own: it
// applies no loading rule itself and never touches the game's globals. The
// loader reads on past a tileset or map that fails, so that one run tells
// every problem. Callable as a library (the launcher, tests); nothing is
// printed. Needs SDL with a video mode set (tilesets load through the game's
// own SDL_DisplayFormat path). Paths resolve against the working folder, as
// the game's do: a tool checking a world elsewhere enters its folder first
// (GWorldFolder).
class GBoxReach;

class GAreaCheck {
public:
    GAreaCheck();
    ~GAreaCheck();

    // The player's sprite sheet, always at this path (as the game loads it).
    static constexpr const char* SpriteSheetFile = GWorldLayout::SpriteSheetFile;

    // Check the area file `areaFile` and everything it names, then the sprite sheet.
    void Run(const std::string& areaFile);

    const std::vector<GFinding>& Findings() const { return Found.All(); }
    int Errors() const { return Found.Errors(); }
    int Warnings() const { return Found.Warnings(); }

    // Called during Run once the world is loaded and walked, before the
    // checker lets go of its area: the maker page draws its picture from
    // there. `reach` is the player's walk from its start, null where there
    // was none (no maps, a blocked start box).
    std::function<void(GArea& area, const GBoxReach* reach)> Loaded;

private:
    void CheckArea(const GLoadTrace& trace);
    void CheckTileset(const GLoadTrace& trace);
    void CheckSize(const GLoadTrace& trace);
    void CheckMaps(const GLoadTrace& trace);
    void CheckCells(const GLoadTrace& trace, const GLoadTrace::MapFile& map);
    void CheckStartBoxes(const GLoadTrace& trace);
    void CheckReach(const GLoadTrace& trace);
    void CheckSpriteSheet();
    // Where each finding about a tile lies in the Tiled map an imported
    // world came from, from its record (GWorldLayout::SourceFile) where there is one.
    void PlaceInTiled();

    // A warning about world tile (col, row), at its cell; none outside the
    // world or where no map was loaded.
    void WarnAtTile(const GLoadTrace& trace, int col, int row, GFindingCode code, const std::string& message);

    GFindings Found;
    GArea Area;                         ///< the checker's own, loaded by the game's loader
    std::unique_ptr<GBoxReach> Walked;  ///< the player's walk, once CheckReach made it
    int Size = 0;                       ///< the Size read, when the area has maps
    bool NoMaps = false;                ///< Size missing or not positive: nothing more to check
};

#endif
