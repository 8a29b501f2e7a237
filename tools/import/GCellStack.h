// GCellStack.h -- what the game's cell is for the tiles Tiled draws in one map cell, bottom to top: its kind, and the tileset cell or the stack to composite.
#ifndef WENDRAKE_TOOLS_IMPORT_GCELLSTACK_H
#define WENDRAKE_TOOLS_IMPORT_GCELLSTACK_H

#include <cstdint>
#include <string>
#include <vector>

#include "world/GTile.h"

// What a tile says about blocking, by its own data (GTileLookup): nothing,
// walkable (a false "collides", a "kind" of 1), or blocking (a collision
// shape, a true "collides", a "kind" of 2).
enum class GTileWord {
    None,
    Walkable,
    Blocking,
};

// A tile as drawn in one cell of one layer.
struct GDrawnTile {
    std::uint32_t Cell = 0;       ///< the game tileset's cell of its image (an animated tile's first frame)
    std::uint32_t Flips = 0;      ///< its flip flags (horizontal, vertical, diagonal)
    int Alpha = 255;              ///< its layer's opacity, 0 to 255
    int Kind = TileKindOrdinary;  ///< TileKindEmpty for a tile the game does not draw, else drawn
    GTileWord Word = GTileWord::None;
    std::uint32_t Gid = 0;  ///< its global tile id, flags removed
    int Layer = -1;         ///< the drawn layer it is in, counted from the bottom
    bool Piece = false;     ///< a tile object's piece of this cell (GTileObjects): never drawn as a cell of its own
};

// The stacking rule, in one place: a tile of kind 0 is one the game does not
// draw, so it adds nothing to a stack of others, and a stack of nothing else
// is an empty cell showing the top one's index. Of the others, the topmost
// tile that says anything about blocking decides whether the cell blocks; a
// stack where none does is walkable; a "collision" layer or a collision
// object blocks the cell whatever its tiles say. A single opaque unflipped
// tile is drawn from its own cell, anything else (a tile object's piece too)
// from a composite of the stack.
class GCellStack {
public:
    enum class Outcome {
        Nothing,       ///< no tile: an empty cell (blocking under "collision", drawing cell 0)
        OnlyKindZero,  ///< only tiles of kind 0: an empty cell with the top one's index
        OwnCell,       ///< one tile drawn as it is, from its own cell
        Composite,     ///< Stack drawn over black into a cell of its own
    };
    struct Decision {
        Outcome What = Outcome::Nothing;
        GTile Tile;                     ///< the game's cell; for Composite its index is left for the caller
        std::vector<GDrawnTile> Stack;  ///< for Composite: the tiles to draw, bottom first, kind 0 left out
        bool Decided = false;           ///< a tile of the stack said whether it blocks
        GDrawnTile Decider;             ///< that tile, once Decided
        int TopLayer = -1;              ///< the layer of the top tile drawn (of the top kind-0 tile when only those), -1 for none
    };

    // `stack` bottom first; `blocked` when a "collision" layer or object blocks the cell.
    static Decision Decide(std::vector<GDrawnTile> stack, bool blocked);

    // The rule as a stack's tiles come, bottom first, one layer at a time:
    // what it needs to keep of them but for the drawn ones (kind other than
    // 0), which Push hands back for the caller to keep in order.
    struct Running {
        bool Drawn = false;      ///< a drawn tile has come
        bool KindZero = false;   ///< a tile of kind 0 has come
        GDrawnTile TopKindZero;  ///< the top one of them, while none is drawn
        bool Decided = false;    ///< a drawn tile has said whether it blocks
        GDrawnTile Decider;      ///< the top one that has, once Decided
        int TopLayer = -1;       ///< the layer of the top drawn tile, once Drawn

        // `tile` the next one up; true when it is drawn, for the caller to
        // keep on top of the drawn tiles it has.
        bool Push(const GDrawnTile& tile);
    };
    // What Decide decides for the stack `running` sums up, whose drawn tiles
    // are `drawn`, bottom first.
    static Decision Decide(const Running& running, std::vector<GDrawnTile> drawn, bool blocked);

    // The same key for two stacks exactly when they composite alike.
    static std::string Key(const std::vector<GDrawnTile>& stack);
};

#endif
