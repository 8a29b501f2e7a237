// GAreaWriterTest.cpp -- area files written by the tools: the game loads them as given, and what cannot be written is said.
#include "world/GAreaWriter.h"

#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "world/GArea.h"

namespace {

using GAreaWriterTest = DisplayTest;

// Four maps told apart by their tiles' index, named as the tools name them:
// the game must load them in reading order.
TEST_F(GAreaWriterTest, TheGameLoadsTheNamedMapsInReadingOrder) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tileset.bmp", 4, 1, {CellColour(0), CellColour(1), CellColour(2), CellColour(3)});
    for (int Row = 0; Row < 2; Row++) {
        for (int Col = 0; Col < 2; Col++) Dir.Write("Maps/" + GAreaWriter::MapFileName(Row, Col), UniformMapText(Row * 2 + Col, 1));
    }
    const std::string Text = GAreaWriter::Text("./Maps/tileset.bmp", 2, GAreaWriter::MapPaths("./Maps/", 2));
    EXPECT_EQ(Text, "./Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n");
    Dir.Write("Maps/test.area", Text);

    ScopedChdir Here(Dir.Path());
    ASSERT_TRUE(theArea.Load("./Maps/test.area"));
    ASSERT_EQ(theArea.GetSize(), 2);
    ASSERT_EQ(theArea.Maps.size(), 4u);
    for (int Id = 0; Id < 4; Id++) EXPECT_EQ(theArea.Maps[Id].Tiles[0].TileIndex, Id) << "map " << Id;
}

TEST(GAreaWriterNames, MapFileNamesAreRowDashColumn) {
    EXPECT_EQ(GAreaWriter::MapFileName(0, 0), "0-0.map");
    EXPECT_EQ(GAreaWriter::MapFileName(2, 11), "2-11.map");
    EXPECT_EQ(GAreaWriter::MapPaths("Maps/", 1), std::vector<std::string>{"Maps/0-0.map"});
}

// What the game's reader would not give back as written.
TEST(GAreaWriterNames, ProblemSaysWhatTheReaderWouldNotReadBack) {
    const std::string Longest(GArea::MaxPathLength, 'p');
    const struct {
        const char* Name;
        std::string Tileset;
        int Size;
        std::vector<std::string> Maps;
        std::string Problem;
    } Rows[] = {
        {"Fine", "t.bmp", 1, {"m.map"}, ""},
        {"LongestPaths", Longest, 1, {Longest}, ""},
        {"LargestSize", "t.bmp", GArea::MaxSize, std::vector<std::string>(GArea::MaxSize * GArea::MaxSize, "m"), ""},
        {"EmptyTileset", "", 1, {"m.map"}, "the tileset path is empty"},
        {"TilesetTooLong", Longest + "p", 1, {"m.map"}, "the tileset path \"pppppppppppppppppppppppp...\" is longer than 254 characters"},
        {"SpaceInMapPath", "t.bmp", 1, {"my map.map"}, "a map path \"my map.map\" holds whitespace"},
        {"NewlineInTilesetPath", "t\n.bmp", 1, {"m.map"}, "the tileset path \"t\n.bmp\" holds whitespace"},
        {"SizeZero", "t.bmp", 0, {}, "Size 0 is not 1 to 64"},
        {"SizeTooLarge", "t.bmp", GArea::MaxSize + 1, {"m.map"}, "Size 65 is not 1 to 64"},
        {"TooFewMaps", "t.bmp", 2, {"a", "b", "c"}, "3 map paths where Size 2 needs 4"},
        {"EmptyMapPath", "t.bmp", 1, {""}, "a map path is empty"},
    };
    for (const auto& R : Rows) EXPECT_EQ(GAreaWriter::Problem(R.Tileset, R.Size, R.Maps), R.Problem) << R.Name;
}

}  // namespace
