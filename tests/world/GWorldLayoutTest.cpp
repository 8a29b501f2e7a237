// GWorldLayoutTest.cpp -- a world folder as the tools write it: the names of its maps, and an area file the game loads in reading order.
#include "world/GWorldLayout.h"

#include <filesystem>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "world/GArea.h"
#include "world/GMap.h"

namespace {

using GWorldLayoutTest = DisplayTest;

// Four maps told apart by their tiles' index, written as the tools write a
// world: the game must load them in reading order.
TEST_F(GWorldLayoutTest, TheGameLoadsTheNamedMapsInReadingOrder) {
    TempDir Dir;
    Dir.WriteWorld(".", 2, 4, 1, [](int id) { return std::vector<GTile>(MapTiles * MapTiles, GTile{id, 1}); });
    for (int Row = 0; Row < 2; Row++) {
        for (int Col = 0; Col < 2; Col++) EXPECT_TRUE(std::filesystem::exists(Dir.File(GWorldLayout::MapName(Row, Col))));
    }
    const std::string Text = GFiles::Read(Dir.File(GWorldLayout::AreaName));
    EXPECT_EQ(Text, GWorldLayout::AreaText(2));
    EXPECT_EQ(Text, "./Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n");

    ScopedChdir Here(Dir.Path());
    ASSERT_TRUE(theArea.Load(GWorldLayout::AreaFile));
    ASSERT_EQ(theArea.GetSize(), 2);
    ASSERT_EQ(theArea.Maps.size(), 4u);
    for (int Id = 0; Id < 4; Id++) EXPECT_EQ(theArea.Maps[Id].Tiles[0].TileIndex, Id) << "map " << Id;
}

TEST(GWorldLayoutNames, MapFilesAreRowDashColumnInMaps) {
    EXPECT_EQ(GWorldLayout::MapFileName(0, 0), "0-0.map");
    EXPECT_EQ(GWorldLayout::MapFileName(2, 11), "2-11.map");
    EXPECT_EQ(GWorldLayout::MapName(2, 11), "Maps/2-11.map");
    EXPECT_EQ(GWorldLayout::MapPaths(1), std::vector<std::string>{"./Maps/0-0.map"});
    EXPECT_EQ(GWorldLayout::AreaText(1), "./Maps/tileset.bmp\n1\n./Maps/0-0.map\n");
}

}  // namespace
