// GCellStackTest.cpp -- the stacking rule for one map cell: what the game's cell is for the tiles Tiled draws there, and which stacks share a composite.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GCellStack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/import/GLayerStacks.h"
#include "tools/import/tiled/GTiledMap.h"

namespace {

using Outcome = GCellStack::Outcome;

// A tile as the lookup hands it over: kind 0 (not drawn) or drawn, and its
// word about blocking; layer `layer`.
GDrawnTile Tile(std::uint32_t cell, int kind, int alpha = 255, std::uint32_t flips = 0, GTileWord word = GTileWord::None, int layer = 0) {
    GDrawnTile T;
    T.Cell = cell;
    T.Flips = flips;
    T.Alpha = alpha;
    T.Kind = kind;
    T.Word = kind == TileKindBlocking ? GTileWord::Blocking : word;
    T.Gid = cell + 1;
    T.Layer = layer;
    return T;
}
GDrawnTile Says(std::uint32_t cell, GTileWord word, int layer) {
    return Tile(cell, TileKindOrdinary, 255, 0, word, layer);
}
constexpr GTileWord Walkable = GTileWord::Walkable, Blocking = GTileWord::Blocking;

TEST(GCellStack, TheStackDecidesTheKindAndTheCell) {
    const struct {
        const char* Name;
        std::vector<GDrawnTile> Stack;  ///< bottom first
        bool Blocked;                   ///< by a "collision" layer
        Outcome What;
        int Index, Kind;    ///< the game's cell (Index unused for a composite)
        size_t Composited;  ///< tiles in the composite
    } Rows[] = {
        {"no tile", {}, false, Outcome::Nothing, 0, TileKindEmpty, 0},
        {"no tile, but collision", {}, true, Outcome::Nothing, 0, TileKindBlocking, 0},
        {"one opaque tile", {Tile(5, TileKindOrdinary)}, false, Outcome::OwnCell, 5, TileKindOrdinary, 0},
        {"one blocking tile", {Tile(5, TileKindBlocking)}, false, Outcome::OwnCell, 5, TileKindBlocking, 0},
        {"one tile under collision", {Tile(5, TileKindOrdinary)}, true, Outcome::OwnCell, 5, TileKindBlocking, 0},
        {"kind 0 under a tile adds nothing", {Tile(3, TileKindEmpty), Tile(5, TileKindOrdinary)}, false, Outcome::OwnCell, 5, TileKindOrdinary, 0},
        {"kind 0 over a tile adds nothing", {Tile(5, TileKindOrdinary), Tile(3, TileKindEmpty)}, false, Outcome::OwnCell, 5, TileKindOrdinary, 0},
        {"only kind 0: empty, showing the top one's index", {Tile(3, TileKindEmpty), Tile(4, TileKindEmpty)}, false, Outcome::OnlyKindZero, 4, TileKindEmpty, 0},
        {"only kind 0, under collision", {Tile(3, TileKindEmpty), Tile(4, TileKindEmpty)}, true, Outcome::OnlyKindZero, 4, TileKindBlocking, 0},
        {"a blocking tile under one that says nothing blocks", {Tile(3, TileKindBlocking), Tile(5, TileKindOrdinary)}, false, Outcome::Composite, 0, TileKindBlocking, 2},
        {"a flipped tile is composited", {Tile(5, TileKindOrdinary, 255, GidFlipHorizontal)}, false, Outcome::Composite, 0, TileKindOrdinary, 1},
        {"a see-through layer is composited", {Tile(5, TileKindOrdinary, 128)}, false, Outcome::Composite, 0, TileKindOrdinary, 1},
        {"kind 0 is left out of a composite", {Tile(1, TileKindOrdinary), Tile(3, TileKindEmpty), Tile(5, TileKindOrdinary)}, false, Outcome::Composite, 0, TileKindOrdinary, 2},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const GCellStack::Decision D = GCellStack::Decide(R.Stack, R.Blocked);
        EXPECT_EQ(D.TopLayer, R.Stack.empty() ? -1 : 0);
        EXPECT_EQ(static_cast<int>(D.What), static_cast<int>(R.What));
        EXPECT_EQ(D.Tile.TileKind, R.Kind);
        if (R.What != Outcome::Composite) {
            EXPECT_EQ(D.Tile.TileIndex, R.Index);
        }
        EXPECT_EQ(D.Stack.size(), R.Composited);
        for (const GDrawnTile& T : D.Stack) EXPECT_NE(T.Kind, TileKindEmpty);
    }
}

// The topmost tile that says anything about blocking decides; tiles that say
// nothing decide nothing; a collision layer or object blocks whatever they say.
TEST(GCellStack, TheTopmostTileThatSaysAnythingDecides) {
    const struct {
        const char* Name;
        std::vector<GDrawnTile> Stack;  ///< bottom first
        bool Blocked;                   ///< by a "collision" layer or object
        int Kind;                       ///< the cell's
        int DecidingLayer;              ///< -1: no tile decided
    } Rows[] = {
        {"a walkable pier over blocking water", {Says(1, Blocking, 0), Says(2, Walkable, 1)}, false, TileKindOrdinary, 1},
        {"a rock over sand", {Says(1, Walkable, 0), Says(2, Blocking, 1)}, false, TileKindBlocking, 1},
        {"a rock over sand that says nothing", {Tile(1, TileKindOrdinary), Says(2, Blocking, 1)}, false, TileKindBlocking, 1},
        {"a flower that says nothing over blocking water", {Says(1, Blocking, 0), Says(2, GTileWord::None, 1)}, false, TileKindBlocking, 0},
        {"flowers over a pier over water", {Says(1, Blocking, 0), Says(2, Walkable, 1), Says(3, GTileWord::None, 2)}, false, TileKindOrdinary, 1},
        {"a collision layer over an explicit walkable", {Says(1, Walkable, 0)}, true, TileKindBlocking, 0},
        {"nothing says anything: walkable", {Tile(1, TileKindOrdinary), Tile(2, TileKindOrdinary)}, false, TileKindOrdinary, -1},
        {"an undrawn tile says nothing over water", {Says(1, Blocking, 0), Tile(2, TileKindEmpty)}, false, TileKindBlocking, 0},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const GCellStack::Decision D = GCellStack::Decide(R.Stack, R.Blocked);
        EXPECT_EQ(D.Tile.TileKind, R.Kind);
        EXPECT_EQ(D.Decided, R.DecidingLayer >= 0);
        if (D.Decided) {
            EXPECT_EQ(D.Decider.Layer, R.DecidingLayer);
        }
    }
}

// Two cells share a composite only when they would be drawn alike: the same
// tiles, in the same order, with the same flips and opacities.
TEST(GCellStack, OnlyStacksDrawnAlikeShareAComposite) {
    const std::vector<GDrawnTile> Base = {Tile(1, 1), Tile(2, 1, 200)};
    const struct {
        const char* Name;
        std::vector<GDrawnTile> Other;
        bool Same;
    } Rows[] = {
        {"the same", {Tile(1, 1), Tile(2, 1, 200)}, true},
        {"the same but a kind", {Tile(1, 2), Tile(2, 1, 200)}, true},
        {"another opacity", {Tile(1, 1), Tile(2, 1, 201)}, false},
        {"another opacity below", {Tile(1, 1, 254), Tile(2, 1, 200)}, false},
        {"flipped", {Tile(1, 1), Tile(2, 1, 200, GidFlipVertical)}, false},
        {"the other way up", {Tile(2, 1, 200), Tile(1, 1)}, false},
        {"one tile more", {Tile(1, 1), Tile(2, 1, 200), Tile(2, 1, 200)}, false},
        {"another cell", {Tile(1, 1), Tile(3, 1, 200)}, false},
    };
    for (const auto& R : Rows) EXPECT_EQ(GCellStack::Key(R.Other) == GCellStack::Key(Base), R.Same) << R.Name;
}

// One layer at a time, as the builder stacks them, every cell comes to what
// the rule decides for its whole stack: random stacks of drawn and kind-0
// tiles and pieces, of every word, flip and opacity, over 70 layers (past
// the record's 62nd, which the stacks keep as the 62nd), in cells that
// share stacks and cells that do not.
TEST(GLayerStacks, EachCellComesToWhatTheRuleDecidesForItsWholeStack) {
    std::mt19937 Random(20261231);
    constexpr size_t Cells = 3000;
    constexpr int Layers = 70;
    std::vector<std::vector<GDrawnTile>> Stacks(Cells);
    GLayerStacks Running(Cells, 1 << 20);
    for (int L = 0; L < Layers; L++) {
        for (size_t C = 0; C < Cells; C++) {
            // Half the cells repeat the one before: the same stacks, shared.
            if (C % 2 == 1 && Random() % 4 != 0) {
                if (Stacks[C - 1].size() > Stacks[C].size()) {
                    Stacks[C].push_back(Stacks[C - 1].back());
                    Running.Push(C, Stacks[C].back());
                }
                continue;
            }
            if (Random() % 3 == 0) continue;  // nothing in this layer
            GDrawnTile T;
            T.Cell = Random() % 6;
            T.Kind = static_cast<int>(Random() % 3);
            T.Word = static_cast<GTileWord>(Random() % 3);
            T.Flips = (Random() % 4 == 0) ? (Random() % 8) << 29 : 0;
            T.Alpha = Random() % 3 == 0 ? static_cast<int>(Random() % 256) : 255;
            T.Piece = Random() % 8 == 0;
            T.Gid = 1 + Random() % 9;
            T.Layer = L;
            Stacks[C].push_back(T);
            Running.Push(C, T);
        }
    }
    ASSERT_FALSE(Running.Full());
    auto Clamped = [](int layer) { return layer > 62 ? 62 : layer; };
    for (size_t C = 0; C < Cells; C++) {
        for (const bool Blocked : {false, true}) {
            SCOPED_TRACE("cell " + std::to_string(C) + (Blocked ? ", blocked" : ""));
            const GCellStack::Decision Whole = GCellStack::Decide(Stacks[C], Blocked);
            const GCellStack::Decision Layered = Running.Decide(C, Blocked);
            ASSERT_EQ(static_cast<int>(Layered.What), static_cast<int>(Whole.What));
            EXPECT_EQ(Layered.Tile.TileIndex, Whole.Tile.TileIndex);
            EXPECT_EQ(Layered.Tile.TileKind, Whole.Tile.TileKind);
            EXPECT_EQ(Layered.TopLayer, Clamped(Whole.TopLayer));
            ASSERT_EQ(Layered.Decided, Whole.Decided);
            if (Whole.Decided) {
                EXPECT_EQ(Layered.Decider.Layer, Clamped(Whole.Decider.Layer));
                EXPECT_EQ(Layered.Decider.Word, Whole.Decider.Word);
                EXPECT_EQ(Layered.Decider.Gid, Whole.Decider.Gid);
                EXPECT_EQ(Layered.Decider.Piece, Whole.Decider.Piece);
            }
            EXPECT_EQ(GCellStack::Key(Layered.Stack), GCellStack::Key(Whole.Stack));
            ASSERT_EQ(Layered.Stack.size(), Whole.Stack.size());
            for (size_t T = 0; T < Whole.Stack.size(); T++) EXPECT_EQ(Layered.Stack[T].Piece, Whole.Stack[T].Piece);
        }
        // Equal drawn tiles, an equal node.
        if (C > 0) {
            auto Drawn = [&](size_t c) {
                std::vector<GDrawnTile> D;
                for (const GDrawnTile& T : Stacks[c]) {
                    if (T.Kind != TileKindEmpty) D.push_back(T);
                }
                return GCellStack::Key(D) + std::string(D.size(), 'p');
            };
            const bool SamePieces = [&] {
                std::vector<bool> A, B;
                for (const GDrawnTile& T : Stacks[C])
                    if (T.Kind != TileKindEmpty) A.push_back(T.Piece);
                for (const GDrawnTile& T : Stacks[C - 1])
                    if (T.Kind != TileKindEmpty) B.push_back(T.Piece);
                return A == B;
            }();
            EXPECT_EQ(Running.DrawnOf(C) == Running.DrawnOf(C - 1), Drawn(C) == Drawn(C - 1) && SamePieces);
        }
    }
}

// Twenty layers of one tile over every cell of a map share twenty stacks; a
// tree too small for the stacks says so, and grows no further.
TEST(GLayerStacks, CellsWithTheSameStacksShareThemUpToTheTreesSize) {
    GLayerStacks Shared(10000, 1000);
    GLayerStacks Small(10000, 19);
    for (int L = 0; L < 20; L++) {
        GDrawnTile T;
        T.Cell = 3;
        T.Layer = L;
        for (size_t C = 0; C < 10000; C++) {
            Shared.Push(C, T);
            Small.Push(C, T);
        }
    }
    EXPECT_EQ(Shared.Nodes(), 20);
    EXPECT_FALSE(Shared.Full());
    EXPECT_EQ(Shared.Decide(9999, false).Stack.size(), 20u);
    EXPECT_TRUE(Small.Full());
    EXPECT_EQ(Small.Nodes(), 19);
    // A tile the tree cannot hold (a cell past the game's tileset) fills it too.
    GLayerStacks Odd(1, 1000);
    GDrawnTile Far;
    Far.Cell = 0x10000;
    Odd.Push(0, Far);
    EXPECT_TRUE(Odd.Full());
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
