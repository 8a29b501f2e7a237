// GCellRule.cpp -- the order in which paint, collision layers and objects, the stack and the ring have their word on a cell.
#include "tools/import/GCellRule.h"

int GCellRule::BlockedBy(const Over& over) {
    if (over.Paint != NoLayer) return over.PaintBlocks ? over.Paint : NoLayer;
    if (over.CollisionLayer != NoLayer) return over.CollisionLayer;
    return over.CollisionObject;
}

GCellRule::Cell GCellRule::Settle(const Over& over, const GCellStack::Decision& stack, bool onRing, bool openEdges) {
    Cell Out;
    Out.Tile = stack.Tile;
    const int Blocker = BlockedBy(over);
    const bool Blocked = Blocker != NoLayer;
    Out.DrawsNothing = stack.What == GCellStack::Outcome::Nothing || stack.What == GCellStack::Outcome::OnlyKindZero;
    // Walkable paint makes ground of whatever its tiles said.
    if (over.Paint != NoLayer && !Blocked) Out.Tile.TileKind = Out.DrawsNothing ? TileKindEmpty : TileKindOrdinary;
    if (over.Paint != NoLayer) {
        Out.Layer = over.Paint;
    } else if (Blocked) {
        Out.Layer = Blocker;
    } else {
        Out.Layer = stack.Decided ? stack.Decider.Layer : stack.TopLayer;
    }
    // The ring: the player's box can never leave a world whose outermost
    // cells all block.
    Out.Closed = !openEdges && onRing && !Out.Tile.Blocks();
    if (Out.Closed) Out.Tile.TileKind = TileKindBlocking;
    return Out;
}
