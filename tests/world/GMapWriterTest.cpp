// GMapWriterTest.cpp -- map files written from tiles read back as those tiles, in the layout every tool writes.
#include "world/GMapWriter.h"

#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/GMap.h"

namespace {

// Every tile different, with the values a reader could get wrong: negative,
// zero, the ends of an int, every kind.
std::vector<GTile> Varied() {
    std::vector<GTile> Tiles(MapTiles * MapTiles);
    for (int Id = 0; Id < MapTiles * MapTiles; Id++) Tiles[Id] = GTile{Id * 37 - 800, Id % 5 - 1};
    Tiles[0] = GTile{2147483647, -2147483647 - 1};
    Tiles[1599] = GTile{-2147483647 - 1, 2147483647};
    return Tiles;
}

TEST(GMapWriterTest, TheGameReadsBackEveryTileAsWritten) {
    TempDir Dir;
    const std::vector<GTile> Tiles = Varied();
    GMap Map;
    ASSERT_TRUE(Map.Load(Dir.Write("m.map", GMapWriter::Text(Tiles)).c_str()));
    ASSERT_EQ(Map.Tiles.size(), Tiles.size());
    for (size_t I = 0; I < Tiles.size(); I++) {
        ASSERT_EQ(Map.Tiles[I].TileIndex, Tiles[I].TileIndex) << "tile " << I;
        ASSERT_EQ(Map.Tiles[I].TileKind, Tiles[I].TileKind) << "tile " << I;
    }
}

TEST(GMapWriterTest, FortyLinesOfFortyCellsJoinedBySingleSpaces) {
    const std::string Text = GMapWriter::Text(std::vector<GTile>(MapTiles * MapTiles, GTile{12, 2}));
    std::string Row;
    for (int Col = 0; Col < MapTiles; Col++) Row += std::string(Col > 0 ? " " : "") + "12:2";
    std::string Expected;
    for (int Line = 0; Line < MapTiles; Line++) Expected += Row + "\n";
    EXPECT_EQ(Text, Expected);
}

// A world of 2 x 2 maps as one grid of 80 x 80 tiles: tile (x, y) has index
// x and kind y, so each map's corners say where they came from.
TEST(GMapWriterTest, CutTakesTheMapsBlockOfTheWorldGrid) {
    constexpr int Side = 2 * MapTiles;
    std::vector<GTile> World(Side * Side);
    for (int Y = 0; Y < Side; Y++) {
        for (int X = 0; X < Side; X++) World[Y * Side + X] = GTile{X, Y};
    }
    const std::vector<GTile> Map = GMapWriter::Cut(World, Side, 1, 0);  // bottom left
    ASSERT_EQ(Map.size(), static_cast<size_t>(MapTiles * MapTiles));
    EXPECT_EQ(Map[0].TileIndex, 0);
    EXPECT_EQ(Map[0].TileKind, 40);
    EXPECT_EQ(Map[1599].TileIndex, 39);
    EXPECT_EQ(Map[1599].TileKind, 79);
    EXPECT_EQ(GMapWriter::Cut(World, Side, 0, 1)[41].TileIndex, 41);  // top right, row 1 column 1
    EXPECT_EQ(GMapWriter::Cut(World, Side, 0, 1)[41].TileKind, 1);
}

}  // namespace
