// GAreaCheckTest.cpp -- the checker in the test's own process: it loads through the game's loader into an area of its own and leaves the game's globals alone.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include "GAreaCheck.h"

#include <string>
#include <vector>

#include "entity/GEntity.h"
#include "support/GameFixture.h"
#include "view/GCamera.h"
#include "world/GArea.h"

namespace {

using GAreaCheckTest = DisplayTest;

TEST_F(GAreaCheckTest, FindsWhatTheGameLoadsWithoutTouchingTheGamesGlobals) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {CellColour(0), CellColour(1)});
    Dir.Write("Maps/m.map", UniformMapText(1, 7));                   // an odd kind everywhere: one warning
    Dir.Write("Maps/test.area", "Maps/tiles.bmp\n2\nMaps/m.map\n");  // and the one path reused: an error
    ScopedChdir Here(Dir.Path());

    GAreaCheck Check;
    Check.Run("Maps/test.area");
    const std::vector<std::string>& Found = Check.Findings();
    EXPECT_EQ(Check.Errors(), 2) << ::testing::PrintToString(Found);  // the reuse, the missing sheet
    EXPECT_EQ(Found.front(),
              "Maps/m.map:1:1: warning: tile kind 7 is not 0, 1 or 2: the game draws it as ordinary ground (walkable; "
              "1600 tiles of this map)");
    EXPECT_EQ(Found[1],
              "Maps/test.area:3:1: error: only 1 map path where Size 2 needs 4: the game loads \"Maps/m.map\" again "
              "for the other 3 maps");

    EXPECT_EQ(theArea.GetSize(), 0);
    EXPECT_TRUE(theArea.Maps.empty());
    EXPECT_EQ(theArea.Tileset, nullptr);
    EXPECT_TRUE(theEntities.empty());
    EXPECT_EQ(theCamera.TargetX, nullptr);
}

}  // namespace
#endif  // WENDRAKE_HAVE_TOOLS
