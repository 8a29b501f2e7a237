// GTileTest.cpp -- the game's rules for a tile's kind and index, as the game and every tool ask them.
#include "world/GTile.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(GTileRules, KindAndIndexDecideWhatIsDrawnAndWhatBlocks) {
    constexpr int Cells = 12;  // a tileset of 12 cells: indices 0 to 11
    const struct {
        const char* Name;
        GTile Tile;
        bool Blocks, Drawn, NamedKind;
    } Rows[] = {
        {"ordinary", {3, TileKindOrdinary}, false, true, true},
        {"blocking", {3, TileKindBlocking}, true, true, true},
        {"empty, with an index", {3, TileKindEmpty}, false, false, true},
        {"blocking, past the tileset", {Cells, TileKindBlocking}, true, false, true},
        {"last cell", {Cells - 1, TileKindOrdinary}, false, true, true},
        {"negative index", {-1, TileKindOrdinary}, false, false, true},
        {"odd kind: ordinary ground", {3, 7}, false, true, false},
        {"negative kind: ordinary ground", {3, -2}, false, true, false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(R.Tile.Blocks(), R.Blocks);
        EXPECT_EQ(R.Tile.Drawn(Cells), R.Drawn);
        EXPECT_EQ(GTile::NamedKind(R.Tile.TileKind), R.NamedKind);
    }
    // A tileset of no cells draws nothing; kinds read wide are never cut to an int.
    EXPECT_FALSE((GTile{0, TileKindOrdinary}.Drawn(0)));
    EXPECT_FALSE(GTile::NamedKind(4294967297LL));
    EXPECT_FALSE(GTile::NamedKind(static_cast<long long>(INT_MIN) - 1));
}

}  // namespace
