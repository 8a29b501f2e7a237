// GBoxReach.h -- where the player's collision box can walk from its start box, worked out exactly with the game's own tile test.
#ifndef WENDRAKE_ANALYSIS_GBOXREACH_H
#define WENDRAKE_ANALYSIS_GBOXREACH_H

#include <vector>

#include "analysis/GWorldEdges.h"
#include "entity/GPlayer.h"
#include "world/GArea.h"
#include "world/GWorldLayout.h"

// Walks a box over an area the way the game moves the player: one axis at a
// time, in steps as small as a pixel, each position tested with the tile half
// of GEntity::CanOccupy (GEntity::TilesAllow). CanOccupy looks at the tile columns from
// left / 16 to right / 16 and the rows from top / 16 to bottom / 16, so the
// box positions fall into bands along each axis that test the same columns
// (or rows): for the player's 64-pixel width, a box whose left edge is on a
// tile's edge tests 4 columns, one a pixel or more past it tests 5; for its
// 75-pixel height, a top 0 to 5 pixels into a tile tests 5 rows, one 6 to 15
// pixels in tests 6. Every position of a band pair is free or blocked
// together, and a pixel's step leads only to the next band, so walking
// from band pair to band pair is exact. The walk covers every box position
// that meets the world and a margin beyond it as wide as the box plus a tile,
// where the game's lookups still find tiles of other maps or none.
//
// World pixels throughout; (x, y) of a box is its frame's top-left, world
// tiles are (column, row) = world pixels / 16.
class GBoxReach {
public:
    // A stretch of walkable tiles that a walk from tile to tile reaches from
    // ground the box touches, but the box itself cannot touch.
    struct Gap {
        int Col, Row;  ///< world tile: its first tile in reading order beside ground the box touches
        int Tiles;     ///< how many walkable tiles lie behind it
    };

    // The player's box: its whole frame, as the game's player has it.
    GBoxReach() : GBoxReach(GWorldLayout::PlayerFrameWidth, GWorldLayout::PlayerFrameHeight) {}
    GBoxReach(int width, int height);

    // Walk from the box at world (startX, startY) over `area` (the game's
    // theArea unless a tool has one of its own) as it is now. False, with
    // nothing reached, when the box cannot stand there.
    bool Run(int startX, int startY, GArea& area = theArea);

    // Can the box stand at world (x, y), walking there from the start?
    bool Reaches(int x, int y) const;
    // Does the box test world tile (col, row) at some position it reaches?
    bool Touches(int col, int row) const;
    // Is world tile (col, row) inside the world and walkable (not blocking)?
    bool Walkable(int col, int row) const;

    int Side() const { return TileSide; }  ///< tiles per side of the world
    int WalkableTiles() const { return WalkableCount; }
    int TouchedTiles() const { return TouchedCount; }  ///< walkable tiles the box touches

    // The first walkable tile the box never touches, in reading order (row by
    // row from the top); false when there is none.
    bool FirstUntouched(int& col, int& row) const;
    // Every stretch of ground a tile-by-tile walk from the box's ground gets
    // to but the box does not, in reading order of their first tiles.
    std::vector<Gap> Gaps() const;
    // A reached box that is not wholly inside the world (GWorldEdges), as
    // (x, y) of one of its positions; false when every reached box is inside.
    bool LeavesWorld(int& x, int& y) const;
    // Whether a reached box that pokes out across `edge` tests tile `i` of
    // the world's outermost ring on that side: column i of the top or bottom
    // row, row i of the left or right column. There the player walks out.
    bool Exits(GWorldEdges::Edge edge, int i) const;

private:
    // A run of box positions along one axis that test the same tiles.
    struct Band {
        int First, Last;         ///< box positions, world pixels (x or y of the frame's top-left)
        int StartTile, EndTile;  ///< the tile columns (or rows) CanOccupy tests there
    };

    static std::vector<Band> MakeBands(int first, int last, int inset, int extent);
    // The edges some box of band pair (bx, by) pokes out across, and (x, y)
    // of one that does (the pair's first position when none does).
    int Crossing(size_t bx, size_t by, int& x, int& y) const;
    static int EdgeSlot(GWorldEdges::Edge edge);
    static int BandOf(const std::vector<Band>& bands, int position);
    size_t State(int bx, int by) const { return static_cast<size_t>(by) * Columns.size() + static_cast<size_t>(bx); }
    bool Open(int bx, int by);

    GPlayer Probe;              ///< the box: the player's frame and collision fields, tiles only
    GArea* Area = nullptr;      ///< the world walked
    int TileSide = 0;           ///< tiles per world side
    std::vector<Band> Columns;  ///< bands of box x positions
    std::vector<Band> Rows;     ///< bands of box y positions
    std::vector<char> Status;   ///< per band pair: 0 untested, 1 blocked, 2 free, 3 reached
    std::vector<char> Touched;  ///< per world tile, row-major
    std::vector<char> Ground;   ///< per world tile: walkable
    std::vector<char> Exit;     ///< per edge (EdgeSlot) and ring tile: Exits
    int WalkableCount = 0;
    int TouchedCount = 0;
};

#endif
