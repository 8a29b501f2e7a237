// GCellRuleTest.cpp -- who has the word on a cell, as a table: paint over a collision layer over a collision object over the stack, and the ring over what does not block; the layer the record names for each.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GCellRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int None = GCellRule::NoLayer;

// A stack's decision: a walkable or a blocking tile of drawn layer 2, decided
// by its own word, or an empty cell, or only a tile of kind 0 of layer 1.
GCellStack::Decision Stack(GCellStack::Outcome what, bool blocks) {
    GCellStack::Decision D;
    D.What = what;
    D.Tile = GTile{7, what == GCellStack::Outcome::Nothing || what == GCellStack::Outcome::OnlyKindZero ? TileKindEmpty
                      : blocks                                                                          ? TileKindBlocking
                                                                                                        : TileKindOrdinary};
    if (what == GCellStack::Outcome::OwnCell || what == GCellStack::Outcome::Composite) {
        D.Decided = true;
        D.Decider.Layer = 2;
        D.TopLayer = 2;
    } else if (what == GCellStack::Outcome::OnlyKindZero) {
        D.TopLayer = 1;
    }
    return D;
}

TEST(GCellRuleTest, EachSourceHasItsWordInItsOrderAndTheRecordNamesTheOneThatDid) {
    using O = GCellStack::Outcome;
    struct Case {
        const char* What;
        GCellRule::Over Over;
        GCellStack::Outcome Stacked;
        bool StackBlocks;
        bool OnRing;
        bool OpenEdges;
        int Kind;     // the cell's kind
        int Layer;    // the record's layer
        bool Closed;  // blocking only for the ring
        bool DrawsNothing;
    };
    // Record layers: 0 to 2 drawn, 3 collision, 4 collision objects, 5 paint.
    const std::vector<Case> Cases = {
        {"a walkable tile", {}, O::OwnCell, false, false, false, TileKindOrdinary, 2, false, false},
        {"a blocking tile", {}, O::OwnCell, true, false, false, TileKindBlocking, 2, false, false},
        {"an empty cell", {}, O::Nothing, false, false, false, TileKindEmpty, None, false, true},
        {"only kind 0", {}, O::OnlyKindZero, false, false, false, TileKindEmpty, 1, false, true},
        {"under a collision layer", {3, None, None, false}, O::OwnCell, true, false, false, TileKindBlocking, 3, false, false},
        {"under a collision object", {None, 4, None, false}, O::OwnCell, true, false, false, TileKindBlocking, 4, false, false},
        {"a collision layer before an object", {3, 4, None, false}, O::OwnCell, true, false, false, TileKindBlocking, 3, false, false},
        {"blocking paint", {None, None, 5, true}, O::OwnCell, true, false, false, TileKindBlocking, 5, false, false},
        {"walkable paint over a collision layer", {3, 4, 5, false}, O::OwnCell, true, false, false, TileKindOrdinary, 5, false, false},
        {"walkable paint over nothing drawn", {None, None, 5, false}, O::Nothing, false, false, false, TileKindEmpty, 5, false, true},
        {"walkable ground on the ring", {}, O::OwnCell, false, true, false, TileKindBlocking, 2, true, false},
        {"an empty cell on the ring", {}, O::Nothing, false, true, false, TileKindBlocking, None, true, true},
        {"a blocking tile on the ring", {}, O::OwnCell, true, true, false, TileKindBlocking, 2, false, false},
        {"walkable paint on the ring", {None, None, 5, false}, O::OwnCell, false, true, false, TileKindBlocking, 5, true, false},
        {"the ring kept open", {}, O::OwnCell, false, true, true, TileKindOrdinary, 2, false, false},
        {"a composite", {}, O::Composite, false, false, false, TileKindOrdinary, 2, false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        const bool Blocked = GCellRule::BlockedBy(C.Over) != None;
        // The stack, told the cell is blocked, blocks it (GCellStack::Decide).
        const GCellStack::Decision D = Stack(C.Stacked, C.StackBlocks || Blocked);
        const GCellRule::Cell Cell = GCellRule::Settle(C.Over, D, C.OnRing, C.OpenEdges);
        EXPECT_EQ(Cell.Tile.TileKind, C.Kind);
        EXPECT_EQ(Cell.Tile.TileIndex, 7) << "the rule never changes the index";
        EXPECT_EQ(Cell.Layer, C.Layer);
        EXPECT_EQ(Cell.Closed, C.Closed);
        EXPECT_EQ(Cell.DrawsNothing, C.DrawsNothing);
    }
}

TEST(GCellRuleTest, WhatBlocksBeforeTheTilesAreLookedAt) {
    struct Case {
        GCellRule::Over Over;
        int By;
    };
    const std::vector<Case> Cases = {
        {{}, None},
        {{3, None, None, false}, 3},
        {{None, 4, None, false}, 4},
        {{3, 4, None, false}, 3},
        {{3, 4, 5, true}, 5},
        {{3, 4, 5, false}, None},
    };
    for (const Case& C : Cases) EXPECT_EQ(GCellRule::BlockedBy(C.Over), C.By);
}

}  // namespace
#endif
