// GCellRule.h -- why a world cell blocks: a "collision" layer or object, paint, the tiles stacked on it (GCellStack) and the world's closed ring, and which layer of the map decided it.
#ifndef WENDRAKE_TOOLS_IMPORT_GCELLRULE_H
#define WENDRAKE_TOOLS_IMPORT_GCELLRULE_H

#include "tools/import/GCellStack.h"
#include "world/GTile.h"

// The layers are the record's (GSourceRecord): the drawn layers, then the
// collision layers, then the collision object layers, then the paint layers,
// each by its index in that list. In order of who has the word on a cell:
//   1. paint, where a paint layer's shape covers it: blocking, or walkable
//      whatever else blocks it (its kind then from its tiles: empty where
//      they draw nothing, ordinary ground otherwise);
//   2. a "collision" tile layer's tile over the whole map tile;
//   3. a collision object layer's shape over the cell;
//   4. the tiles stacked on the cell, top down (GCellStack);
//   5. the ring: unless the edges are kept open, a cell on the world's
//      outermost ring that does not block is made to, so that the player
//      cannot walk out of the world.
class GCellRule {
public:
    static constexpr int NoLayer = -1;  ///< no layer (a record layer's index otherwise)

    // What lies over the cell besides its tiles.
    struct Over {
        int CollisionLayer = NoLayer;   ///< the collision tile layer blocking the cell's map tile
        int CollisionObject = NoLayer;  ///< the collision object layer a shape of which covers the cell
        int Paint = NoLayer;            ///< the paint layer a shape of which covers the cell last
        bool PaintBlocks = false;       ///< whether that shape blocks
    };

    // The layer that blocks the cell before its tiles are looked at; NoLayer
    // where none does (the stack then decides, GCellStack::Decide).
    static int BlockedBy(const Over& over);

    struct Cell {
        GTile Tile;                 ///< the game's cell (for a composite, its index is left to the caller)
        int Layer = NoLayer;        ///< the layer that decided it, for the record; NoLayer for an empty cell
        bool Closed = false;        ///< blocking only because it is on the closed ring
        bool DrawsNothing = false;  ///< its tiles draw nothing (none, or only tiles of kind 0)
    };

    // The cell, from what lies over it and what its stack decided (with
    // `blocked` BlockedBy(over) != NoLayer); `onRing` where the cell is on
    // the world's outermost ring, which `openEdges` keeps as drawn.
    static Cell Settle(const Over& over, const GCellStack::Decision& stack, bool onRing, bool openEdges);
};

#endif
