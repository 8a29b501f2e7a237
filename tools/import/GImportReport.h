// GImportReport.h -- what the importer tells the map maker about the world it built: the cells the game shows otherwise than Tiled, and how the map was stacked and placed.
#ifndef WENDRAKE_TOOLS_IMPORT_GIMPORTREPORT_H
#define WENDRAKE_TOOLS_IMPORT_GIMPORTREPORT_H

#include <string>
#include <vector>

#include "tools/import/GPlacement.h"

// The builder counts cells as it stacks them; the report words them, one
// line for each kind of cell however many there are, naming the first (in
// map tiles).
class GImportReport {
public:
    // How many cells of one sort, and the first of them.
    struct Tally {
        long long Count = 0;
        long long X = 0, Y = 0;  ///< map tiles
        std::string Layer;       ///< where the sort is about one layer
        void Add(long long x, long long y, const std::string& layer = "");
    };

    Tally Empty;                     ///< no tile in any drawn layer
    Tally OnlyKindZero;              ///< only tiles of kind 0
    Tally BlockedEmpty;              ///< blocking under "collision", but no tile drawn
    Tally Animated;                  ///< showing an animated tile
    Tally PartlyCovered;             ///< tiles (distinct ones) blocking by collision shapes that cover only part of them
    std::string PartlyCoveredTile;   ///< the first of them, in words ("tile 3 of tileset \"beach\"")
    long long BlockingCells = 0;     ///< the map's cells that block, before the ring is closed
    long long Composites = 0;        ///< composite cells made
    long long CompositeCells = 0;    ///< map cells drawn from them
    long long RingClosed = 0;        ///< cells of the outermost ring made blocking
    long long RingEmpty = 0;         ///< of them, empty cells given the fill cell
    bool OpenEdges = false;          ///< the ring was left as drawn
    long long FirstFrameClosed = 0;  ///< cells of the first map's top row and left column made blocking for the first frame (open edges)

    // The warnings, in the importer's order.
    void Warnings(std::vector<std::string>& out) const;
    // The notes: the composites made, and where a map smaller than the world
    // was placed (`fillGid` its fill, 0 for the dark cell).
    void Notes(const GPlacement& placement, long long fillGid, std::vector<std::string>& out) const;

private:
    void PartlyCoveredWarning(std::vector<std::string>& out) const;
};

#endif
