// GPlacementTest.cpp -- where a Tiled map lies in the game's world: moved for its start object, the world's size, and the blocking fill around a smaller map.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GToolError.h"

namespace {

GTiledMap MapOf(long long width, long long height, const std::vector<GTiledStart>& starts = {}) {
    GTiledMap Map;
    Map.File = "m.tmj";
    Map.Width = width;
    Map.Height = height;
    Map.TileWidth = Map.TileHeight = 16;
    Map.Starts = starts;
    return Map;
}

// The player begins at world tile (20, 15): the start box's top-left.
TEST(GPlacement, TheStartObjectsTileLandsWhereThePlayerBegins) {
    const struct {
        const char* Name;
        GTiledMap Map;
        long long Left, Top, Size;
        bool Padded;
        size_t Warnings;
    } Rows[] = {
        {"one map, no start", MapOf(40, 40), 0, 0, 1, false, 0},
        {"a tile narrower", MapOf(39, 40), 0, 0, 1, true, 0},
        {"a world wide, shorter", MapOf(40, 25), 0, 0, 1, true, 0},
        {"start at map tile (5, 4)", MapOf(40, 40, {{"objects", 5 * 16 + 3, 4 * 16}}), 15, 11, 2, true, 0},
        {"start at the player's own tile", MapOf(80, 80, {{"objects", 20 * 16, 15 * 16}}), 0, 0, 2, false, 0},
        {"start too far right: as far as can be", MapOf(40, 40, {{"objects", 25 * 16, 2 * 16}}), 0, 13, 2, true, 1},
        {"start outside the map: ignored", MapOf(40, 40, {{"objects", -1, 3}}), 0, 0, 1, false, 1},
        {"two starts: the first", MapOf(40, 40, {{"a", 19 * 16, 15 * 16}, {"b", 0, 0}}), 1, 0, 2, true, 1},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::vector<std::string> Warnings, Notes;
        const GPlacement P = GPlacement::Of(R.Map, 1, false, Warnings, Notes);
        EXPECT_EQ(P.Left, R.Left);
        EXPECT_EQ(P.Top, R.Top);
        EXPECT_EQ(P.Size, R.Size);
        EXPECT_EQ(P.Side(), R.Size * 40);
        EXPECT_EQ(P.Padded(), R.Padded);
        EXPECT_EQ(Warnings.size(), R.Warnings) << ::testing::PrintToString(Warnings);
    }
    // The largest world is 64 maps a side: a map that fills it cannot be moved.
    std::vector<std::string> Warnings, Notes;
    EXPECT_EQ(GPlacement::Of(MapOf(2560, 2560), 1, false, Warnings, Notes).Size, 64);
    EXPECT_THROW(GPlacement::Of(MapOf(2560, 2560, {{"objects", 0, 0}}), 1, false, Warnings, Notes), GToolError);
}

// Every cell the map does not cover is the fill, blocking; the map's own are untouched.
TEST(GPlacement, TheFillClosesTheWorldRightOfAndBelowTheMap) {
    const struct {
        const char* Name;
        GTiledMap Map;
    } Rows[] = {
        {"the column just right of a smaller map", MapOf(39, 40)},
        {"a map one world wide but shorter", MapOf(40, 25)},
        {"moved for its start", MapOf(30, 30, {{"objects", 10 * 16, 10 * 16}})},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::vector<std::string> Warnings, Notes;
        const GPlacement P = GPlacement::Of(R.Map, 1, false, Warnings, Notes);
        const long long Side = P.Side();
        std::vector<GTile> World(static_cast<size_t>(Side * Side), GTile{1, TileKindOrdinary});
        P.Fill(World, {7});
        for (long long Y = 0; Y < Side; Y++)
            for (long long X = 0; X < Side; X++) {
                const GTile& T = World[static_cast<size_t>(Y * Side + X)];
                const bool Mine = X >= P.Left && X < P.Left + R.Map.Width && Y >= P.Top && Y < P.Top + R.Map.Height;
                ASSERT_EQ(T.TileIndex, Mine ? 1 : 7) << X << ", " << Y;
                ASSERT_EQ(T.TileKind, Mine ? TileKindOrdinary : TileKindBlocking) << X << ", " << Y;
            }
    }
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
