// GWorldLayoutTest.cpp -- a world folder as the tools write it: the names of its maps, and an area file the game loads in reading order.
#include "world/GWorldLayout.h"

#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "world/GArea.h"

namespace {

using GWorldLayoutTest = DisplayTest;

// Four maps told apart by their tiles' index, named as the tools name them:
// the game must load them in reading order.
TEST_F(GWorldLayoutTest, TheGameLoadsTheNamedMapsInReadingOrder) {
    TempDir Dir;
    Dir.WriteTileset(GWorldLayout::TilesetName, 4, 1, {CellColour(0), CellColour(1), CellColour(2), CellColour(3)});
    for (int Row = 0; Row < 2; Row++) {
        for (int Col = 0; Col < 2; Col++) Dir.Write(GWorldLayout::MapName(Row, Col), UniformMapText(Row * 2 + Col, 1));
    }
    const std::string Text = GWorldLayout::AreaText(2);
    EXPECT_EQ(Text, "./Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n");
    Dir.Write(GWorldLayout::AreaName, Text);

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
